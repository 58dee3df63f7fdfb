#!/usr/bin/env bash
# Installs the benchmarks' peers, builds, runs every benchmark in build/bench/
# and prints one table (scripts/bench-table.sh): each step's median, its
# peer's, their ratio, the target (bench/targets.tsv) and, where the target is
# stated for the sizes that ran, whether it was met. Small sizes by default, a
# few minutes in all on two cores; --full runs the sizes the benchmarks use by
# default (hours), the sizes most targets are stated for.
# The table also goes to build/bench/results.md, each benchmark's own output
# to build/bench/<name>.log. A benchmark that fails, hangs or is missing
# shows as FAILED and makes the exit status non-zero; the others still run.
# Usage: scripts/bench.sh [--full]      (on two cores: taskset -c 2-3 scripts/bench.sh)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD

full=0
case "${1:-}" in
  --full) full=1 ;;
  "") ;;
  *)
    echo "usage: $0 [--full]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh --bench || exit 1
bash scripts/build.sh || exit 1

bench_dir=$root/${BUILD_DIR:-build}/bench
results=$bench_dir/results.md
tsv=$bench_dir/results.tsv
work=$(mktemp -d "${TMPDIR:-/tmp}/trelvo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A benchmark that runs longer than this is stopped and counts as failed.
if [ $full = 1 ]; then limit=${BENCH_LIMIT:-14400}; else limit=${BENCH_LIMIT:-900}; fi

# Each benchmark's arguments: small sizes, or with --full the benchmark's own
# defaults (only the folder for its files given, inside the work folder).
# bench_shell searches "file00", "file01", ... in turn: a run needs a hundred
# files for each of its runs.
args_for() {
  local small
  case $1 in
    bench_canvas) small=(2000 1000) ; bench_args=() ;;
    bench_export) small=(150 60 1000 600 3) ; bench_args=() ;;
    bench_feather) small=(4000 2048 3) ; bench_args=() ;;
    bench_jobs) small=(500 3) ; bench_args=() ;;
    bench_layoutdoc) small=(2000 8000) ; bench_args=() ;;
    bench_remote) small=("$work" 500 3) ; bench_args=("$work") ;;
    bench_road) small=("$work" 512 3) ; bench_args=("$work") ;;
    bench_shell) small=("$work" 300 3) ; bench_args=("$work") ;;
    bench_tasks) small=("$work" 512 3) ; bench_args=("$work") ;;
    rasterlibs_bench) small=(--dir "$work/rasterlibs" --sizes 0.25 --codes 500 --runs 3) ; bench_args=(--dir "$work/rasterlibs") ;;
    ripfront_bench) small=(--size 4000 --preview 6000x4000 --dir "$work/ripfront") ; bench_args=(--dir "$work/ripfront") ;;
    ripstack_bench) small=(--size 4000 --white 6000x9000 --runs 3 --dir "$work/ripstack") ; bench_args=(--dir "$work/ripstack") ;;
    *) return 1 ;;
  esac
  if [ $full = 0 ]; then bench_args=("${small[@]}"); fi
}

benches=(bench_canvas bench_export bench_feather bench_jobs bench_layoutdoc bench_remote bench_road bench_shell
  bench_tasks rasterlibs_bench ripfront_bench ripstack_bench)

# A program in build/bench/ that this list does not know is run without
# arguments rather than skipped.
for exe in "$bench_dir"/*; do
  name=${exe##*/}
  if [ -f "$exe" ] && [ -x "$exe" ] && ! args_for "$name"; then
    benches+=("$name")
  fi
done

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

load_before=$(loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
: >"$tsv"
walls=()
for name in "${benches[@]}"; do
  exe=$bench_dir/$name
  log=$bench_dir/$name.log
  echo
  echo "=== $name ==="
  if [ ! -x "$exe" ]; then
    echo "$name is missing from $bench_dir" | tee "$log"
    printf '%s\t%s\t%s\t-\t-\t-\n' "$name" "(not built)" FAILED >>"$tsv"
    continue
  fi
  bench_args=()
  args_for "$name" || true
  rows=$work/$name.tsv
  : >"$rows"
  from=$SECONDS
  # The table of a benchmark may go to standard error: both go to the log.
  BENCH_TSV=$rows QT_QPA_PLATFORM=offscreen timeout --kill-after=30 "$limit" "$exe" "${bench_args[@]}" 2>&1 |
    tee "$log"
  rc=${PIPESTATUS[0]}
  walls+=("$name $((SECONDS - from)) s")
  cat "$rows" >>"$tsv"
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    printf '%s\t%s\t%s\t-\t-\t-\n' "$name" "(stopped after $limit s)" FAILED >>"$tsv"
  elif [ "$rc" != 0 ]; then
    printf '%s\t%s\t%s\t-\t-\t-\n' "$name" "(exit status $rc)" FAILED >>"$tsv"
  elif [ ! -s "$rows" ]; then
    printf '%s\t%s\t%s\t-\t-\t-\n' "$name" "(no rows)" FAILED >>"$tsv"
  fi
done
load_after=$(loadavg)

command="scripts/bench.sh (small sizes)"
size=small
if [ $full = 1 ]; then command="scripts/bench.sh --full" size=full; fi
failed=0
if cut -f3,5 "$tsv" | grep -qw FAILED; then failed=1; fi
{
  echo "Benchmarks, $command: $started, nproc $(nproc), load $load_before before, $load_after after"
  echo
  bash scripts/bench-table.sh "$tsv" $size "$(nproc)"
  echo
  echo "Ratio: our median over the peer's. Wall time: $(printf '%s, ' "${walls[@]}" | sed 's/, $//')."
} >"$results"

echo
cat "$results"
echo
echo "(the table is in $results, each benchmark's output in $bench_dir/<name>.log)"
if [ $failed = 1 ]; then
  echo "Some benchmarks FAILED." >&2
  exit 1
fi
