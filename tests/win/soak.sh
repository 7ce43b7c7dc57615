#!/usr/bin/env bash
# The bench soak (soak_tests) with as many rounds as asked, outside ctest,
# whose time limit fits only the default rounds:
#
#   tests/win/soak.sh [CYCLES]      (default 100000; about 22 ms a round here)
#
# On an Xvfb, in a Wine prefix and with a Wine server of its own (or on the
# display in SOAK_DISPLAY). Prints the soak's figures and a last line
# "soak: passed" or "soak: failed"; the exit code says the same.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
CYCLES=${1:-100000}
. tools/wine-env.sh
. tools/build.sh

build_windows soak_tests > /dev/null || { echo "soak: build failed"; exit 1; }
# tools/wine-run.sh gives it a screen, a Wine prefix and a server of its own.
[ -n "${SOAK_DISPLAY:-}" ] && export WINE_DISPLAY=$SOAK_DISPLAY

results=$(mktemp -d "$ROOT/build/soak.XXXXXX")
# Three times what a round takes here, for a slower machine.
limit=$((120 + CYCLES * 66 / 1000))
TOOLBTN_SOAK_CYCLES=$CYCLES RESULTS_DIR="$results" WINE_TIMEOUT=$limit \
  tools/wine-run.sh build/win/soak_tests.exe > "$results/log" 2>&1
grep '^soak:' "$results/log"
grep -A3 'Failure' "$results/log"
head=$(grep -m1 '<testsuites' "$results/soak_tests.xml" 2>/dev/null)
rm -rf "$results"
if echo "$head" | grep -q 'tests="1" failures="0"'; then
  echo "soak: passed"
  exit 0
fi
echo "soak: failed"
exit 1
