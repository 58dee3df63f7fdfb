#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest. The tests
# must leave the program folder (build/bin) as the build made it: its entries
# are recorded before the tests and compared after them. The folder of the
# test programs (build/tests) must hold nothing but what the build made there,
# before the tests (leftovers of earlier runs are removed) and after them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
bash scripts/build.sh
# The simulated board runs its tests under ThreadSanitizer too (skip with TRELVO_TSAN=0).
if [ "${TRELVO_TSAN:-1}" != "0" ]; then
  bash scripts/tsan.sh
fi
cd "${BUILD_DIR:-build}"
record=$(mktemp)
made=$(mktemp)
trap 'rm -f "$record" "$made"' EXIT
bash "$root/scripts/folder-guard.sh" record "$PWD/bin" "$record"
ninja -t targets all | sed -n 's|^tests/\([^:]*\):.*|\1|p' >"$made"
bash "$root/scripts/folder-guard.sh" prune "$PWD/tests" "$made"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 || status=$?
bash "$root/scripts/folder-guard.sh" compare "$PWD/bin" "$record" || status=1
bash "$root/scripts/folder-guard.sh" only "$PWD/tests" "$made" || status=1
exit $status
