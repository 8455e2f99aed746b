#!/usr/bin/env bash
# Figures of the real program with a large log: resident memory once ROWS entries are listed,
# then a peer in a second network namespace sending RATE records per second for SECONDS while
# they are shown. Reports the memory, the peer's acknowledgement tally and whether every record
# reached the log, and leaves a screenshot taken 300 ms after a row was clicked during the flood.
# usage: measure-main-window.sh BUILD_FOLDER [ROWS] [RATE] [SECONDS]   (as root)
set -euo pipefail
build=${1:?usage: measure-main-window.sh BUILD_FOLDER [ROWS] [RATE] [SECONDS]}
rows=${2:-100000}
rate=${3:-5000}
seconds=${4:-5}
src=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/scripts/lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"

NETNS_SECONDS=600
linked_namespaces mm$$
start_display "$a" || { echo "no Xvfb" >&2; exit 1; }

mkdir -p "$work/home"
log=$work/FixtureNotesLog.csv
{
    echo "EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username"
    for ((i = rows; i > 0; --i)); do
        printf '%d000,2020-09-13,12:26:40,0001-%08X,lamp %d checked,Gala,%d,Ann\n' $((1600000000 + i)) "$i" "$i" $((i % 512))
    done
} >"$log"
echo "LastFile=$log" >"$work/home/.KelvraZib"

start=$(date +%s%N)
nsenter -t "$a" -n env DISPLAY="$DISPLAY" HOME="$work/home" TZ=UTC "$build/app/kelvra-zib" >/dev/null 2>&1 &
program=$!
pids+=("$program")
until nsenter -t "$a" -n env DISPLAY="$DISPLAY" xwininfo -name "Kelvra Zib" 2>/dev/null | grep -q "Map State: IsViewable"; do
    sleep 0.02
done
echo "window shown after $((($(date +%s%N) - start) / 1000000)) ms (from exec, $rows rows)"
sleep 3
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$program/status")
echo "resident memory with $rows entries: $((rss_kb / 1024)) MB, $((rss_kb * 1024 / rows)) bytes per entry"

lines_before=$(wc -l <"$log")
nsenter -t "$b" -n "$build/tools/sorvel-flood" 198.18.0.1 "$rate" "$seconds" &
flood=$!
sleep $((seconds / 2))
# Responsiveness: a click on a row during the flood must show that entry in the grid at once.
geometry=$(nsenter -t "$a" -n env DISPLAY="$DISPLAY" xwininfo -name "Kelvra Zib")
x0=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y0=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" move:$((x0 + 250)),$((y0 + 225)) click sleep:300 2>/dev/null
nsenter -t "$a" -n env DISPLAY="$DISPLAY" import -window root "$build/flood.png"
status=0
wait "$flood" || status=$?
sleep 2
appended=$(($(wc -l <"$log") - lines_before))
echo "records appended to the log: $appended of $((rate * seconds))"
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$program/status")
echo "resident memory after the flood: $((rss_kb / 1024)) MB; screenshot: $build/flood.png"
exit "$status"
