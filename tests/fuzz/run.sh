#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, ASan, UBSan) in build/fuzz and runs
# every target for RUNS inputs on a scratch copy of its seed corpus, all at
# once. One line per target: name, inputs run, crashes found (0/1). Exits
# non-zero on any finding; the input that caused it stays in
# build/fuzz/findings/.
# Usage: tests/fuzz/run.sh [RUNS]     (default 100000: about 10 s on 15 cores,
#                                      build included; 1000000: about 3 1/2 min)
# FUZZ_MAX_TIME=SECONDS bounds each target's run (default from RUNS).
# FUZZ_SEED=N picks the inputs (default 1: every run tries the same ones, so
# a run finds nothing by chance that the one before passed; 0: a new choice
# each run, as the long runs do, to explore further).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC="$ROOT/tests/fuzz"
BUILD="$ROOT/build/fuzz"
RUNS=${1:-100000}
case "$RUNS" in '' | *[!0-9]*) echo "usage: $0 [RUNS]" >&2; exit 2 ;; esac
# Guard against a target that slows down, generous against the measured
# speed: the slowest, menu, averages about 5000 inputs a second over a
# million (its corpus grows to longer templates), the others 80000.
MAX_TIME=${FUZZ_MAX_TIME:-$((RUNS / 1000 + 60))}
TARGETS=(cmdline menu marks reading)

mkdir -p "$BUILD"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    >"$BUILD/configure.log" 2>&1 ||
    { cat "$BUILD/configure.log"; echo "fuzz: configure failed"; exit 1; }
fi
cmake --build "$BUILD" >"$BUILD/build.log" 2>&1 || { cat "$BUILD/build.log"; echo "fuzz: build failed"; exit 1; }

mkdir -p "$BUILD/findings" "$BUILD/logs"
pids=()
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$SRC/corpus/$t/"* "$work/"
  rm -f "$BUILD/findings/$t-"*
  args=(-runs="$RUNS" -seed="${FUZZ_SEED:-1}" -max_total_time="$MAX_TIME" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t-")
  [ -f "$SRC/$t.dict" ] && args+=(-dict="$SRC/$t.dict")
  # Longer templates find nothing new (256 nested submenus fit) and run slowly.
  [ "$t" = menu ] && args+=(-max_len=1024)
  "$BUILD/fuzz_$t" "${args[@]}" "$work" >"$BUILD/logs/$t.log" 2>&1 &
  pids+=($!)
done

found=0
for i in "${!TARGETS[@]}"; do
  t=${TARGETS[$i]}
  wait "${pids[$i]}"
  rc=$?
  log="$BUILD/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  kept=$(ls "$BUILD/findings/$t-"* 2>/dev/null | head -n 1)
  crash=0
  [ $rc = 0 ] && [ -z "$kept" ] || crash=1
  printf '%-8s runs=%-8s crashes=%d%s\n' "$t" "${runs:-0}" "$crash" "${kept:+  input: $kept}"
  if [ $crash = 1 ]; then
    found=1
    grep -m1 -B2 -A25 -E '^==[0-9]+==ERROR|property failed|runtime error|deadly signal' "$log" | head -n 40
  elif [ "${runs:-0}" -lt "$RUNS" ]; then
    echo "$t: stopped by the time limit of ${MAX_TIME}s"
  fi
done
exit $found
