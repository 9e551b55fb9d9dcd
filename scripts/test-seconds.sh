#!/usr/bin/env bash
# Writes tests/test-seconds.txt, the seconds each ctest entry took, from the
# record ctest keeps of its runs in a build tree (default build/ci; run the
# whole suite there first as CI does: ctest --preset ci -j <twice the jobs>,
# on a machine of two cores like CI's). The table gives each test its COST,
# so that the longest start first (qel_test_seconds in cmake/QelTargets.cmake).
# Usage: scripts/test-seconds.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
data="${1:-build/ci}/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$data" ]; then
  echo "test-seconds: no record of a test run in $data" >&2
  exit 2
fi
{
  echo "# The seconds each ctest entry took in a ci run on two cores (QEL_JOBS=2)"
  echo "# (scripts/test-seconds.sh writes this table; cmake/QelTargets.cmake reads it)."
  awk '/^---/ { exit } NF == 3 { printf "%s %.1f\n", $1, $3 }' "$data" | sort -k2,2nr -k1,1
} >tests/test-seconds.txt
echo "test-seconds: $(grep -vc '^#' tests/test-seconds.txt) tests in tests/test-seconds.txt"
