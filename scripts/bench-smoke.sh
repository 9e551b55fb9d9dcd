#!/usr/bin/env bash
# Runs every benchmark of a build for one short iteration, so that none of
# them stops compiling or starts ending in a wrong state unnoticed. The
# figures mean nothing here (scripts/bench.sh measures). Fails when a program
# exits with an error or a benchmark reports one (a day that ended wrong).
# The programs run QEL_JOBS at once (default: the cores there are).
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
jobs="${QEL_JOBS:-$(nproc)}"
# A case registered with an iteration count, a minimum time or repetitions of
# its own keeps them over the minimum time below: the build's
# libbenchmark_once.so (cmake/BenchmarkOnce.cpp), preloaded into every
# program, sets them aside, so those cases run once too (the whole-day cases
# ran three times: 152 CPU-seconds for every program, 93 with it).
once="$dir/libbenchmark_once.so"
if [ ! -e "$once" ]; then
  echo "bench-smoke: $once is missing (build the benchmarks target)" >&2
  exit 2
fi
once="$(realpath "$once")"
export once
# Each program runs in a scratch folder of its own: the files a benchmark
# writes where it runs (settings, keys, rate tables, logs) never land in the
# checkout, nor meet another program's.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One program; its output goes to <scratch>/<name>.out, and a failure leaves
# <scratch>/<name>.failed.
run_one() {
  local program="$1" scratch="$2" name output
  name="$(basename "$program")"
  mkdir -p "$scratch/$name/run"
  chmod 700 "$scratch/$name/run"
  # A minimum time far below one iteration's: each case runs once. The
  # station's local sockets go to the program's own runtime folder, and what
  # a benchmark keeps in the temporary folder (a day's message store) to its
  # own, so that two runs at once never share one.
  if ! output="$(cd "$scratch/$name" && LD_PRELOAD="$once" XDG_RUNTIME_DIR="$scratch/$name/run" TMPDIR="$scratch/$name" \
    "$program" --benchmark_min_time=0.000001 2>&1)" ||
    grep -q "ERROR OCCURRED" <<<"$output"; then
    printf '%s\n' "$output" >"$scratch/$name.out"
    touch "$scratch/$name.failed"
    echo "bench-smoke: $name FAILED"
  else
    echo "bench-smoke: $name ran"
  fi
}
export -f run_one
# The longest programs start first (slowest first, as measured one by one),
# so that none of them is left running alone at the end; the rest follow in
# name order.
longest=(time_and_sales_engine_bench blotter_registry_bench document_day_bench trading_day_bench debug_file_bench
  order_collection_bench blotter_view_bench vwap_engine_bench execution_export_bench)
ordered=()
for name in "${longest[@]}"; do
  if [ -x "$dir/$name" ]; then ordered+=("$dir/$name"); fi
done
for program in "${programs[@]}"; do
  case " ${longest[*]} " in *" $(basename "$program") "*) ;; *) ordered+=("$program") ;; esac
done
for program in "${ordered[@]}"; do realpath "$program"; done |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$scratch"

failed=()
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  if [ -e "$scratch/$name.failed" ]; then
    cat "$scratch/$name.out"
    echo "bench-smoke: $name FAILED (its output above)"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench-smoke: ${#failed[@]} benchmark program(s) failed: ${failed[*]}"
  exit 1
fi
echo "bench-smoke: every benchmark program ran once"
