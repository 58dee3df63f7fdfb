#!/usr/bin/env bash
# Builds the simulated printer board and its tests with ThreadSanitizer in a
# build folder of their own and runs them: the board is called from many
# threads at once and must stay free of data races.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
# ThreadSanitizer has no 32-bit form: the 32-bit libraries are left out here.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELVO_BUILD_M32=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target TrelvoPrinterSimTest
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" QT_QPA_PLATFORM=offscreen \
  "$BUILD_DIR/tests/TrelvoPrinterSimTest" --gtest_brief=1
