#!/usr/bin/env bash
# Builds the test programs whose tests carry the ctest label "threads" under
# ThreadSanitizer (the tsan preset: g++, Debug, no AddressSanitizer) and runs
# those tests. Any report fails the run. Not part of scripts/test.sh: run it
# after changing code that runs on, or is shared with, another thread.
#   scripts/tsan.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=3
if [[ "${1:-}" == "-j" && -n "${2:-}" ]]; then
  jobs="$2"
fi
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"

cmake --preset tsan >/dev/null
# Configuring writes the names of the labelled test programs (qel_thread_tests).
list=build/tsan/qel-thread-tests.txt
if [[ ! -s "$list" ]]; then
  echo "tsan.sh: no test program carries the label threads ($list)" >&2
  exit 1
fi
mapfile -t targets < <(grep -v '^$' "$list")
cmake --build --preset tsan -j "$jobs" --target "${targets[@]}"
ctest --preset tsan -L threads -j "$jobs"
echo "tsan.sh: PASSED (${#targets[@]} test programs under ThreadSanitizer)"
