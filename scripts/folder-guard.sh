#!/usr/bin/env bash
# Records a folder's entries (files with their checksums, folders, links) and
# later compares the folder with that record. The test command uses it to
# keep the tests from changing the program folder that the run command starts,
# and to keep the test programs' folder holding nothing but the test programs.
#   folder-guard.sh record FOLDER RECORD
#   folder-guard.sh compare FOLDER RECORD   names every entry created, changed
#                                           or removed since; non-zero when any
#   folder-guard.sh only FOLDER LIST        names every entry that LIST (paths
#                                           relative to FOLDER, one a line)
#                                           neither holds nor leads to;
#                                           non-zero when any
#   folder-guard.sh prune FOLDER LIST       removes those entries, naming them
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

# Entries of folder $1 that list $2 neither holds nor leads to, folders with a
# trailing '/', in path order.
unlisted() {
  [ -d "$1" ] || return 0
  ( cd "$1"
    find . -mindepth 1 -type d -printf 'd\t%P\n'
    find . -mindepth 1 ! -type d -printf 'f\t%P\n'
  ) | awk -F'\t' '
    NR == FNR {
      listed[$0] = 1
      for (p = $0; sub(/\/[^\/]*$/, "", p);) leads[p] = 1
      next
    }
    $1 == "d" && !($2 in leads) && !($2 in listed) { print $2 "/" }
    $1 == "f" && !($2 in listed) { print $2 }' "$2" - | LC_ALL=C sort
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
only)
  extra=$(unlisted "$2" "$3")
  if [ -n "$extra" ]; then
    echo "Besides what the build made, the folder $2 holds:" >&2
    echo "$extra" | sed "s|^|  $2/|" >&2
    exit 1
  fi
  ;;
prune)
  if [ ! -s "$3" ] && [ -d "$2" ]; then
    echo "No list of what the build made: nothing removed from $2" >&2
    exit 1
  fi
  unlisted "$2" "$3" | while IFS= read -r entry; do
    echo "removed, not made by the build: $2/$entry" >&2
    rm -rf -- "${2:?}/$entry" # what a removed folder held goes with it
  done
  ;;
*)
  sed -n '2,13p' "$0"
  exit 2
  ;;
esac
