#!/usr/bin/env bash
# Runs every benchmark of a build for one short iteration, so that none of
# them stops compiling or starts ending in a wrong state unnoticed. The
# figures mean nothing here (scripts/bench.sh measures). Fails when a program
# exits with an error or a benchmark reports one (a day that ended wrong).
# Usage: scripts/bench-smoke.sh [build folder, default build/bench]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/bench}/bench"
shopt -s nullglob
programs=("$dir"/*_bench)
if [ ${#programs[@]} -eq 0 ]; then
  echo "bench-smoke: no benchmark programs in $dir" >&2
  exit 2
fi
# Each program runs in a scratch folder: the files a benchmark writes where
# it runs (settings, keys, rate tables, logs) never land in the checkout.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=()
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  # A minimum time far below one iteration's: each case runs once.
  program="$(realpath "$program")"
  if ! output="$(cd "$scratch" && "$program" --benchmark_min_time=0.000001 2>&1)" || grep -q "ERROR OCCURRED" <<<"$output"; then
    echo "$output"
    echo "bench-smoke: $name FAILED"
    failed+=("$name")
  else
    echo "bench-smoke: $name ran"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench-smoke: ${#failed[@]} benchmark program(s) failed: ${failed[*]}"
  exit 1
fi
echo "bench-smoke: every benchmark program ran once"
