#!/usr/bin/env bash
# Installs what is needed, checks the layers, copies and the format, builds
# everything with warnings as errors under AddressSanitizer and UBSan, fuzzes
# the parsers of outside input briefly, runs every test, and builds the
# benchmarks and runs each once. The last line says whether everything
# passed, and if not, which step failed. The tests and the fuzz targets share
# one build (clang); the benchmarks are built with g++, so both compilers'
# warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

step="installing the dependencies"
trap 'echo "test.sh: FAILED while $step (see above)"' ERR
# Each step's start is stamped with the seconds since the start, so a slow
# CI run shows which step took the time.
started=$SECONDS
begin() {
  step="$1"
  echo "test.sh: [$((SECONDS - started))s] $step"
}

scripts/install-deps.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
# QEL_JOBS limits the compilers and the tests run at once (default: the
# cores there are).
jobs="${QEL_JOBS:-$(nproc)}"
export QEL_JOBS="$jobs"

# The benchmarks' g++ build runs beside everything that follows, the checks
# too, at the lowest priority: it takes the cores while the checks run on
# one of them, while the ci build links one program at a time and while the
# tests wait on sockets and timers, and gives them up whenever anything else
# can run. Its output waits in a file until its step.
begin "starting the benchmark build (bench preset, g++, beside the rest)"
mkdir -p build
bench_log=build/bench-build.log
nice -n 19 bash -c 'cmake --preset bench >/dev/null && cmake --build --preset bench -j "$1"' _ "$jobs" >"$bench_log" 2>&1 &
bench_pid=$!
trap 'kill "$bench_pid" 2>/dev/null || true' EXIT

# The layers hold before the ci build starts (each folder's LAYERS file says what it may include).
begin "checking the layers"
scripts/check-layers

# No run of lines stands twice in production code (fewer lines count where
# the code has a common part to share).
begin "checking for copies"
scripts/check-duplication

# Settings are read through the modules' settings rows; the windows keep
# their own placement and layout keys.
begin "checking the settings reads"
scripts/check-settings

# No host or view interface grows past 15 functions to implement unless its
# header says why.
begin "checking the interfaces' width"
scripts/check-interfaces

# Every source is as .clang-format writes it.
begin "checking the format"
scripts/check-format

begin "building (ci preset)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

# A short fuzzing run of the parsers of what peers send (clang, libFuzzer).
begin "fuzzing"
scripts/fuzz.sh

# Each test program is one process (a long one a few shards); many of them
# wait on sockets and timers as much as they compute, so twice as many run
# as there are jobs.
begin "running the tests (the failing ones are listed above)"
ctest --preset ci -j "$((jobs * 2))"

# The benchmarks, built once with g++ (not under the sanitizers), each run
# for one iteration: they keep compiling and keep reaching their end state.
begin "building the benchmarks (bench preset: waiting for the build started above)"
if ! wait "$bench_pid"; then
  cat "$bench_log"
  false
fi
tail -n 1 "$bench_log"
begin "running each benchmark once"
scripts/bench-smoke.sh build/bench
echo "test.sh: [$((SECONDS - started))s] done"
echo "test.sh: PASSED (checks, build, fuzzing, every test and every benchmark once)"
