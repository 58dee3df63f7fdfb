#!/usr/bin/env bash
# Prints the table of scripts/bench.sh from the rows the benchmarks recorded:
# each step's median, its peer's, their ratio, its target and whether it was
# met. A target holds for the sizes bench/targets.tsv names for it: a row run
# at other sizes gets no verdict ("-") and shows the target only as what it
# is for, such as "full size: ratio <= 0.05".
# Usage: scripts/bench-table.sh RESULTS.tsv small|full CORES [TARGETS.tsv]
#   RESULTS.tsv  program, step, median s, peer, peer median s, ratio
#   CORES        the processors the run had (nproc), for targets that name them
set -uo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 RESULTS.tsv small|full CORES [TARGETS.tsv]" >&2
  exit 2
fi
results=$1
size=$2
cores=$3
targets=${4:-$(dirname "$0")/../bench/targets.tsv}

# The target line of a row: the first line of the targets whose patterns
# match and whose size is the one that ran (or "any"), else the first that
# matches at another size. Sets t_size, t_check and t_text; false for none.
target_of() {
  local bench=$1 step=$2 peer=$3 b s p z c t found=1
  t_size='' t_check='' t_text=''
  while IFS=$'\t' read -r b s p z c t; do
    case $b in '#'* | '') continue ;; esac
    # shellcheck disable=SC2053 # the fields are patterns
    if [[ $bench == $b && $step == $s && $peer == $p ]]; then
      if [ "$z" = "$size" ] || [ "$z" = any ]; then
        t_size=$z t_check=$c t_text=$t
        return 0
      fi
      if [ $found = 1 ]; then
        t_size=$z t_check=$c t_text=$t
        found=0
      fi
    fi
  done <"$targets"
  return $found
}

# "met" or "not met" as the check (an awk expression over median, ratio and
# cores, and median_of("<step>") for another step of the same program) comes
# out true or false, "-" where it gives -1 (nothing stated for this machine).
# A step or peer without a number has not met its target.
verdict() {
  local bench=$1 step=$2 median=$3 ratio=$4 check=$5
  awk -F '\t' -v results="$results" -v bench="$bench" -v step="$step" -v median="$median" -v ratio="$ratio" \
    -v cores="$cores" -v uses_ratio="$([[ $check == *ratio* ]] && echo 1 || echo 0)" "
    function number(x) { return x ~ /^[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?\$/ }
    function median_of(s) {
      if (!number(medians[s])) missing = 1
      return medians[s] + 0
    }
    BEGIN {
      while ((getline line < results) > 0) {
        split(line, f, \"\\t\")
        if (f[1] == bench && !(f[2] in medians)) medians[f[2]] = f[3]
      }
      if (!number(median) || (uses_ratio && !number(ratio))) { print \"not met\"; exit }
      median += 0; ratio += 0
      v = ($check)
      if (missing) print \"not met\"; else if (v == -1) print \"-\"; else print (v ? \"met\" : \"not met\")
    }"
}

# Seconds as s, ms or us, whichever reads best.
duration() {
  case $1 in
    FAILED | -) printf '%s' "$1" ;;
    *) awk -v x="$1" 'BEGIN {
         if (x >= 1) printf "%.2f s", x
         else if (x >= 0.001) printf "%.1f ms", x * 1000
         else printf "%.0f us", x * 1e6 }' ;;
  esac
}

echo "| benchmark | step | median | peer | peer median | ratio | target | verdict |"
echo "|---|---|---:|---|---:|---:|---|---|"
while IFS=$'\t' read -r bench step median peer peer_median ratio; do
  target=- met=-
  if target_of "$bench" "$step" "$peer"; then
    if [ "$t_size" = "$size" ] || [ "$t_size" = any ]; then
      target=$t_text
      met=$(verdict "$bench" "$step" "$median" "$ratio" "$t_check")
    else
      target="$t_size size: $t_text"
    fi
  fi
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$bench" "${step//|/\\|}" "$(duration "$median")" "$peer" \
    "$(duration "$peer_median")" "$ratio" "$target" "$met"
done <"$results"
