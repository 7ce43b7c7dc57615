#!/usr/bin/env bash
# Measures start-up against a bare one-window program, side by side in one
# Wine session, then element work in-process.
#   bench/run.sh [RUNS]   RUNS: start-ups of each program (default 15)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh
runs=${1:-15}

measure_ready bench || exit 1
start_wineserver
trap 'stop_wineserver; stop_display' EXIT

echo "== start-up, from CreateProcess until the window shows and the program waits for input"
timeout 600 wine build/win/startup_bench.exe --runs "$runs" build/win/BareWindow.exe build/win/ToolBtn.exe
rc=$?
echo
echo "== element work"
timeout 600 wine build/win/element_bench.exe || rc=1
exit $rc
