#!/usr/bin/env bash
# Builds everything and runs every test inside a private network namespace
# (loopback only), so no test can send a packet to a real network. The model and its tests are
# built a second time with AddressSanitizer and UndefinedBehaviorSanitizer (./build-asan), and
# run again there: a finding fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_SANITIZE=ON \
  -DQB_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)" --target model_tests
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/harness/lsan.supp
cd "$root/build"
exec unshare -n sh -c 'ip link set lo up && ctest --output-on-failure -j "$(nproc)" --timeout 900 &&
  ctest --test-dir ../build-asan --output-on-failure -j "$(nproc)" --timeout 900 -R "^model[._]"'
