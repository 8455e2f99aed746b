#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Kelvra Zib need.
# Idempotent: does nothing when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev
  xvfb xauth x11-utils imagemagick
  clang libclang-rt-14-dev
  iproute2 util-linux procps
  locales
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

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
