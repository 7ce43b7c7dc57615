# Sourced by the scripts: the Wine prefixes under build/, and the helpers
# that start and stop Xvfb and the Wine server around a run.
# Needs ROOT set to the project folder.
#
# One prefix is booted per tree, build/wine-template; every other prefix is
# copied from it. A test process or script gets a session of its own
# (wine_session): an Xvfb, a prefix and a Wine server that nothing else
# uses, so that any number of them, from this tree or another, can run side
# by side. Named prefixes (wine_prefix) are the measuring scripts' and
# run.sh's, kept between runs.

export WINEDEBUG=-all
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="

WINE_TEMPLATE="$ROOT/build/wine-template"

# wine_stamp: what the template was booted by; another Wine boots it anew
# (a prefix of another Wine would be updated on its first start, and its
# linked system files with it).
wine_stamp() {
  echo "$(wine --version 2>/dev/null) $(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null)"
}

# wine_template: boots build/wine-template once: the crash dialog off, so
# that a crash ends the process; Wine's virtual desktop of 1024x768, so that
# windows get frames and keyboard input without a window manager; Wine's
# own fonts. Several runs may ask at once: one boots it, the others wait.
wine_template() {
  local stamp
  stamp=$(wine_stamp)
  [ "$(cat "$WINE_TEMPLATE/.template" 2>/dev/null)" = "$stamp" ] && return 0
  mkdir -p "$ROOT/build"
  (
    flock 9
    [ "$(cat "$WINE_TEMPLATE/.template" 2>/dev/null)" = "$stamp" ] && exit 0
    export WINEPREFIX="$WINE_TEMPLATE"
    XVFB_PID=""
    # The server's socket folder, named in the prefix, was this server's only.
    trap 'stop_wineserver; wine_server_dir_remove; stop_display' EXIT
    start_display_sized 1024x768x24 || exit 1
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 180 wineboot -i >/dev/null 2>&1 || true
    cat > "$WINEPREFIX/setup.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
    timeout 60 wine regedit "$WINEPREFIX/setup.reg" >/dev/null 2>&1 || exit 1
    timeout 30 wineserver -w || true
    wine_fonts
    echo "$stamp" > "$WINEPREFIX/.template"
  ) 9> "$ROOT/build/wine-template.lock"
}

# wine_copy TO [link]: a copy of the template at TO. With "link" the files
# that Wine only reads (its modules, code pages and fonts, nine tenths of
# the 590 MB) are hard links into the template; everything else, the
# registry and whatever a program may write, is copied.
wine_copy() {
  local to=$1 how=${2:-}
  rm -rf "$to"
  mkdir -p "$(dirname "$to")"
  if [ "$how" = link ]; then
    cp -al "$WINE_TEMPLATE" "$to" || return 1
    (cd "$WINE_TEMPLATE" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
       -o -iname '*.sys' -o -iname '*.nls' -o -iname '*.fon' -o -iname '*.ttf' -o -iname '*.acm' \
       -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.tlb' -o -iname '*.vxd' -o -iname '*.msstyles' \) \
       -print0 | xargs -0 cp -a --parents --remove-destination -t "$to") || return 1
  else
    cp -a "$WINE_TEMPLATE" "$to" || return 1
  fi
  # Each server makes a socket folder of its own and names it here.
  rm -f "$to/wineserver" "$to/.template"
}

# wine_regedit FILE: imports a .reg file into $WINEPREFIX.
wine_regedit() {
  timeout 60 wine regedit "$1" >/dev/null 2>&1
}

# wine_prefix NAME [desktop|nodesktop]: points WINEPREFIX at build/wine-NAME,
# a copy of the template kept between runs; "nodesktop" draws the program's
# windows straight on the X display, without Wine's virtual desktop.
wine_prefix() {
  local desktop=${2:-desktop}
  export WINEPREFIX="$ROOT/build/wine-$1"
  if [ "$(cat "$WINEPREFIX/.ready" 2>/dev/null)" != "$(wine_stamp) $desktop" ]; then
    wine_template || return 1
    wine_copy "$WINEPREFIX" || return 1
    if [ "$desktop" != desktop ]; then
      printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"=-\n' > "$WINEPREFIX/nodesktop.reg"
      wine_regedit "$WINEPREFIX/nodesktop.reg" || return 1
      timeout 30 wineserver -w || true
    fi
    echo "$(wine_stamp) $desktop" > "$WINEPREFIX/.ready"
  fi
}

# wine_fonts: Wine's own Marlett, Tahoma and bitmap "MS Sans Serif" where
# this Wine looks for them, the prefix's Fonts folder; without them it
# answers every one of them with a substitute of other metrics, and the
# caption buttons show letters.
wine_fonts() {
  local from=/usr/share/wine/fonts to="$WINEPREFIX/drive_c/windows/Fonts" f
  [ -d "$from" ] || return 0
  [ -f "$to/.wine-fonts" ] && return 0
  mkdir -p "$to"
  for f in "$from"/*; do
    [ -e "$to/$(basename "$f")" ] || cp "$f" "$to/"
  done
  touch "$to/.wine-fonts"
}

# start_display: uses $DISPLAY when it works, else starts an Xvfb of our own.
start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${FORCE_XVFB:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  start_display_sized 1024x768x24
}

# start_display_sized WxHxD: an Xvfb of our own of that screen, whatever
# $DISPLAY is; stop_display ends it. Xvfb picks the free display itself
# (-displayfd): two runs that start at the same moment would otherwise both
# see the same number free, and the second would take the first one's
# socket for its own and share its screen.
XVFB_PID=""
start_display_sized() {
  local answer n i
  answer=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$answer" >/dev/null 2>&1 &
  XVFB_PID=$!
  # A busy machine can take seconds.
  for i in $(seq 1 300); do
    n=$(head -n 1 "$answer" 2>/dev/null)
    if [ -n "$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
      rm -f "$answer"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$answer"
  kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  echo "could not start Xvfb" >&2
  return 1
}

stop_display() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# A persistent server for the whole run makes each Wine start cheap. A
# server left from an interrupted run talks to a dead display: it goes first.
start_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true
}

# Ends the server of $WINEPREFIX and every process it has, and waits for it.
stop_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  timeout 10 wineserver -w >/dev/null 2>&1 || true
}

# wine_server_dir_remove: the socket folder that the ended server of
# $WINEPREFIX made in the temporary folder (this Wine names it in the prefix).
wine_server_dir_remove() {
  local name
  name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
  [[ "$name" =~ ^wine-[A-Za-z0-9]+$ ]] && rm -rf "${TMPDIR:-/tmp}/$name"
  rm -f "$WINEPREFIX/wineserver"
}

# wine_prefix_dpi NAME DPI [WxH]: as wine_prefix NAME, with the virtual
# desktop WxH (default 1920x1080, room for the form at 200%) and LogPixels
# DPI, which this Wine gives every program it starts there as the system's
# DPI. Set again when DPI or size differ from what the prefix has.
wine_prefix_dpi() {
  local name=$1 dpi=$2 size=${3:-1920x1080}
  wine_prefix "$name" desktop || return 1
  [ "$(cat "$WINEPREFIX/.dpi" 2>/dev/null)" = "$dpi $size" ] && return 0
  wine_desktop_reg "$WINEPREFIX/dpi.reg" "$size" "$dpi"
  wine_regedit "$WINEPREFIX/dpi.reg" || return 1
  timeout 30 wineserver -w || true
  echo "$dpi $size" > "$WINEPREFIX/.dpi"
}

# wine_desktop_reg FILE WxH [DPI]: a .reg file that sets the virtual
# desktop's size and, if given, LogPixels.
wine_desktop_reg() {
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n' "$2"
    [ -n "${3:-}" ] && printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$3"
  } > "$1"
}

# wine_session NAME [WxHxD] [DPI]: a session for one test process or script:
# an Xvfb of that screen (default 1024x768x24) with Wine's virtual desktop
# as large, a prefix linked from the template in its own folder
# build/wine-runs/NAME.XXXXXX (WINE_SESSION), LogPixels DPI if given, and a
# Wine server of its own. With WINE_SCHEME set (a registry file of colours
# under HKCU\Control Panel\Colors, such as tools/high-contrast-black.reg)
# the prefix takes those colours. With WINE_DISPLAY set it uses that X display
# instead of an Xvfb (to watch a run). wine_session_end ends all of it and
# removes the folder.
WINE_SESSION=""
wine_session() {
  local name=$1 screen=${2:-1024x768x24} dpi=${3:-} size
  size=${screen%x*}
  wine_template || return 1
  mkdir -p "$ROOT/build/wine-runs"
  WINE_SESSION=$(mktemp -d "$ROOT/build/wine-runs/$name.XXXXXX") || return 1
  export WINEPREFIX="$WINE_SESSION/prefix"
  wine_copy "$WINEPREFIX" link || return 1
  if [ -n "${WINE_DISPLAY:-}" ]; then
    export DISPLAY=$WINE_DISPLAY
  else
    start_display_sized "$screen" || return 1
  fi
  # Set before the desktop starts: Wine reads its size and the DPI once. The
  # server that imported them ends first.
  if [ "$size" != 1024x768 ] || [ -n "$dpi" ]; then
    wine_desktop_reg "$WINE_SESSION/desktop.reg" "$size" "$dpi"
    wine_regedit "$WINE_SESSION/desktop.reg" || { echo "could not set up the prefix $name" >&2; return 1; }
    timeout 30 wineserver -w || true
  fi
  if [ -n "${WINE_SCHEME:-}" ]; then
    wine_regedit "$WINE_SCHEME" || { echo "could not give the prefix $name its colours" >&2; return 1; }
    timeout 30 wineserver -w || true
  fi
  wineserver -p >/dev/null 2>&1 || return 1
}

wine_session_end() {
  [ -n "$WINE_SESSION" ] || return 0
  stop_wineserver
  stop_display
  wine_server_dir_remove
  rm -rf "$WINE_SESSION"
  WINE_SESSION=""
}
