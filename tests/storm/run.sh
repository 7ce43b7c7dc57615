#!/usr/bin/env bash
# Random input storm: starts build/win/ToolBtn.exe under Wine's virtual
# desktop and for SECONDS sends it random real input through the X server
# with xdotool (pointer moves, left and right clicks, drags, Tab, Shift+Tab,
# space, Down, Up, Escape, Return, letters), all inside the form's client
# area, so that nothing aims at the caption's close button. Meanwhile
# storm_ping times the form's answers. Afterwards "Get checked" must still
# show the state of "Screen clear", driven and read from outside.
#
#   tests/storm/run.sh [SECONDS] [SEED]     (defaults: 25, 1)
#
# It starts an Xvfb, a Wine prefix and a Wine server of its own
# (tools/wine-env.sh, wine_session); STORM_DISPLAY=:N runs it on that
# display instead.
# The same seed sends the same actions in the same order (how many fit in
# the time depends on the machine); STORM_LOG=FILE writes each one down with
# its time in ms. Prints the figures and a last line
# "storm: passed" or "storm: failed"; the exit code says the same.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
SECONDS_WANTED=${1:-25}
SEED=${2:-1}
. tools/wine-env.sh
. tools/build.sh

build_windows ToolBtn probe storm_ping > /dev/null || { echo "storm: build failed"; exit 1; }
app="" ping="" work=""
finish() {
  if [ -n "$work" ]; then
    touch "$work/stop"
    [ -n "$ping" ] && { timeout 10 tail --pid="$ping" -f /dev/null 2>/dev/null; kill "$ping" 2>/dev/null; }
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
      timeout 20 wine build/win/probe.exe --close > /dev/null 2>&1
      for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
      kill "$app" 2>/dev/null
    fi
  fi
  wine_session_end
}
trap finish EXIT
trap 'exit 143' TERM INT
# A screen, a Wine prefix and a server of its own, where no other Wine
# desktop lies over ours; or the display given in STORM_DISPLAY.
[ -n "${STORM_DISPLAY:-}" ] && export WINE_DISPLAY=$STORM_DISPLAY
wine_session storm || { echo "storm: no Wine session"; exit 1; }
work="$WINE_SESSION/work"
mkdir -p "$work"
winwork="Z:${work//\//\\}"

# The program and its watcher.
wine build/win/ToolBtn.exe < /dev/null > "$work/app.log" 2>&1 &
app=$!
wine build/win/storm_ping.exe "$winwork" < /dev/null > "$work/ping.log" 2>&1 &
ping=$!
for _ in $(seq 1 300); do [ -s "$work/client" ] && break; sleep 0.1; done
if [ ! -s "$work/client" ]; then
  echo "storm: the program showed no form"
  exit 1
fi
sleep 1  # the form settles: focus, first paint

# Every random number comes from this one sequence, in this shell (a
# subshell would draw from a fresh seed), and points are drawn as fractions
# of the client area: the same seed sends the same actions in the same
# order, wherever the form is by then.
RANDOM=$SEED
R=0
rnd() { R=$((RANDOM % ($2 - $1 + 1) + $1)); }  # rnd LOW HIGH, both included, into R
KEYS=(Tab shift+Tab space Down Up Escape Return a e n o p s t x)
now_ms() { local t=${EPOCHREALTIME//[.,]/}; echo $((t / 1000)); }

actions=0
declare -A kinds=()
start=$(now_ms)
end=$((start + SECONDS_WANTED * 1000))
while (( $(now_ms) < end )); do
  rnd 0 9; kind=$R
  rnd 0 999; fx=$R
  rnd 0 999; fy=$R
  rnd -60 60; dx=$R
  rnd -40 40; dy=$R
  rnd 0 $((${#KEYS[@]} - 1)); key=${KEYS[$R]}
  rnd 1 5; pause=$R
  until read -r l t r b < "$work/client"; do sleep 0.05; done
  # A point inside the client area, 3 pixels in from its edges and on the screen.
  (( l < 0 )) && l=0; (( t < 0 )) && t=0; (( r > 1024 )) && r=1024; (( b > 768 )) && b=768
  (( r - l > 20 && b - t > 20 )) || { sleep 0.1; continue; }
  x=$((l + 3 + fx * (r - l - 7) / 999)); y=$((t + 3 + fy * (b - t - 7) / 999))
  case $kind in
    0|1) a="mousemove $x $y"; k=move ;;
    2|3) a="mousemove $x $y click 1"; k=left ;;
    4) a="mousemove $x $y click 3"; k=right ;;
    5)
      # A drag that, if it moves the form, keeps its client area on the screen.
      (( l + dx < 0 )) && dx=$(( -l )); (( r + dx > 1024 )) && dx=$(( 1024 - r ))
      (( t + dy < 30 )) && dy=$(( 30 - t )); (( b + dy > 768 )) && dy=$(( 768 - b ))
      a="mousemove $x $y mousedown 1 sleep 0.05 mousemove $((x + dx / 2)) $((y + dy / 2)) sleep 0.05 mousemove $((x + dx)) $((y + dy)) sleep 0.05 mouseup 1"
      k=drag ;;
    *) a="key $key"; k=key ;;
  esac
  [ -n "${STORM_LOG:-}" ] && echo "$(( $(now_ms) - start )) $a" >> "$STORM_LOG"
  # shellcheck disable=SC2086
  xdotool $a
  actions=$((actions + 1))
  kinds[$k]=$(( ${kinds[$k]:-0} + 1 ))
  sleep "0.0$pause"
  kill -0 "$app" 2>/dev/null || break
done
took=$(( $(now_ms) - start ))

# Whatever the storm left open (a menu, a move loop) ends; the pointer rests
# in a corner of the desktop.
xdotool key Escape sleep 0.2 key Escape sleep 0.2 mousemove 1 1
sleep 1

# Get checked against Screen clear, twice, with Screen clear toggled between.
probe() { timeout 20 wine build/win/probe.exe > "$work/probe.txt" 2>/dev/null; }
field() { sed -n "s/.* $1=\\([^ ]*\\).*/\\1/p"; }
centre() { # "x y" of a rect=l,t,r,b field
  IFS=, read -r L T R B <<< "$1"; echo "$(( (L + R) / 2 )) $(( (T + B) / 2 ))"
}
screen_clear_checked() { # from the main form's check button "Screen clear"
  local s
  s=$(grep ' button ' "$work/probe.txt" | grep 'text="Screen clear"' | grep 'style=0x.[2367abef]' | head -1 | field state)
  [ -n "$s" ] && echo $(( (s & 1) ))
}
label_text() { grep 'class="Static"' "$work/probe.txt" | head -1 | sed -n 's/.* text="\([^"]*\)".*/\1/p'; }
get_checked_centre() { centre "$(grep 'class="Button" text="Get checked"' "$work/probe.txt" | head -1 | field rect)"; }
screen_clear_centre() {
  # The toolbar's window follows its button line's push-button window: the
  # push-button window's rectangle is that of the button.
  grep -B2 ' button .*style=0x.[2367abef] text="Screen clear"' "$work/probe.txt" | grep 'class="Button"' | head -1 | field rect
}

check_ok=1
check_log=""
alive_after=0
kill -0 "$app" 2>/dev/null && alive_after=1
if [ $alive_after = 1 ]; then
  for round in 1 2; do
    probe
    want=$(screen_clear_checked)
    if [ -z "$want" ]; then check_ok=0; check_log+=" no Screen clear seen;"; break; fi
    read -r gx gy <<< "$(get_checked_centre)"
    xdotool mousemove "$gx" "$gy" click 1
    got=""
    for _ in $(seq 1 30); do
      probe; got=$(label_text); [ "$got" = "$want" ] && break; sleep 0.1
    done
    check_log+=" round $round: Screen clear $want, label $got;"
    [ "$got" = "$want" ] || { check_ok=0; break; }
    [ $round = 2 ] && break
    read -r sx sy <<< "$(centre "$(screen_clear_centre)")"
    xdotool mousemove "$sx" "$sy" click 1
    for _ in $(seq 1 30); do
      probe; [ "$(screen_clear_checked)" != "$want" ] && break; sleep 0.1
    done
  done
else
  check_ok=0
fi

touch "$work/stop"
for _ in $(seq 1 100); do [ -s "$work/ping" ] && break; sleep 0.1; done
get() { sed -n "s/^$1=//p" "$work/ping"; }
worst=$(get worst_ms); alive=$(get alive)
echo "storm: seed $SEED, $((took / 1000)).$((took % 1000 / 100)) s, $actions actions ($(for k in "${!kinds[@]}"; do printf '%s %s, ' "$k" "${kinds[$k]}"; done | sed 's/, $//'))"
echo "storm: $(get pings) answers, worst ${worst:-?} ms, $(get late) over 1 s, $(get unanswered) unanswered, form put back $(get recentred) times"
echo "storm: private bytes $(get private_before) -> $(get private_after), working set $(get working_set_before) -> $(get working_set_after)"
echo "storm: Get checked after the storm:$check_log"

ok=1
[ "$alive" = 1 ] && [ $alive_after = 1 ] || { ok=0; echo "storm: the program is gone"; }
[ "$(get late)" = 0 ] && [ "$(get unanswered)" = 0 ] || { ok=0; echo "storm: the form did not answer within 1 s"; }
[ $check_ok = 1 ] || { ok=0; echo "storm: Get checked does not read Screen clear"; }
if [ $ok = 1 ]; then echo "storm: passed"; exit 0; fi
echo "storm: failed"
exit 1
