#!/usr/bin/env bash
# The executable as it is shipped names no folder of the build: the source
# and build folders are mapped away when compiling, so the package is the
# same bytes wherever it is built (and the build ID with it).
#   build_paths_test.sh EXECUTABLE FOLDER...
set -euo pipefail
executable=$1
shift
status=0
for folder in "$@"; do
  if grep -qaF "$folder" "$executable"; then
    echo "FAIL: $executable names $folder:" >&2
    strings -a "$executable" | grep -F "$folder" | sort -u | head -n 5 >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo PASS
exit $status
