#!/usr/bin/env bash
# Counts the Wine server requests that start-up and element work make: under
# Wine each is a round trip, and they are most of what start-up costs.
#   tools/server-requests.sh [TOP [PROGRAM...]]
#   TOP: how many request kinds to list (15); PROGRAMs: the start-ups to count
#   (default BareWindow.exe ToolBtn.exe), executables in build/win.
# Runs, under a logging server in a prefix of its own:
#  - each PROGRAM once, counting the requests of each
#    program's main thread from its first request until it shows its window
#    and waits for input;
#  - element_bench.exe, counting its requests between the marks it sets
#    around one schema construction and one tool button life.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh
top=${1:-15}
shift $(( $# > 0 ? 1 : 0 ))
prog=("$@")
[ ${#prog[@]} -gt 0 ] || prog=(BareWindow.exe ToolBtn.exe)

measure_ready requests || exit 1
build_windows "${prog[@]%.exe}" >/dev/null || exit 1
log="$ROOT/build/requests.log"
wineserver -k >/dev/null 2>&1 || true
wineserver -f -d1 -p > "$log" 2>&1 &
server=$!
trap 'wineserver -k >/dev/null 2>&1; wait $server 2>/dev/null; stop_display' EXIT
sleep 0.5

timeout 120 wine build/win/startup_bench.exe --runs 1 --mark "${prog[@]/#/build/win/}" > /dev/null
timeout 120 wine build/win/element_bench.exe --mark > /dev/null
wineserver -k >/dev/null 2>&1
wait $server 2>/dev/null

# A request line is "TID: name( args )"; its reply is "TID: name() = ...".
count() {  # count TID FROM_LINE TO_LINE
  awk -v tid="$1:" -v from="$2" -v to="$3" -v top="$top" '
    NR < from { next }
    NR >= to { exit }
    $1 == tid && $2 ~ /\($/ { sub(/\($/, "", $2); n[$2]++; total++ }
    END {
      printf "  %6d requests\n", total
      for (k in n) printf "  %6d %s\n", n[k], k | "sort -rn | head -n " top
    }' "$log"
}

# Start-ups: the launcher names each program's main thread in its mark.
i=0
grep -n 'name=L"startup-done-' "$log" | tail -n ${#prog[@]} | while IFS=: read -r line _; do
  tid=$(sed -n "${line}s/.*startup-done-\([0-9a-f]*\).*/\1/p" "$log")
  first=$(grep -n -m1 "^$tid: " "$log" | cut -d: -f1)
  echo "${prog[$i]} main thread, from its start until it waits for input:"
  count "$tid" "$first" "$line"
  i=$((i + 1))
done

# Element work: requests of element_bench's thread between its marks.
prev=""
grep -n 'name=L"mark:' "$log" | while IFS=: read -r line tid _; do
  label=$(sed -n "${line}s/.*name=L\"mark:\([^\"]*\)\".*/\1/p" "$log")
  if [ -n "$prev" ]; then
    echo "element_bench, $label:"
    count "$tid" "$prev" "$line"
  fi
  prev=$line
done
