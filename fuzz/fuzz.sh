#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, and runs one or all of them.
#   fuzz/fuzz.sh build                  installs clang if needed, builds every target
#   fuzz/fuzz.sh run <target> [seconds] runs one target (default 300 s) on its corpus
#   fuzz/fuzz.sh all [seconds]          runs every target in turn
# Corpora grow in build-fuzz/corpus/<target>; crashes land in
# build-fuzz/findings/<target>. FUZZ_BUILD_DIR and JOBS override the defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
# Every target declared in fuzz/CMakeLists.txt, so a new one is run without
# being listed twice.
mapfile -t TARGETS < <(sed -n 's/^trelvo_add_fuzzer(\(fuzz_[a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)

install_clang() {
  # Only the fuzz build needs clang and its sanitizer runtimes.
  local missing=()
  for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  bash scripts/install-deps.sh
  install_clang
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTRELVO_FUZZ=ON -DTRELVO_BUILD_TESTS=OFF -DTRELVO_BUILD_M32=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_all
}

# Seeds from the program folder's own files, where a target reads that kind,
# and the pictures kept in fuzz/seeds/pictures for the targets that read one.
seed() {
  local target=$1 corpus=$2
  case $target in
    fuzz_ini) cp data/System/*.ini "$corpus"/ 2>/dev/null || true ;;
    fuzz_xml_text | fuzz_param_file) cp data/System/*.xml "$corpus"/ 2>/dev/null || true ;;
    fuzz_picture_check | fuzz_rip_preview | fuzz_rip_probe | fuzz_cmyk_tiff)
      cp fuzz/seeds/pictures/* "$corpus"/ 2>/dev/null || true ;;
  esac
}

run() {
  local target=$1 seconds=${2:-300}
  local corpus=$BUILD_DIR/corpus/$target findings=$BUILD_DIR/findings/$target
  mkdir -p "$corpus" "$findings"
  seed "$target" "$corpus"
  export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The same library leaks as the sanitizer test run leaves aside.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/fuzz/$target" "$corpus" -artifact_prefix="$findings/" \
    -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=20 -print_final_stats=1
}

case ${1:-build} in
  build) build ;;
  run) run "${2:?target}" "${3:-300}" ;;
  all)
    for t in "${TARGETS[@]}"; do run "$t" "${2:-300}" || echo "$t: finding, see $BUILD_DIR/findings/$t"; done ;;
  *) echo "usage: fuzz/fuzz.sh build | run <target> [seconds] | all [seconds]" >&2; exit 2 ;;
esac
