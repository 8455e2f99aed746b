#!/usr/bin/env bash
# Builds everything and starts Kelvra Zib.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
if [ -x "$root/build/app/kelvra-zib" ]; then
  exec "$root/build/app/kelvra-zib" "$@"
fi
echo "The main window is not built yet; the libraries and tests are built in ./build."
