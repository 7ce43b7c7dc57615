#!/usr/bin/env bash
# Builds everything and runs every test: native GoogleTest suites, then the
# Windows suites and the end-to-end tests under Wine inside an Xvfb of our own.
# Ends with one line "N passed, N failed"; exits non-zero on any failure.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh

tools/deps.sh test || { echo "0 passed, 1 failed"; exit 1; }
build_native || { echo "0 passed, 1 failed"; exit 1; }
build_windows || { echo "0 passed, 1 failed"; exit 1; }

RESULTS="$ROOT/build/results"
rm -rf "$RESULTS"
mkdir -p "$RESULTS/native" "$RESULTS/win"

cleanup() {
  stop_wineserver
  stop_display
}
trap cleanup EXIT

echo "== native tests"
GTEST_OUTPUT="xml:$RESULTS/native/" ctest --test-dir build/native --output-on-failure -j4 \
  > "$RESULTS/native.log" 2>&1
native_rc=$?
tail -n 3 "$RESULTS/native.log"

echo "== Windows tests under Wine"
FORCE_XVFB=1 start_display || { echo "0 passed, 1 failed"; exit 1; }
wine_prefix test
start_wineserver
RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -j4 \
  > "$RESULTS/win.log" 2>&1
win_rc=$?
tail -n 3 "$RESULTS/win.log"
cleanup
trap - EXIT

# A failure shows in the logs; print them whole then.
[ $native_rc = 0 ] || cat "$RESULTS/native.log"
[ $win_rc = 0 ] || cat "$RESULTS/win.log"

echo "== dispatch benchmark (informational)"
build/native/bench/dispatch_bench --benchmark_min_time=0.05 --benchmark_repetitions=7 \
  --benchmark_filter='Hop|Indirect' --benchmark_color=false 2>/dev/null | sed -n '/^| /p' || true

# Count test cases from the GoogleTest reports; a test process that failed
# without a report (crash, time-out) counts as one failure.
passed=0
failed=0
for tree in native win; do
  for xml in "$RESULTS/$tree"/*.xml; do
    [ -f "$xml" ] || continue
    head=$(grep -m1 '<testsuites ' "$xml")
    attr() { echo "$head" | sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p"; }
    t=$(attr tests); f=$(attr failures); d=$(attr disabled); s=$(attr skipped)
    passed=$((passed + ${t:-0} - ${f:-0} - ${d:-0} - ${s:-0}))
    failed=$((failed + ${f:-0}))
  done
  rc_var="${tree}_rc"
  log="build/$tree/Testing/Temporary/LastTestsFailed.log"
  if [ "${!rc_var}" != 0 ] && [ -f "$log" ]; then
    while IFS=: read -r _ name; do
      xml="$RESULTS/$tree/$name.xml"
      if [ ! -f "$xml" ] || grep -m1 '<testsuites ' "$xml" | grep -q 'failures="0"'; then
        failed=$((failed + 1))
      fi
    done < "$log"
  fi
done
[ $native_rc = 0 ] && [ $win_rc = 0 ] || [ $failed -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ $failed = 0 ]
