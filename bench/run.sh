#!/usr/bin/env bash
# Every benchmark, printed as tables: the program's size by section against
# the bare one-window program, start-up and memory side by side with it in
# one Wine session, element work and painting in-process, and the native
# dispatch benchmark. ByHand.exe is the program's windows made by hand with
# the least work they need (none of what they do once up: no menu, hint,
# clicks, Tab or drag): how much of the start-up the windows themselves need.
#   bench/run.sh [RUNS]   RUNS: start-ups of each program (default 21)
#   BASELINE=OLD/ToolBtn.exe bench/run.sh   also starts an earlier build, as
#   ToolBtn-before.exe, for a side-by-side ratio against it
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh
runs=${1:-21}

"$ROOT/tools/deps.sh" test || exit 1
build_native || exit 1
measure_ready bench || exit 1
build_windows ByHand >/dev/null || exit 1
start_wineserver
trap 'stop_wineserver; stop_display' EXIT
rc=0

if [ -x bench/size.sh ]; then
  echo "## Size"
  echo
  bench/size.sh build/win/ToolBtn.exe build/win/BareWindow.exe || rc=1
  echo
fi

echo "## Start-up and memory"
echo
echo "From CreateProcess until the window shows and the program waits for input; memory once it waits."
echo "BarePlatformWindow is the bare window that also loads the common controls 6 and a shell icon;"
echo "ByHand is ToolBtn's windows made by hand, with the least work they need."
echo
# BASELINE=path/ToolBtn.exe puts an earlier build beside this one, last.
others=()
if [ -n "${BASELINE:-}" ]; then
  mkdir -p build/win/baseline && cp "$BASELINE" build/win/baseline/ToolBtn-before.exe &&
    others+=(build/win/baseline/ToolBtn-before.exe)
fi
timeout 900 wine build/win/startup_bench.exe --runs "$runs" build/win/BareWindow.exe \
  build/win/BarePlatformWindow.exe build/win/ByHand.exe build/win/ToolBtn.exe "${others[@]}" || rc=1
echo
echo "## Server requests until idle"
echo
echo "Main thread, from its first request until it shows its window and waits for input."
echo
stop_wineserver
# Reads to the end, so that the counter never writes into a closed pipe.
requests=$(tools/server-requests.sh 8 BareWindow.exe ByHand.exe ToolBtn.exe) || rc=1
awk '/^element_bench/ { skip = 1 } !skip' <<< "$requests"
# The program's requests against the yardstick's.
awk '/main thread/ { name = $1 } /^ +[0-9]+ requests$/ && name != "" { n[name] = $1; name = "" }
  END {
    if (n["ByHand.exe"] > 0) {
      r = n["ToolBtn.exe"] / n["ByHand.exe"]
      printf "\nToolBtn.exe against ByHand.exe: %.3f x the requests (goal <= 1.05: %s)\n", r, r <= 1.05 ? "met" : "not met"
    }
  }' <<< "$requests"
start_wineserver
echo
echo "## Element work and painting"
echo
timeout 600 wine build/win/element_bench.exe || rc=1
echo
echo "## Dispatch (native)"
build/native/bench/dispatch_bench --benchmark_min_time=0.05 --benchmark_repetitions=7 \
  --benchmark_color=false 2>/dev/null | sed -n '/^| dispatch/,$p' || rc=1
exit $rc
