#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest. The tests
# must leave the program folder (build/bin) as the build made it: its entries
# are recorded before the tests and compared after them. The folder of the
# test programs (build/tests) must hold nothing but what the build made there,
# before the tests (leftovers of earlier runs are removed) and after them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# How long each step took, printed at the end whatever the outcome.
times=""
step() {
  local name=$1 from=$SECONDS rc=0
  shift
  "$@" || rc=$?
  times+="$(printf '%-8s %5d s' "$name" $((SECONDS - from)))"$'\n'
  return $rc
}
record=$(mktemp)
made=$(mktemp)
trap 'rm -f "$record" "$made"; printf "\nTimes (%s cores):\n%s%-8s %5d s\n" "$(nproc)" "$times" total "$SECONDS"' EXIT
step install bash scripts/install-deps.sh
step build bash scripts/build.sh
# The simulated board runs its tests under ThreadSanitizer too (skip with TRELVO_TSAN=0).
if [ "${TRELVO_TSAN:-1}" != "0" ]; then
  step tsan bash scripts/tsan.sh
fi
cd "${BUILD_DIR:-build}"
bash "$root/scripts/folder-guard.sh" record "$PWD/bin" "$record"
ninja -t targets all | sed -n 's|^tests/\([^:]*\):.*|\1|p' >"$made"
bash "$root/scripts/folder-guard.sh" prune "$PWD/tests" "$made"
status=0
step tests env QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 || status=$?
bash "$root/scripts/folder-guard.sh" compare "$PWD/bin" "$record" || status=1
bash "$root/scripts/folder-guard.sh" only "$PWD/tests" "$made" || status=1
exit $status
