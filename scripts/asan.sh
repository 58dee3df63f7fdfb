#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own (build-asan) and runs the whole test suite there.
# Any report fails its test: the run's failures are the findings. The
# program built there starts under the same options on an X display too (its
# keyboard library's reports are left aside in scripts/asan.supp).
#   ASAN_BUILD_DIR  build folder (build-asan)
#   JOBS            parallel build and test jobs (the number of cores)
#   extra arguments go to ctest (for example -R pattern)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
# The 32-bit test programs run under user-mode emulation on kernels without
# 32-bit support, where the sanitizers' shadow memory cannot be set up: the
# 32-bit part is left out here.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELVO_SANITIZE=ON \
  -DTRELVO_BUILD_M32=OFF >/dev/null
# Set before the build too: the build runs each test program to list its tests.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cmake --build "$BUILD_DIR" -j "$JOBS"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 900 "$@"
