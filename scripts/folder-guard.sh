#!/usr/bin/env bash
# Records a folder's entries (files with their checksums, folders, links) and
# later compares the folder with that record. The test command uses it to
# keep the tests from changing the program folder that the run command starts.
#   folder-guard.sh record FOLDER RECORD
#   folder-guard.sh compare FOLDER RECORD   names every entry created, changed
#                                           or removed since; non-zero when any
set -euo pipefail

entries() {
  ( cd "$1"
    find . -mindepth 1 -type d -printf '%p\tfolder\n'
    find . -mindepth 1 -type l -printf '%p\tlink %l\n'
    find . -mindepth 1 ! -type d ! -type l ! -type f -printf '%p\tother %y\n'
    find . -mindepth 1 -type f -print0 | xargs -0 -r sha256sum |
      awk '{ sum = $1; sub(/^[^ ]+  /, ""); print $0 "\tfile " sum }'
  ) | LC_ALL=C sort
}

case "${1:-}" in
record)
  entries "$2" >"$3"
  ;;
compare)
  now=$(mktemp)
  trap 'rm -f "$now"' EXIT
  entries "$2" >"$now"
  differences=$(awk -F'\t' -v folder="$2" '
    NR == FNR { before[$1] = $2; next }
    { after[$1] = $2 }
    END {
      for (p in after)
        if (!(p in before)) print "created: " folder "/" substr(p, 3)
        else if (before[p] != after[p]) print "changed: " folder "/" substr(p, 3)
      for (p in before)
        if (!(p in after)) print "removed: " folder "/" substr(p, 3)
    }' "$3" "$now" | LC_ALL=C sort)
  if [ -n "$differences" ]; then
    echo "The tests changed the program folder $2:" >&2
    echo "$differences" >&2
    exit 1
  fi
  ;;
*)
  sed -n '2,7p' "$0"
  exit 2
  ;;
esac
