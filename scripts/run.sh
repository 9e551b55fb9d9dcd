#!/usr/bin/env bash
# Builds the station and runs it against the local test peers. Until the
# station's windows exist it starts the program's foundation and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target qel
mkdir -p run
cd run
exec ../build/release/app/qel "$@"
