#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the simulated
# printer board. Without a display the program runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a ./TrelvoPrinterApp "$@"
fi
exec ./TrelvoPrinterApp "$@"
