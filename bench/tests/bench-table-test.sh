#!/usr/bin/env bash
# The table of scripts/bench.sh from recorded rows and bench/targets.tsv: a
# target gives a verdict only at the sizes it is stated for; at others the row
# shows it as what it is for, with no verdict.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-table-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Rows as the benchmarks recorded them in a small run (seconds; ratio of medians).
cat >"$work/small.tsv" <<'ROWS'
bench_tasks	raw read (cat, read back once)	0.0864	-	-	-
bench_tasks	BMP preview of a just-written file	0.0397	raw read	0.0864	0.460
bench_export	export CMYK, asynchronous	0.1858	tiffcp	0.0489	3.800
bench_road	hot folder: row after the copy's end	1.88	-	-	-
bench_road	hot folder: the road's share of it	0.0351	-	-	-
bench_road	history start-up fill, 10,000 records	0.0336	bare model	0.0199	1.692
bench_road	history rebuild, 10,000 records	0.6	bare model	0.0199	30.151
bench_shell	list cold load	0.263	preview loop	0.4042	0.651
ROWS
# The same steps at full size, some meeting their targets and some not.
cat >"$work/full.tsv" <<'ROWS'
bench_tasks	BMP preview of a just-written file	0.0397	raw read	0.0864	0.460
bench_tasks	ink count	0.1008	raw read	0.0864	1.167
bench_export	export CMYK, asynchronous	FAILED	tiffcp	0.0489	-
bench_road	hot folder: row after the copy's end	3.5	-	-	-
bench_road	hot folder: the road's share of it	0.9	-	-	-
bench_shell	list cold load	2.5	preview loop	0.4042	6.185
ripstack_bench	stand-in RIP, ordered screen	2.5	ImageMagick	40	0.063
ROWS

failures=0
# name | results | size | cores | the step's row as the table shows it
check() {
  local name=$1 results=$2 size=$3 cores=$4 want=$5 table=$work/$2.$3.$4.md
  [ -f "$table" ] || bash "$root/scripts/bench-table.sh" "$work/$results" "$size" "$cores" "$root/bench/targets.tsv" >"$table"
  if ! grep -qxF -- "$want" "$table"; then
    echo "FAIL: $name"
    echo "  wanted: $want"
    echo "  table:"
    cat "$table"
    failures=$((failures + 1))
  fi
}

check "small run: a full-size ratio target gives no verdict" small.tsv small 2 \
  "| bench_tasks | BMP preview of a just-written file | 39.7 ms | raw read | 86.4 ms | 0.460 | full size: ratio <= 0.05 | - |"
check "small run: the export's full-size target gives no verdict" small.tsv small 2 \
  "| bench_export | export CMYK, asynchronous | 185.8 ms | tiffcp | 48.9 ms | 3.800 | full size: ratio <= 1.5 | - |"
check "small run: a target that needs another step gives no verdict" small.tsv small 2 \
  "| bench_road | hot folder: row after the copy's end | 1.88 s | - | - | - | full size: <= the road + 3 s | - |"
check "small run: a target of a step that is one size either way is met" small.tsv small 2 \
  "| bench_road | history start-up fill, 10,000 records | 33.6 ms | bare model | 19.9 ms | 1.692 | ratio <= 2, < 0.5 s | met |"
check "small run: a target of a step that is one size either way is not met" small.tsv small 2 \
  "| bench_road | history rebuild, 10,000 records | 600.0 ms | bare model | 19.9 ms | 30.151 | ratio <= 2, < 0.5 s | not met |"
check "small run: a step without a target" small.tsv small 2 \
  "| bench_tasks | raw read (cat, read back once) | 86.4 ms | - | - | - | - | - |"
check "full run: a ratio over its target" full.tsv full 2 \
  "| bench_tasks | BMP preview of a just-written file | 39.7 ms | raw read | 86.4 ms | 0.460 | ratio <= 0.05 | not met |"
check "full run: a ratio within its target" full.tsv full 2 \
  "| bench_tasks | ink count | 100.8 ms | raw read | 86.4 ms | 1.167 | ratio <= 1.5 | met |"
check "full run: a failed step has not met its target" full.tsv full 2 \
  "| bench_export | export CMYK, asynchronous | FAILED | tiffcp | 48.9 ms | - | ratio <= 1.5 | not met |"
check "full run: the hot folder's row against the road's share" full.tsv full 2 \
  "| bench_road | hot folder: row after the copy's end | 3.50 s | - | - | - | <= the road + 3 s | met |"
check "full run: the ratio is met, the time is not" full.tsv full 2 \
  "| ripstack_bench | stand-in RIP, ordered screen | 2.50 s | ImageMagick | 40.00 s | 0.063 | <= 2 s, ratio <= 1/15 | not met |"
check "full run on two cores: the two-core time" full.tsv full 2 \
  "| bench_shell | list cold load | 2.50 s | preview loop | 404.2 ms | 6.185 | <= 1 s on 8 cores, <= 3 s on 2 | met |"
check "full run on eight cores: the eight-core time" full.tsv full 8 \
  "| bench_shell | list cold load | 2.50 s | preview loop | 404.2 ms | 6.185 | <= 1 s on 8 cores, <= 3 s on 2 | not met |"
check "full run on four cores: nothing stated" full.tsv full 4 \
  "| bench_shell | list cold load | 2.50 s | preview loop | 404.2 ms | 6.185 | <= 1 s on 8 cores, <= 3 s on 2 | - |"

if [ $failures -gt 0 ]; then
  echo "$failures row(s) wrong"
  exit 1
fi
echo "all rows as wanted"
