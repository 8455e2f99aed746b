#!/usr/bin/env bash
# Builds everything and runs every test inside a private network namespace
# (loopback only), so no test can send a packet to a real network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
cd "$root/build"
exec unshare -n sh -c 'ip link set lo up && ctest --output-on-failure -j "$(nproc)" --timeout 900'
