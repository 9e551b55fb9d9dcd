#!/usr/bin/env bash
# Installs what is needed, checks the layers, builds everything with warnings
# as errors under AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The layers hold before anything is built (docs/ARCHITECTURE.md has the table).
scripts/check-layers

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
jobs="$(nproc)"

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"

# A short fuzzing run of the parsers of what peers send (clang, libFuzzer).
scripts/fuzz.sh

ctest --preset ci -j "$jobs"
