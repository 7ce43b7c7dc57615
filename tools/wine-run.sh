#!/usr/bin/env bash
# Runs one Windows program of the build under Wine, with a time limit; CTest
# uses it for every Windows test. GoogleTest results go to $RESULTS_DIR.
set -u
export WINEDEBUG=-all
if [ -n "${RESULTS_DIR:-}" ]; then
  mkdir -p "$RESULTS_DIR"
  # Z: is the Unix root in every Wine prefix.
  export GTEST_OUTPUT="xml:Z:${RESULTS_DIR//\//\\}\\"
fi
# Wine's own background processes (services, the desktop) inherit the output
# descriptors and outlive the program; writing to a file keeps them off our
# caller's pipe, which would otherwise never close.
out=$(mktemp)
report=""
if [ -n "${RESULTS_DIR:-}" ]; then
  report="$RESULTS_DIR/$(basename "$1" .exe).xml"
  rm -f "$report"
fi
timeout -k 5 "${WINE_TIMEOUT:-200}" wine "$@" > "$out" 2>&1 < /dev/null
rc=$?
cat "$out"
rm -f "$out"
# A test program that dies on the way can still end with code 0: no report
# means it did not finish.
if [ $rc = 0 ] && [ -n "$report" ] && [ ! -f "$report" ]; then
  echo "wine-run: $1 ended without its test report" >&2
  rc=1
fi
exit $rc
