#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a short time on its seed
# corpus (fuzz/corpus/<name>/), FUZZ_JOBS at once (default QEL_JOBS, else 2,
# the cores of a CI machine; never more than the cores there are). The
# targets come from the ci tree (FUZZ_PRESET, default ci), where only the
# targets themselves carry the fuzzer's coverage: enough to run every seed
# and a brief random search. For a real search, FUZZ_PRESET=fuzzing builds
# a tree whose libraries carry the coverage too (build/fuzzing). Fails on any crash, hang or sanitizer report; the input
# that caused it is kept in build/fuzz/artifacts/<name>/ and its log in
# build/fuzz/<name>.log. Run one again with build/<preset>/fuzz/<name> <input>.
#
# Time: FUZZ_SECONDS per target when set; otherwise the run takes about
# FUZZ_TOTAL_SECONDS (default 30, what the test command spends) whatever the
# number of targets, and each target gets its share (its seeds always run
# whole first); when the share is under a second, each target runs its seeds
# and FUZZ_RUNS random inputs (default 300), for at most a second.
#   scripts/fuzz.sh [name ...]      only the named targets
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

preset="${FUZZ_PRESET:-ci}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${QEL_JOBS:-$(nproc)}" --target fuzzers
mkdir -p build/fuzz

jobs="${FUZZ_JOBS:-${QEL_JOBS:-2}}"
if [ "$jobs" -gt "$(nproc)" ]; then jobs="$(nproc)"; fi
if [ "$jobs" -gt "${#targets[@]}" ]; then jobs=${#targets[@]}; fi
if [ -n "${FUZZ_SECONDS:-}" ]; then
  seconds="$FUZZ_SECONDS"
else
  rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
  seconds=$(( ${FUZZ_TOTAL_SECONDS:-30} / rounds ))
  if [ "$seconds" -lt 1 ]; then
    # A share under a second: each target runs its seeds and then
    # FUZZ_RUNS random inputs (default 300), at most a second.
    seconds=1
    runs="${FUZZ_RUNS:-300}"
  fi
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target; its result goes to build/fuzz/<name>.result.
run_one() {
  local name="$1" work artifacts log
  work="$(mktemp -d)"
  # Absolute paths: a target may change its working folder (to keep the
  # settings it writes out of the tree) before libFuzzer reads its seeds.
  artifacts="$PWD/build/fuzz/artifacts/$name/"
  log="build/fuzz/$name.log"
  mkdir -p "$artifacts"
  local seeds=() limits=(-max_total_time="$seconds")
  if [ -d "fuzz/corpus/$name" ]; then seeds=("$PWD/fuzz/corpus/$name"); fi
  if [ -n "${runs:-}" ]; then
    # libFuzzer counts the seeds' runs (and one empty input) among its runs.
    local count=0
    if [ -d "fuzz/corpus/$name" ]; then count=$(find "fuzz/corpus/$name" -type f | wc -l); fi
    limits+=(-runs=$((count + 1 + runs)))
    # Newly covered functions go unnamed: libFuzzer names them by starting
    # the symbolizer on the whole program, about 0.8 CPU-seconds a target,
    # four times such a run's own work. A crash's report is still symbolized.
    limits+=(-print_funcs=0)
  fi
  if "build/$preset/fuzz/$name" "${limits[@]}" -timeout=25 -artifact_prefix="$artifacts" \
      "$work" "${seeds[@]}" > "$log" 2>&1; then
    echo "ok" > "build/fuzz/$name.result"
  else
    echo "failed" > "build/fuzz/$name.result"
  fi
  rm -rf "$work"
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each${runs:+ (seeds and $runs runs at most)}, $jobs at a time"
running=0
for name in "${targets[@]}"; do
  rm -f "build/fuzz/$name.result"
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for name in "${targets[@]}"; do
  if [ "$(cat "build/fuzz/$name.result" 2>/dev/null)" = "ok" ]; then
    echo "== $name: $(grep -E '^Done [0-9]+ runs' "build/fuzz/$name.log" || echo done)"
  else
    tail -n 60 "build/fuzz/$name.log"
    echo "== $name: FAILED (input kept in build/fuzz/artifacts/$name/, log in build/fuzz/$name.log)"
    status=1
  fi
done
exit "$status"
