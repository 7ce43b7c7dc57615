#!/usr/bin/env bash
# Builds ToolBtn.exe and starts it under Wine, passing the arguments on
# (./run.sh /ih). With no display it starts an Xvfb for it.
#   ./run.sh --screenshot FILE [ARGS...]  saves a PNG of the screen once the
#   program shows its window, then ends the program.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh

shot=""
if [ "${1:-}" = --screenshot ]; then
  [ $# -ge 2 ] || { echo "usage: ./run.sh --screenshot FILE [ARGS...]" >&2; exit 2; }
  shot=$(realpath -m "$2")
  shift 2
fi

tools/deps.sh run || exit 1
build_windows ToolBtn probe || exit 1

own_server=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && [ -z "${WINEPREFIX:-}" ]; then
  wine_prefix run nodesktop
  own_server=1
elif [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  :  # the user's own Wine prefix
else
  start_display || exit 1
  wine_prefix headless
  own_server=1
fi

finish() {
  [ $own_server = 1 ] && stop_wineserver
  stop_display
}
trap finish EXIT

if [ -z "$shot" ]; then
  wine build/win/ToolBtn.exe "$@" < /dev/null
  exit $?
fi

wine build/win/ToolBtn.exe "$@" < /dev/null > /dev/null 2>&1 &
app=$!
if ! timeout 60 wine build/win/probe.exe --wait 30000 > /dev/null 2>&1; then
  echo "the program showed no window" >&2
  kill $app 2>/dev/null
  exit 1
fi
sleep 1  # let it finish painting
import -window root "$shot"
rc=$?
timeout 30 wine build/win/probe.exe --close > /dev/null 2>&1
for _ in $(seq 1 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill $app 2>/dev/null
wait $app 2>/dev/null
[ $rc = 0 ] && echo "saved $shot"
exit $rc
