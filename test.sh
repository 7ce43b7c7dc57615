#!/usr/bin/env bash
# Builds everything and runs every test: native GoogleTest suites, then side
# by side the fuzzers, the Windows suites (the soak among them) and the
# end-to-end tests under Wine, and a storm of random input; each Wine test
# process on an Xvfb, in a Wine prefix and with a Wine server of its own
# (tools/wine-run.sh), so that other runs may go at the same time.
# Ends with one line "N passed, N failed"; exits non-zero on any failure.
# TEST_JOBS sets how many Windows suites run at once (default: one a core,
# at least four).
#   ./test.sh          the usual run, a few minutes
#   ./test.sh --long   a million inputs per fuzzer, 100,000 soak rounds and
#                      ten minutes of random input besides
#   ./test.sh --only NAME [ARGS...]
#                      one Windows test program (a name of ctest --test-dir
#                      build/win -N, such as bench_tests), built and run as
#                      the whole run runs it; GoogleTest arguments after the
#                      name (--gtest_filter=..., --gtest_repeat=20) go to the
#                      program, under WINE_TIMEOUT if set, else its own limit;
#                      with --gtest_repeat the count is the last round's, and
#                      an earlier failed round counts as one failure
set -uo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT"
. tools/wine-env.sh
. tools/build.sh

usage() { echo "usage: $0 [--long | --only NAME [ARGS...]]" >&2; exit 2; }
long=0
only=""
case "${1:-}" in
  "") ;;
  --long) [ $# = 1 ] || usage; long=1 ;;
  --only) [ $# -ge 2 ] || usage; only=$2; shift 2 ;;
  *) usage ;;
esac

# count_reports TREE RC: adds the test cases of the GoogleTest reports in
# $RESULTS/TREE to passed and failed; a test process that failed without a
# report (crash, time-out) counts as one failure.
passed=0
failed=0
count_reports() {
  local tree=$1 rc=$2 xml head t f d s log name
  for xml in "$RESULTS/$tree"/*.xml; do
    [ -f "$xml" ] || continue
    head=$(grep -m1 '<testsuites ' "$xml")
    attr() { echo "$head" | sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p"; }
    t=$(attr tests); f=$(attr failures); d=$(attr disabled); s=$(attr skipped)
    passed=$((passed + ${t:-0} - ${f:-0} - ${d:-0} - ${s:-0}))
    failed=$((failed + ${f:-0}))
  done
  log="build/$tree/Testing/Temporary/LastTestsFailed.log"
  if [ "$rc" != 0 ] && [ -f "$log" ]; then
    while IFS=: read -r _ name; do
      xml="$RESULTS/$tree/$name.xml"
      if [ ! -f "$xml" ] || grep -m1 '<testsuites ' "$xml" | grep -q 'failures="0"'; then
        failed=$((failed + 1))
      fi
    done < "$log"
  fi
}

if [ -n "$only" ]; then
  tools/deps.sh test || { echo "0 passed, 1 failed"; exit 1; }
  # The program's own target when there is one (the DPI runs have none).
  target=()
  [ -f build/win/build.ninja ] && grep -q "^build $only: phony" build/win/build.ninja && target=("$only")
  build_windows "${target[@]}" || { echo "0 passed, 1 failed"; exit 1; }
  ctest --test-dir build/win -N -R "^$only\$" | grep -q '^Total Tests: 1$' ||
    { echo "no Windows test program $only; ctest --test-dir build/win -N lists them" >&2; exit 2; }
  RESULTS="$ROOT/build/results/only.$$"
  rm -rf "$RESULTS"
  mkdir -p "$RESULTS/win"
  if [ $# = 0 ]; then
    RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -R "^$only\$"
    win_rc=$?
  else
    # The test's own program and settings (WINE_TIMEOUT, WINE_DPI, ...), as
    # ctest would run it; WINE_TIMEOUT set here wins.
    json=$(ctest --test-dir build/win --show-only=json-v1 -R "^$only\$")
    program=$(echo "$json" | grep -o '"[^"]*\.exe"' | head -n 1 | tr -d '"')
    settings=()
    while read -r kv; do
      [ -n "$kv" ] && settings+=("$kv")
    done < <(echo "$json" | grep -o '"WINE_[A-Z_]*=[^"]*"' | tr -d '"' | sort -u)
    [ -n "${WINE_TIMEOUT:-}" ] && settings+=("WINE_TIMEOUT=$WINE_TIMEOUT")
    env "${settings[@]}" RESULTS_DIR="$RESULTS/win" WINE_TEST="$only" tools/wine-run.sh "$program" "$@"
    rc=$?
    # Failed, with a report of no failures: it ended on the way.
    [ $rc = 0 ] || grep -qs '<testsuites .* failures="[1-9]' "$RESULTS/win/$only.xml" ||
      failed=$((failed + 1))
    win_rc=0  # counted; ctest's list of failures is not this run's
  fi
  count_reports win $win_rc
  rm -rf "$RESULTS"
  [ $win_rc = 0 ] || [ $failed -gt 0 ] || failed=1
  echo "$passed passed, $failed failed"
  [ $failed = 0 ]
  exit
fi
if [ $long = 1 ]; then
  fuzz_runs=1000000 soak_cycles=100000 storm_seconds=600
  export FUZZ_SEED=0  # new inputs each long run
else
  fuzz_runs=100000 soak_cycles="" storm_seconds=25
fi

tools/deps.sh test || { echo "0 passed, 1 failed"; exit 1; }
t0=$SECONDS
# Our own background jobs end with us, each by its id, while it runs.
jobs_started=()
cleanup() {
  local p
  for p in "${jobs_started[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${jobs_started[@]}"; do wait "$p" 2>/dev/null; done
}
# finish_job PID: waits for it and gives its exit code.
finish_job() {
  local rc p kept=()
  wait "$1"
  rc=$?
  for p in "${jobs_started[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  jobs_started=("${kept[@]}")
  return $rc
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The Wine prefix every test's own is copied from boots while the trees build.
# The run's shared prefixes of before are no longer used.
mkdir -p build
rm -rf build/wine-test build/wine-storm build/wine-soak build/wine-e2e_dpi_*
(wine_template) > build/wine-template.log 2>&1 &
template=$!
jobs_started+=("$template")
build_native || { echo "0 passed, 1 failed"; exit 1; }
build_windows || { echo "0 passed, 1 failed"; exit 1; }
finish_job "$template" || { cat build/wine-template.log; echo "could not boot the Wine prefix" >&2; }
t_built=$SECONDS

RESULTS="$ROOT/build/results"
rm -rf "$RESULTS"
mkdir -p "$RESULTS/native" "$RESULTS/win"

# Every Windows test process, and the storm, has a screen, a Wine prefix
# and a server of its own (tools/wine-run.sh): they all run side by side,
# beside the fuzzers.
cores=$(nproc)
win_jobs=${TEST_JOBS:-$((cores < 4 ? 4 : cores))}

GTEST_OUTPUT="xml:$RESULTS/native/" ctest --test-dir build/native --output-on-failure -j4 \
  > "$RESULTS/native.log" 2>&1
native_rc=$?

tests/fuzz/run.sh "$fuzz_runs" > "$RESULTS/fuzz.log" 2>&1 &
fuzz=$!
jobs_started+=("$fuzz")
tests/storm/run.sh "$storm_seconds" > "$RESULTS/storm.log" 2>&1 &
storm=$!
jobs_started+=("$storm")
if [ -z "$soak_cycles" ]; then
  RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -j"$win_jobs" \
    > "$RESULTS/win.log" 2>&1
  win_rc=$?
else
  # The long soak outlasts the suite's time limit: it runs on its own, beside.
  TOOLBTN_SOAK_CYCLES=$soak_cycles RESULTS_DIR="$RESULTS/win" \
    WINE_TIMEOUT=$((120 + soak_cycles * 66 / 1000)) \
    tools/wine-run.sh build/win/soak_tests.exe > "$RESULTS/soak.log" 2>&1 &
  soak=$!
  jobs_started+=("$soak")
  RESULTS_DIR="$RESULTS/win" ctest --test-dir build/win --output-on-failure -j"$win_jobs" -E '^soak_tests$' \
    > "$RESULTS/win.log" 2>&1
  win_rc=$?
  finish_job "$soak" || win_rc=1
fi
t_win=$SECONDS
finish_job "$fuzz"
fuzz_rc=$?
finish_job "$storm"
storm_rc=$?
t_end=$SECONDS

echo "== native tests"
tail -n 3 "$RESULTS/native.log"
echo "== fuzzing, $fuzz_runs inputs per target"
grep -E 'runs=|stopped by' "$RESULTS/fuzz.log"
echo "== Windows tests under Wine, $win_jobs at a time"
[ -n "$soak_cycles" ] && grep '^soak: .* in ' "$RESULTS/soak.log"
tail -n 3 "$RESULTS/win.log"
echo "== random input storm, $storm_seconds s"
tail -n 8 "$RESULTS/storm.log"
echo "== times: build $((t_built - t0)) s, Windows tests $((t_win - t_built)) s, all tests $((t_end - t_built)) s"

# A failure shows in the logs; print them whole then.
[ $native_rc = 0 ] || cat "$RESULTS/native.log"
[ $fuzz_rc = 0 ] || cat "$RESULTS/fuzz.log"
[ $win_rc = 0 ] || cat "$RESULTS/win.log"
[ $storm_rc = 0 ] || cat "$RESULTS/storm.log"

echo "== dispatch benchmark (informational)"
build/native/bench/dispatch_bench --benchmark_min_time=0.05 --benchmark_repetitions=7 \
  --benchmark_filter='Hop|Indirect' --benchmark_color=false 2>/dev/null | sed -n '/^| /p' || true

for tree in native win; do
  rc_var="${tree}_rc"
  count_reports "$tree" "${!rc_var}"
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
