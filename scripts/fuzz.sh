#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short time on
# its seed corpus (fuzz/corpus/<name>/). Fails on any crash or sanitizer
# report. FUZZ_SECONDS overrides the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for src in fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  work="$(mktemp -d)"
  artifacts="build/fuzz/artifacts/$name/"
  mkdir -p "$artifacts"
  seeds=()
  if [ -d "fuzz/corpus/$name" ]; then seeds=("fuzz/corpus/$name"); fi
  echo "== $name (${seconds}s)"
  if ! "build/fuzz/fuzz/$name" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
      "$work" "${seeds[@]}" > "build/fuzz/$name.log" 2>&1; then
    tail -n 60 "build/fuzz/$name.log"
    echo "$name: failed (inputs in $artifacts)"
    status=1
  else
    tail -n 2 "build/fuzz/$name.log"
  fi
  rm -rf "$work"
done
exit "$status"
