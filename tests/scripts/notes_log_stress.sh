#!/usr/bin/env bash
# Four copies of the notes log keep entries in one log and remove selections of what they list
# while copies are killed with SIGKILL and stopped with SIGSTOP at random moments: afterwards
# every row stands as often as the copies' journals say, nothing lost, doubled, changed or
# brought back. First on one host, where a stopped holder keeps its lock however long; then on
# two hosts, where another host takes the lock of a stopped copy over and the stopped copy must
# notice before it writes; last with every kill aimed at the lock's holder, so that the others
# race to take its lock over while stops catch them in the midst.
set -euo pipefail
build=$1
dir=""
trap 'rm -rf "$dir"' EXIT
for hosts in "--hosts 1 --stop-ms 1500" "--hosts 2 --stop-ms 800 --abandon-ms 200" \
    "--hosts 1 --stop-ms 300 --kills 12 --kill-holders 1 --stops 12"; do
    dir=$(mktemp -d)
    # shellcheck disable=SC2086
    "$build/tools/notes-log-stress" stress --processes 4 --entries 800 --tick-ms 2 --kills 4 --stops 10 \
        $hosts --dir "$dir" | grep -v '^Took over'
    rm -rf "$dir"
done
