#!/usr/bin/env bash
# Runs one Windows program of the build under Wine, with a time limit, on an
# Xvfb, in a Wine prefix and with a Wine server of its own, which end with
# it (tools/wine-env.sh, wine_session): CTest runs every Windows test
# through it, so that the tests, and whole runs in other trees, can go side
# by side without sharing a screen, a pointer, a server or a file.
#   tools/wine-run.sh PROGRAM.exe [ARGS...]
# WINE_TIMEOUT  seconds the program may take (default 200)
# RESULTS_DIR   where its GoogleTest report goes, as NAME.xml
# WINE_TEST     NAME, of the report and the prefix (default: the program's)
# WINE_SCREEN   the screen, WxHxD (default 1024x768x24); Wine's virtual
#               desktop is as large
# WINE_DPI      LogPixels of the prefix (default: none, Wine's 96); the
#               program finds it in TOOLBTN_DPI
# WINE_DISPLAY  an X display to use instead of an Xvfb of its own
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/wine-env.sh"

name=${WINE_TEST:-$(basename "$1" .exe)}
trap wine_session_end EXIT
trap 'exit 143' TERM INT
if ! wine_session "$name" "${WINE_SCREEN:-1024x768x24}" "${WINE_DPI:-}"; then
  echo "wine-run: no session for $name" >&2
  exit 1
fi
[ -n "${WINE_DPI:-}" ] && export TOOLBTN_DPI=$WINE_DPI
# The program runs from a folder of its own, with links to the programs
# beside it (ToolBtn.exe, probe.exe): what a test writes beside the program,
# such as a profile named by its process id, is then its own too.
program="$WINE_SESSION/bin/$(basename "$1")"
mkdir -p "$WINE_SESSION/bin"
for f in "$(dirname "$1")"/*.exe "$(dirname "$1")"/*.dll; do
  [ -f "$f" ] && { ln "$f" "$WINE_SESSION/bin/" 2>/dev/null || cp "$f" "$WINE_SESSION/bin/"; }
done
[ -f "$program" ] || cp "$1" "$program"
shift

report=""
if [ -n "${RESULTS_DIR:-}" ]; then
  mkdir -p "$RESULTS_DIR"
  report="$RESULTS_DIR/$name.xml"
  rm -f "$report"
  # Z: is the Unix root in every Wine prefix.
  export GTEST_OUTPUT="xml:Z:${report//\//\\}"
fi
# Wine's own background processes (services, the desktop) inherit the output
# descriptors and outlive the program until the server ends; writing to a
# file keeps them off our caller's pipe.
out="$WINE_SESSION/output"
timeout -k 5 "${WINE_TIMEOUT:-200}" wine "$program" "$@" > "$out" 2>&1 < /dev/null
rc=$?
cat "$out"
# A test program that dies on the way can still end with code 0: no report
# means it did not finish.
if [ $rc = 0 ] && [ -n "$report" ] && [ ! -f "$report" ]; then
  echo "wine-run: $name ended without its test report" >&2
  rc=1
fi
exit $rc
