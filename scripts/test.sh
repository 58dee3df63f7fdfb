#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The simulated board runs its tests under ThreadSanitizer too (skip with TRELVO_TSAN=0).
if [ "${TRELVO_TSAN:-1}" != "0" ]; then
  bash scripts/tsan.sh
fi
cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
