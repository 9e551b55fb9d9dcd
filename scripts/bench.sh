#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them (all, or those named), each
# pinned to one core, with repetitions; Google Benchmark prints the mean,
# median, spread and variation of each case. BENCH_CORE picks the core (default
# the last one), BENCH_REPETITIONS the number of runs (default 5), BENCH_JOBS
# the build's jobs (default every core). Only the programs asked for are
# built. Further Google Benchmark flags may
# follow "--": scripts/bench.sh order_dialect_bench -- --benchmark_filter=Parse
#
# scripts/bench.sh --instructions [PATH...] runs the benchmark of each budget
# below (or of those whose path starts with one of the words given) under
# callgrind, collecting only inside the measured function, and prints the
# instructions an operation beside the budget. Wall times on a shared machine
# move by 2x; these counts do not, so rounds compare them. The callgrind files
# stay in build/release/callgrind/ for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."

instructions=0
if [ "${1:-}" = "--instructions" ]; then
  instructions=1
  shift
fi

scripts/install-deps.sh
cmake --preset release >/dev/null
# Builds the release tree, or only the targets given.
build_release() {
  cmake --build --preset release -j "${BENCH_JOBS:-$(nproc)}" ${1:+--target "$@"}
}

core="${BENCH_CORE:-$(( $(nproc) - 1 ))}"

# path | program | case (a filter) | measured function (callgrind's
# --toggle-collect: it must not call itself) | operations a call | budget,
# instructions an operation ("-": the budget is a time or a ratio, see
# bench/README.md)
budgets=(
  "document-day|document_day_bench|BM_DocumentDay|qel::FeedRouterMessage(*|1|12000"
  "fan-out|order_fanout_bench|BM_OrderUpdatesThroughTheFanOut/kinds:0$|qel::OrderUpdateFanOut::NotifyOrderUpdate(*|1|750"
  "fan-out-groups|order_fanout_bench|BM_OrderUpdatesThroughTheFanOut/kinds:1$|qel::OrderUpdateFanOut::NotifyOrderUpdate(*|1|-"
  "blotter-filing|blotter_registry_bench|FileTheDay|*Blotter::FileAndLayOutDay(*|1|450000000"
  "customer-pl|customer_pl_rebuild_bench|BM_CustomerPLRebuild2000Items|qel::CCustomerPL2::RebuildPositions(*|1|40000000"
  "dialect-parse|order_dialect_bench|BM_ParseReport/raw:1$|dov::CDovFix::Parse(*|1|2600"
  "order-entry|order_entry_bench|BM_OrderBarEnterToACountingLink/scripted:0$|qel::COrderBar::SendOrder(*|1|-"
  "implied-volatility|option_pricing_bench|BM_ImpliedVolatility|qel::COptionAnalytics::ImpliedVolatility(*|1|-"
  "option-chain|option_chain_bench|BM_OptionChainTickRebuildAndPage|qel::OptionChainModel::Rebuild(*|1|-"
)

# The budgets a command line asks for (every one without words).
wanted_budget() {
  [ $# -gt 1 ] || return 0
  local path=$1 w
  shift
  for w in "$@"; do [[ "$path" == "$w"* ]] && return 0; done
  return 1
}

if [ $instructions -eq 1 ]; then
  # Only the programs of the budgets asked for are built.
  programs=()
  for line in "${budgets[@]}"; do
    IFS='|' read -r path program _ <<<"$line"
    if wanted_budget "$path" "$@" && [[ " ${programs[*]:-} " != *" $program "* ]]; then
      programs+=("$program")
    fi
  done
  if [ ${#programs[@]} -gt 0 ]; then
    build_release "${programs[@]}"
  fi
  out=build/release/callgrind
  mkdir -p "$out"
  printf '%-20s %16s %12s %14s\n' path instructions/op calls budget
  for line in "${budgets[@]}"; do
    IFS='|' read -r path program filter function per budget <<<"$line"
    wanted_budget "$path" "$@" || continue
    if [ ! -x "build/release/bench/$program" ]; then
      printf '%-20s %16s\n' "$path" "(not built)"
      continue
    fi
    file="$out/$path.out"
    taskset -c "$core" valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect="$function" \
      "build/release/bench/$program" --benchmark_filter="$filter" --benchmark_min_time=0.5 >"$out/$path.log" 2>&1 ||
      { printf '%-20s %16s (see %s)\n' "$path" "(failed)" "$out/$path.log"; continue; }
    # The collected total over the calls of the measured function: the calls
    # are the call arcs into it that callgrind recorded. Half a second of
    # benchmark time under callgrind gives the short cases thousands of
    # calls, so the first call's lazy binding does not count.
    python3 - "$file" "$function" "$per" "$budget" "$path" <<'EOF'
import fnmatch, re, sys
path_, pattern, per, budget, name = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
names, total, calls, cfn = {}, 0, 0, None
def name_of(text):
    m = re.match(r'\((\d+)\)(?: (.*))?', text)
    if not m:
        return text
    if m.group(2) is not None:
        names[m.group(1)] = m.group(2)
    return names.get(m.group(1), '')
for line in open(path_, errors='replace'):
    if line.startswith('cfn='):
        cfn = name_of(line[4:].strip())
    elif line.startswith('calls=') and cfn is not None:
        if fnmatch.fnmatchcase(cfn, pattern):
            calls += int(line[6:].split()[0])
        cfn = None
    elif line.startswith(('summary:', 'totals:')):
        total = max(total, int(line.split()[1]))
    elif line.startswith('fn='):
        name_of(line[3:].strip())
if calls == 0:
    print(f'{name:<20} {"(no calls)":>16}')
    sys.exit(0)
each = total / (calls * per)
print(f'{name:<20} {each:16,.0f} {calls:12,} {budget:>14}')
EOF
  done
  exit 0
fi

names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
if [ ${#names[@]} -eq 0 ]; then
  build_release
  for b in build/release/bench/*_bench; do names+=("$(basename "$b")"); done
else
  build_release "${names[@]}"
fi

for name in "${names[@]}"; do
  echo "== $name (core $core)"
  taskset -c "$core" "build/release/bench/$name" \
    --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true "$@"
done
