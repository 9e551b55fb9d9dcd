#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them (all, or those named), each
# pinned to one core, with repetitions; Google Benchmark prints the mean,
# median, spread and variation of each case. BENCH_CORE picks the core (default
# the last one), BENCH_REPETITIONS the number of runs (default 5). Further
# Google Benchmark flags may follow "--": scripts/bench.sh order_dialect_bench
# -- --benchmark_filter=Parse
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
if [ ${#names[@]} -eq 0 ]; then
  for b in build/release/bench/*_bench; do names+=("$(basename "$b")"); done
fi

core="${BENCH_CORE:-$(( $(nproc) - 1 ))}"
for name in "${names[@]}"; do
  echo "== $name (core $core)"
  taskset -c "$core" "build/release/bench/$name" \
    --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true "$@"
done
