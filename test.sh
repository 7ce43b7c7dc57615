#!/usr/bin/env bash
# Builds everything and runs every test: native GoogleTest suites and the
# fuzzers, then the Windows suites (the soak among them) and the end-to-end
# tests under Wine inside an Xvfb of our own, then a storm of random input.
# Ends with one line "N passed, N failed"; exits non-zero on any failure.
#   ./test.sh          the usual run, a few minutes
#   ./test.sh --long   a million inputs per fuzzer, 100,000 soak rounds and
#                      ten minutes of random input besides
set -uo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh

long=0
case "${1:-}" in
  "") ;;
  --long) long=1 ;;
  *) echo "usage: $0 [--long]" >&2; exit 2 ;;
esac
if [ $long = 1 ]; then
  fuzz_runs=1000000 soak_cycles=100000 storm_seconds=600
  export FUZZ_SEED=0  # new inputs each long run
else
  fuzz_runs=100000 soak_cycles="" storm_seconds=25
fi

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

echo "== fuzzing, $fuzz_runs inputs per target"
tests/fuzz/run.sh "$fuzz_runs" > "$RESULTS/fuzz.log" 2>&1
fuzz_rc=$?
grep -E 'runs=|stopped by' "$RESULTS/fuzz.log"

echo "== Windows tests under Wine"
FORCE_XVFB=1 start_display || { echo "0 passed, 1 failed"; exit 1; }
wine_prefix test
start_wineserver
if [ -z "$soak_cycles" ]; then
  RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -j4 \
    > "$RESULTS/win.log" 2>&1
  win_rc=$?
else
  # The long soak outlasts the suite's time limit: it runs on its own after.
  RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -j4 -E '^soak_tests$' \
    > "$RESULTS/win.log" 2>&1
  win_rc=$?
  echo "== soak, $soak_cycles rounds"
  TOOLBTN_SOAK_CYCLES=$soak_cycles RESULTS_DIR="$RESULTS/win" \
    WINE_TIMEOUT=$((120 + soak_cycles * 66 / 1000)) \
    tools/wine-run.sh build/win/soak_tests.exe > "$RESULTS/soak.log" 2>&1 || win_rc=1
  grep '^soak: .* in ' "$RESULTS/soak.log"
fi
tail -n 3 "$RESULTS/win.log"
cleanup
trap - EXIT

echo "== random input storm, $storm_seconds s"
tests/storm/run.sh "$storm_seconds" > "$RESULTS/storm.log" 2>&1
storm_rc=$?
tail -n 8 "$RESULTS/storm.log"

# A failure shows in the logs; print them whole then.
[ $native_rc = 0 ] || cat "$RESULTS/native.log"
[ $fuzz_rc = 0 ] || cat "$RESULTS/fuzz.log"
[ $win_rc = 0 ] || cat "$RESULTS/win.log"
[ $storm_rc = 0 ] || cat "$RESULTS/storm.log"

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
# Each fuzz target and the storm count as one test.
fuzz_lines=$(grep -cE 'runs=' "$RESULTS/fuzz.log")
fuzz_failed=$(grep -cE 'runs=.* crashes=1' "$RESULTS/fuzz.log")
passed=$((passed + fuzz_lines - fuzz_failed))
failed=$((failed + fuzz_failed))
[ $fuzz_rc = 0 ] || [ "$fuzz_failed" -gt 0 ] || failed=$((failed + 1))
if [ $storm_rc = 0 ] && grep -q '^storm: passed' "$RESULTS/storm.log"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
[ $native_rc = 0 ] && [ $win_rc = 0 ] || [ $failed -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ $failed = 0 ]
