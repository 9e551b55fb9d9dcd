#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Non-interactive
# and idempotent: when everything is there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev clang-format
  lld  # the linker the build takes first (about half the default's link time)
  qt6-base-dev qt6-multimedia-dev libssl-dev libcurl4-openssl-dev libfmt-dev liblpsolve55-dev
  libzip-dev libexpat1-dev libfreexl-dev  # the spreadsheet reader
  zlib1g-dev  # the test router's day, kept deflated
  libxlsxwriter-dev  # the spreadsheet writer
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev  # the spreadsheet and script socket's JSON
  libquickfix-dev  # only bench/quickfix_side_bench; the build skips it without
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
