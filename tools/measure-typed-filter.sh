#!/usr/bin/env bash
# How long a person waits for a typed filter in the real program. The program is started on a
# crew-shaped log (tools/CrewLog.h) of 200 entries, for the part that is the typing pause and
# the drawing, then on one of ROWS entries. The filter field is clicked and each filter of
# FILTERS is typed with real keys, REPEAT times; printed is the time from the last key until
# the list has been drawn (its area changed and then stayed still for 300 ms), and the same
# for emptying the field again, which brings every row back. The apply waits for 300 ms of
# quiet typing, so that pause is part of every figure.
# usage: measure-typed-filter.sh BUILD_FOLDER [ROWS] [REPEAT]   (as root: a network namespace)
set -euo pipefail
build=${1:?usage: measure-typed-filter.sh BUILD_FOLDER [ROWS] [REPEAT]}
rows=${2:-100000}
repeat=${3:-5}
filters=${FILTERS:-"Fan lamp UID=02B0 Gala"}
src=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/scripts/lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"

NETNS_SECONDS=${LIMIT:-1800}
work=$(mktemp -d)
a=$(new_namespace)
netns_holders+=("$a")
start_display "$a" || { echo "no Xvfb" >&2; exit 1; }
input() { timeout 60 nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" "$@"; }

program=
# start_program LOG: the program on that log with a HOME of its own, until its window shows.
start_program() {
    mkdir -p "$work/home"
    echo "LastFile=$1" >"$work/home/.KelvraZib"
    nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC HOME="$work/home" "$build/app/kelvra-zib" >/dev/null 2>&1 &
    program=$!
    pids+=("$program")
    shown() { timeout 10 nsenter -t "$a" -n xwininfo -display "$DISPLAY" -name "Kelvra Zib" 2>/dev/null | grep -q "IsViewable"; }
    wait_until 120 shown || { echo "the window did not show" >&2; exit 1; }
    sleep 3
    local geometry
    geometry=$(timeout 10 nsenter -t "$a" -n xwininfo -display "$DISPLAY" -name "Kelvra Zib")
    x0=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
    y0=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
}
stop_program() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
}

# median of the arguments
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure LABEL: types every filter REPEAT times into the running program and prints medians.
measure() {
    # The filter field sits above the list (the toolbar takes the window's top); the list's rows
    # below it, left of the property grid.
    local field="move:$((x0 + 200)),$((y0 + 105))" list="$((x0 + 10)),$((y0 + 150)),900,500"
    input "$field" click sleep:300 >/dev/null
    local filter typed cleared t c
    for filter in $filters; do
        typed=()
        cleared=()
        for ((i = 0; i < repeat; ++i)); do
            t=$(input watch:"$list" text:"$filter" settled:300)
            c=$(input watch:"$list" key:ctrl+a key:backspace settled:300)
            typed+=("$t")
            cleared+=("$c")
        done
        echo "$1, \"$filter\": drawn $(median "${typed[@]}") ms after the last key" \
            "(runs: ${typed[*]}); emptied: $(median "${cleared[@]}") ms (runs: ${cleared[*]})"
    done
}

"$build/tools/crew-log" 200 "$work/small.csv"
"$build/tools/crew-log" "$rows" "$work/FixtureNotesLog.csv"

# Some notes span lines: the logs are named by their entries, not by their lines.
for log in "small.csv 200" "FixtureNotesLog.csv $rows"; do
    read -r log count <<<"$log"
    start_program "$work/$log"
    [ "${SHOT:-}" ] && nsenter -t "$a" -n import -display "$DISPLAY" -window root "$SHOT-$log.png"
    measure "$count entries"
    stop_program
done
