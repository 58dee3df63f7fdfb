#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the simulated
# printer board. Without a display the program runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Nobody sees a virtual screen: say so, with the display and key a
  # screenshot needs (both known only inside xvfb-run), and go on running.
  exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    echo "No display: the window is on the virtual screen $DISPLAY (Xvfb), where nobody sees it; run this from a desktop to see it, or take a screenshot with ImageMagick: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root shot.png" >&2
    exec ./TrelvoPrinterApp "$@"' sh "$@"
fi
exec ./TrelvoPrinterApp "$@"
