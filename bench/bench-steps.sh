# Sourced by the benchmark scripts that start programs of a build on a private
# X server: the server's steps (scripts/private-display.sh), the project's
# root, the check that the programs are built and the median of a column of
# numbers.
#   require_built SCRIPT FILE...   ends the script with a word to SCRIPT's name when a FILE is not built
#   median <NUMBERS
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/private-display.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

require_built() {
  local script=$1 file
  shift
  for file in "$@"; do
    [ -x "$file" ] || { echo "$script: $file is not built" >&2; exit 1; }
  done
}

median() { LC_ALL=C sort -n | LC_ALL=C awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
