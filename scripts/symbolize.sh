#!/usr/bin/env bash
# Turns the backtrace of a crash report (Dump/Dump_*.dmp) into functions, files and lines.
#   scripts/symbolize.sh REPORT [PROGRAM-OR-FOLDER...]
# The report names the program's build id. The program with symbols is looked for, in this
# order, among the given files and folders, /usr/lib/debug/.build-id/ (a -dbgsym package),
# the executable the report names, and build*/bin/ of this checkout; only a file whose build
# id matches the report's is used, so the lines are those of the build that crashed.
# Needs readelf and addr2line (binutils).
set -euo pipefail
if [ $# -lt 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
report=$1
shift
[ -r "$report" ] || { echo "symbolize: cannot read $report" >&2; exit 1; }
field() { sed -n "s/^$1: //p" "$report" | head -n 1; }
build_id=$(field "build id")
program=$(field "program")
executable=$(field "executable")
load=$(field "load address")
if [ -z "$build_id" ] || [ "$build_id" = none ]; then
  echo "symbolize: the report names no build id; it cannot be matched to a program" >&2
  exit 1
fi

id_of() { readelf -n "$1" 2>/dev/null | sed -n 's/^ *Build ID: *//p' | head -n 1; }
candidates=()
for arg in "$@"; do
  if [ -d "$arg" ]; then candidates+=("$arg/$program" "$arg/bin/$program"); else candidates+=("$arg"); fi
done
candidates+=("/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" "$executable")
here=$(cd "$(dirname "$0")/.." && pwd)
for b in "$here"/build*/bin/"$program"; do candidates+=("$b"); done
symbols=""
for c in "${candidates[@]}"; do
  if [ -f "$c" ] && [ "$(id_of "$c")" = "$build_id" ]; then
    symbols=$c
    break
  fi
done
if [ -z "$symbols" ]; then
  echo "symbolize: no program with build id $build_id found; give the unstripped $program of that" >&2
  echo "           build (its build/bin/$program) or install its -dbgsym package" >&2
  exit 1
fi
echo "symbols: $symbols"

n=0
sed -n '/^backtrace:$/,$p' "$report" | tail -n +2 | while IFS= read -r line; do
  module=${line%%(*}
  offset=""
  if [ "$(basename "$module")" = "$program" ]; then
    if [[ $line =~ \(\+0x([0-9a-f]+)\) ]]; then
      offset=$((16#${BASH_REMATCH[1]}))
    elif [[ $line =~ \[0x([0-9a-f]+)\] ]] && [ -n "$load" ]; then
      offset=$((16#${BASH_REMATCH[1]} - $load))
    fi
  fi
  if [ -n "$offset" ]; then
    # A return address points after the call; the line of the call is one byte before.
    if [ "$n" -gt 0 ]; then offset=$((offset - 1)); fi
    # addr2line gives a function line and a file:line line per (inlined) frame.
    where=$(addr2line -f -C -i -e "$symbols" "$(printf '0x%x' "$offset")" |
      awk 'NR % 2 { f = $0; next } { printf "%s%s at %s", (NR > 2 ? "; inlined in " : ""), f, $0 }')
    printf '#%-2d %s\n' "$n" "$where"
  else
    printf '#%-2d %s\n' "$n" "$line"
  fi
  n=$((n + 1))
done
