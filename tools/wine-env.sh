# Sourced by the scripts: one Wine prefix per purpose under build/, and the
# helpers that start and stop Xvfb and the Wine server around a run.
# Needs ROOT set to the project folder.

export WINEDEBUG=-all
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="

# wine_prefix NAME [desktop]: points WINEPREFIX at build/wine-NAME and creates
# it on first use with the crash dialog off, so that a crash ends the process.
# With "desktop" (the default) Wine draws a virtual desktop, so that windows
# get frames and keyboard input without a window manager.
wine_prefix() {
  local desktop=${2:-desktop}
  export WINEPREFIX="$ROOT/build/wine-$1"
  if [ ! -f "$WINEPREFIX/.ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 180 wineboot -i >/dev/null 2>&1 || true
    cat > "$WINEPREFIX/setup.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
    if [ "$desktop" = desktop ]; then
      cat >> "$WINEPREFIX/setup.reg" <<'REG'

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
    fi
    timeout 60 wine regedit "$WINEPREFIX/setup.reg" >/dev/null 2>&1 || true
    timeout 30 wineserver -w || true
    touch "$WINEPREFIX/.ready"
  fi
  wine_fonts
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
# Xvfb picks the free display itself (-displayfd): two runs that start at the
# same moment would otherwise both see the same number free, and the second
# would take the first one's socket for its own and share its screen.
XVFB_PID=""
start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${FORCE_XVFB:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  start_display_sized 1024x768x24
}

# start_display_sized WxHxD: an Xvfb of our own of that screen, whatever
# $DISPLAY is; stop_display ends it.
start_display_sized() {
  local answer n i
  answer=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$answer" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 100); do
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

# A persistent server for the whole run makes each Wine start cheap.
start_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true
}

stop_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
}

# wine_prefix_dpi NAME DPI [WxH]: as wine_prefix NAME, with the virtual
# desktop WxH (default 1920x1080, room for the form at 200%) and LogPixels
# DPI, which this Wine gives every program it starts there as the system's
# DPI. Set again when DPI or size differ from what the prefix has.
wine_prefix_dpi() {
  local name=$1 dpi=$2 size=${3:-1920x1080}
  wine_prefix "$name" desktop
  [ "$(cat "$WINEPREFIX/.dpi" 2>/dev/null)" = "$dpi $size" ] && return 0
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n' \
    "$dpi" "$size" > "$WINEPREFIX/dpi.reg"
  timeout 60 wine regedit "$WINEPREFIX/dpi.reg" >/dev/null 2>&1 || return 1
  timeout 30 wineserver -w || true
  echo "$dpi $size" > "$WINEPREFIX/.dpi"
}

# wine_scheme FILE: the colours of the registry file FILE (a scheme under
# HKCU\Control Panel\Colors, such as tools/high-contrast-black.reg) in the
# current prefix, imported once; programs started from then on take them.
wine_scheme() {
  local file
  file=$(realpath "$1") || return 1
  [ "$(cat "$WINEPREFIX/.scheme" 2>/dev/null)" = "$file" ] && return 0
  timeout 60 wine regedit "$file" >/dev/null 2>&1 || return 1
  timeout 30 wineserver -w || true
  echo "$file" > "$WINEPREFIX/.scheme"
}

# wine_dpi_run NAME DPI PROGRAM [ARGS...]: runs one test program of the
# Windows build in the prefix build/wine-NAME at DPI (NAME: the test's), on
# an Xvfb and with a Wine server of its own (the shared screen is too small
# for the form at 200%), as tools/wine-run.sh does, limited by WINE_TIMEOUT.
# The program finds the DPI it was asked for in TOOLBTN_DPI; its GoogleTest
# report goes to $RESULTS_DIR/NAME.xml. With WINE_SCHEME set, the prefix
# also takes the colours of that registry file (wine_scheme).
wine_dpi_run() {
  local name=$1 dpi=$2 rc
  shift 2
  (
    trap 'stop_wineserver; stop_display' EXIT
    trap 'exit 143' TERM INT
    start_display_sized 1920x1080x24 || exit 1
    wine_prefix_dpi "$name" "$dpi" || { echo "could not set up the prefix $name" >&2; exit 1; }
    if [ -n "${WINE_SCHEME:-}" ]; then
      wine_scheme "$WINE_SCHEME" || { echo "could not give the prefix $name its colours" >&2; exit 1; }
    fi
    start_wineserver
    export TOOLBTN_DPI=$dpi
    local report=""
    if [ -n "${RESULTS_DIR:-}" ]; then
      mkdir -p "$RESULTS_DIR"
      report="$RESULTS_DIR/$name.xml"
      rm -f "$report"
      export GTEST_OUTPUT="xml:Z:${report//\//\\}"
    fi
    RESULTS_DIR="" "$ROOT/tools/wine-run.sh" "$@"
    rc=$?
    if [ $rc = 0 ] && [ -n "$report" ] && [ ! -f "$report" ]; then
      echo "wine_dpi_run: $1 ended without its test report" >&2
      rc=1
    fi
    exit $rc
  )
}
