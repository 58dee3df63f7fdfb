#!/usr/bin/env bash
# Builds test programs with ThreadSanitizer in a build folder of their own and
# runs each whole.
#   bash scripts/tsan.sh              the simulated board's tests: the board is
#                                     called from many threads at once and must
#                                     stay free of data races (CI runs this)
#   bash scripts/tsan.sh window       the window's programs of the task list
#                                     and the remote roads
#   bash scripts/tsan.sh PROGRAM...   the named test programs
# The window's programs run over Qt and system libraries that are not
# instrumented: the calls those libraries make (frees, copies, locks) are not
# checked, and reports that lie wholly inside them are left aside in
# scripts/tsan.supp. Any other report fails its program (all of a program's
# reports are printed). Qt's own hand-overs (its mutexes' slow path,
# QWaitCondition::wait, QThread::wait, queued signals, QFuture) stay invisible
# to the sanitizer: a report whose two sides are ordered by one of them is not
# a race.
#   TSAN_BUILD_DIR  build folder (build-tsan)
#   JOBS            parallel build jobs (the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
# ThreadSanitizer has no 32-bit form: the 32-bit libraries are left out here.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRELVO_BUILD_M32=OFF \
  -DTRELVO_TSAN=ON -DCMAKE_CXX_FLAGS="-O1" >/dev/null
supp="suppressions=$PWD/scripts/tsan.supp"
# What the window's programs run with; their build runs under it too: the
# sample step draws and rips the program folder's sample work with the
# instrumented RIP engine, over the same uninstrumented Qt.
programOptions="halt_on_error=0 second_deadlock_stack=1 ignore_noninstrumented_modules=1 $supp"
if [ $# -eq 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target TrelvoPrinterSimTest
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 $supp" QT_QPA_PLATFORM=offscreen \
    "$BUILD_DIR/tests/TrelvoPrinterSimTest" --gtest_brief=1
  exit 0
fi
programs=()
for name in "$@"; do
  if [ "$name" = window ]; then
    programs+=(tasks_lists_test tasks_window_test)
    programs+=($(ninja -C "$BUILD_DIR" -t targets all | sed -n 's|^tests/\(remote_[^:]*\):.*|\1|p' | sort))
  else
    programs+=("$name")
  fi
done
TSAN_OPTIONS="$programOptions" cmake --build "$BUILD_DIR" -j "$JOBS" --target "${programs[@]}"
failed=()
for p in "${programs[@]}"; do
  echo "== $p"
  TSAN_OPTIONS="$programOptions" QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/$p" --gtest_brief=1 || failed+=("$p")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed or reported under ThreadSanitizer: ${failed[*]}"
  exit 1
fi
echo "All ${#programs[@]} programs passed under ThreadSanitizer"
