#!/usr/bin/env bash
# Shows a ToolBtn.exe at a DPI and keeps what it showed: the probe's listing
# of its windows (handles left out, so that two runs compare line by line)
# and a picture of the form.
#   tools/dpi-shots.sh [--probe PROBE.exe] EXE DPI OUT
# writes OUT.dump and OUT.png. EXE and PROBE may be any builds (the probe
# defaults to this tree's build/win/probe.exe); each run gets an Xvfb, a Wine
# prefix with that LogPixels and a Wine server of its own (wine_session).
# Compare two runs with
#   diff A.dump B.dump
#   compare -metric AE A.png B.png diff.png   (prints the differing pixels)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/wine-env.sh"

probe="$ROOT/build/win/probe.exe"
if [ "${1:-}" = --probe ]; then
  probe=$(realpath "$2")
  shift 2
fi
[ $# = 3 ] || { echo "usage: $0 [--probe PROBE.exe] EXE DPI OUT" >&2; exit 2; }
exe=$(realpath "$1") dpi=$2 out=$(realpath -m "$3")
[ -f "$exe" ] && [ -f "$probe" ] || { echo "no $exe or $probe" >&2; exit 2; }

app=""
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wine_session_end
}
trap finish EXIT
wine_session "shots-$dpi" 1920x1080x24 "$dpi" || exit 1

# The program runs under its usual name, which the probe looks for.
work="$WINE_SESSION/work"
mkdir -p "$work"
cp "$exe" "$work/ToolBtn.exe"
cp "$probe" "$work/probe.exe"

# The pointer off the form, where it lights no button.
xdotool mousemove 2 2
wine "$work/ToolBtn.exe" < /dev/null > /dev/null 2>&1 &
app=$!
dump=""
# Both schemas are built once the panel's buttons are listed.
for _ in $(seq 1 60); do
  dump=$(timeout 30 wine "$work/probe.exe" --wait 20000 2>/dev/null | tr -d '\r')
  [ "$(grep -c 'class="ToolbarWindow32"' <<< "$dump")" -ge 11 ] && break
  sleep 0.5
done
form=$(grep -m1 '^0 .*class="ZKForm"' <<< "$dump" | sed -n 's/.* rect=\([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\).*/\1 \2 \3 \4/p')
[ -n "$form" ] || { echo "the program showed no form" >&2; exit 1; }
read -r l t r b <<< "$form"
sed 's/ hwnd=[0-9a-fA-F]*//' <<< "$dump" > "$out.dump"

# The picture once the form has finished painting: two shots alike.
last=""
for _ in $(seq 1 20); do
  sleep 0.5
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$work/shot.png" || exit 1
  sum=$(convert "$work/shot.png" rgb:- | md5sum)
  [ "$sum" = "$last" ] && break
  last=$sum
done
cp "$work/shot.png" "$out.png"

timeout 30 wine "$work/probe.exe" --close > /dev/null 2>&1
for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
echo "$out.dump $out.png: form $((r - l))x$((b - t)) at $dpi DPI"
