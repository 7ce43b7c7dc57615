#!/usr/bin/env bash
# Shows a ToolBtn.exe at a DPI and keeps what it showed: the probe's listing
# of its windows (handles left out, so that two runs compare line by line)
# and a picture of the form.
#   tools/dpi-shots.sh [--probe PROBE.exe] [--scaled-from BASE.dump] [--contrast] EXE DPI OUT
# writes OUT.dump and OUT.png. EXE and PROBE may be any builds (the probe
# defaults to this tree's build/win/probe.exe); each run gets an Xvfb, a Wine
# prefix with that LogPixels and a Wine server of its own (wine_session).
# With --scaled-from (a dump of the same program at 96 DPI) it also prints,
# for every window on the form, its size at 96 DPI, now, and the 96-DPI size
# scaled, and says which are more than 1 px off (the panel and its splitter
# by their width: their height is the client area's, which the frame
# leaves; a tool button's toolbar, inside it, is measured by its button).
# --contrast: in high contrast, the black scheme tools/high-contrast-black.reg
# in the prefix and TOOLBTN_HIGH_CONTRAST=1.
# Compare two runs with
#   diff A.dump B.dump
#   compare -metric AE A.png B.png diff.png   (prints the differing pixels)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/wine-env.sh"

usage="usage: $0 [--probe PROBE.exe] [--scaled-from BASE.dump] [--contrast] EXE DPI OUT"
probe="$ROOT/build/win/probe.exe"
base=""
contrast=0
while [ $# -gt 3 ]; do
  case "$1" in
    --probe) probe=$(realpath "$2"); shift 2 ;;
    --scaled-from) base=$(realpath "$2"); shift 2 ;;
    --contrast) contrast=1; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[ $# = 3 ] || { echo "$usage" >&2; exit 2; }
[ -z "$base" ] || [ -f "$base" ] || { echo "no $base" >&2; exit 2; }
exe=$(realpath "$1") dpi=$2 out=$(realpath -m "$3")
[ -f "$exe" ] && [ -f "$probe" ] || { echo "no $exe or $probe" >&2; exit 2; }

app=""
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wine_session_end
}
trap finish EXIT
[ $contrast = 1 ] && export WINE_SCHEME="$ROOT/tools/high-contrast-black.reg"
wine_session "shots-$dpi" 1920x1080x24 "$dpi" || exit 1

if [ $contrast = 1 ]; then
  export TOOLBTN_HIGH_CONTRAST=1
fi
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

# scaled_table BASE NOW DPI: the form's windows of two dumps of the same
# program, line by line, as a table of sizes.
scaled_table() {
  awk -v dpi="$3" '
    function size(line, r) {
      if (!match(line, /rect=-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+/)) return ""
      split(substr(line, RSTART + 5, RLENGTH - 5), r, ",")
      return (r[3] - r[1]) "x" (r[4] - r[2])
    }
    # MulDiv(v, dpi, 96), as the program scales
    function scale(v) { return int((v * dpi + 48) / 96) }
    function field(line, name) {
      return match(line, name "=\"[^\"]*\"") ? substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3) : ""
    }
    FNR == 1 { file++ }
    { lines[file, FNR] = $0; count[file] = FNR }
    END {
      if (count[1] != count[2]) { print "the dumps list " count[1] " and " count[2] " windows: not the same program"; exit 1 }
      print "| window | 96 DPI | " dpi " DPI | scaled | |"
      print "|---|---|---|---|---|"
      onForm = 0; off = 0; judged = 0
      for (i = 1; i <= count[1]; i++) {
        b = lines[1, i]; n = lines[2, i]
        split(b, bw, " "); depth = bw[1]
        if (depth == 0) onForm = (b ~ /class="ZKForm"/)
        if (!onForm || bw[2] == "button" || b ~ /class="ToolbarWindow32"/) continue
        cls = field(b, "class"); text = field(b, "text")
        # A tool button is a button without text over a toolbar: named by its caption.
        if (cls == "Button" && text == "" && lines[1, i + 1] ~ /class="ToolbarWindow32"/)
          name = "tool button \"" field(lines[1, i + 2], "text") "\""
        else if (cls == "ZKForm") name = "form"
        else if (cls == "ZKPanel") name = "panel"
        else if (cls == "ZKControl" && depth == 1) name = "splitter"
        else if (cls == "Static") name = "label \"" text "\""
        else name = cls " \"" text "\""
        split(size(b), s0, "x"); split(size(n), s1, "x")
        sw = scale(s0[1]); sh = scale(s0[2])
        byWidth = (name == "panel" || name == "splitter")
        dw = s1[1] - sw; dh = byWidth ? 0 : s1[2] - sh
        judged++
        verdict = (dw * dw <= 1 && dh * dh <= 1) ? "within 1 px" : "off by " dw "x" dh
        if (verdict != "within 1 px") off++
        if (byWidth) verdict = verdict ", by its width"
        printf "| %s | %s | %s | %s | %s |\n", name, s0[1] "x" s0[2], s1[1] "x" s1[2], (byWidth ? sw "x-" : sw "x" sh), verdict
      }
      print ""
      print judged " windows on the form, " (off ? off " more than 1 px off their 96-DPI size scaled" : "each within 1 px of its 96-DPI size scaled")
    }' "$1" "$2"
}
[ -z "$base" ] || scaled_table "$base" "$out.dump" "$dpi"
