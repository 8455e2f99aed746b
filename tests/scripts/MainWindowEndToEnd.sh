#!/usr/bin/env bash
# The real program as a person uses it: kelvra-zib under Xvfb in one network namespace with a
# HOME of its own whose settings name an existing log, a fixture-side peer (sorvel-peer) in
# another, joined by a veth pair with addresses from 198.18.0.0/24. Mouse and keys come from
# ui-input. Checks the window, the listed rows, received records reaching the log, Remove on a
# selected row, Manual Entry through the wizard, closing, and the folder dialog at a start-up
# without a usable log. Screenshots are left in BUILD/screenshots.
# Needs root; works inside 'unshare -n' as well.
set -euo pipefail
build=${1:?usage: MainWindowEndToEnd.sh BUILD_FOLDER}
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"
program=$build/app/kelvra-zib
input=$build/tools/ui-input
peer=$build/tools/sorvel-peer
vectors=$src/tests/data/sorvel
shots=$build/screenshots
mkdir -p "$shots"

linked_namespaces mw$$

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# The display lives in the program's namespace, so every client reaches it there.
start_display "$a" || { echo "FAIL: no Xvfb"; exit 1; }
in_a() { nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC "$@"; }
# X clients that must answer quickly: a client stuck on a busy server fails the step instead of
# hanging the whole test run.
x_client() { timeout 20 nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC "$@"; }
play() { x_client "$input" "$@" 2>/dev/null; }
has_window() { x_client xwininfo -root -tree | grep -qF "\"$1\""; }
no_window() { ! has_window "$1"; }
ended() { ! kill -0 "$1" 2>/dev/null; }
lacks_row() { ! grep -qxF "$1" "$log"; }
shot() { x_client import -window root "$shots/$1.png" || true; }

# --- A log named by "LastFile", rows out of key order --------------------------------------------
home=$work/home
logdir=$work/log
log=$logdir/FixtureNotesLog.csv
mkdir -p "$home" "$logdir"
header="EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username"
rows=(
    "1623830400000,2021-06-16,08:00:00,0001-00000003,dimmer curve off,Gala,3,Ann"
    "1623830100000,2021-06-16,07:55:00,0001-00000001,lamp hours 1200,Gala,1,Ann"
    "1623830700000,2021-06-16,08:05:00,0001-00000004,gobo wheel noisy,Gala,4,Bob"
    "1623830200000,2021-06-16,07:56:40,0001-00000002,colour flag stuck,Gala,2,Bob"
)
printf '%s\n' "$header" "${rows[@]}" >"$log"
printf 'LastFile=%s\n' "$log" >"$home/.KelvraZib"

HOME=$home in_a "$program" >"$work/program.out" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_until 10 has_window "Kelvra Zib" || fail "the main window did not appear"
sleep 1
geometry=$(x_client xwininfo -name "Kelvra Zib")
x0=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
y0=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
size=$(sed -n 's/.*Width: *//p' <<<"$geometry")x$(sed -n 's/.*Height: *//p' <<<"$geometry")
[ "$size" = 1300x700 ] || fail "window is $size, not 1300x700"
shot main-rows

# Row i of the list, and the filter box, in screen coordinates.
row_y() { echo $((y0 + 156 + 23 * $1)); }
column_x=$((x0 + 250))

# --- Records from the peer reach the list and the log --------------------------------------------
grep -h '^= row ' "$vectors"/*.vec | cut -c7- >"$work/received"
all_received() { [ "$(grep -cxFf "$work/received" "$log")" = "$(wc -l <"$work/received")" ]; }
start=$(date +%s%N)
nsenter -t "$b" -n "$peer" --seconds 4 "$vectors" >"$work/peer.out" 2>&1 &
peer_pid=$!
pids+=("$peer_pid")
if wait_until 3 all_received; then
    echo "records appended to the log after $((($(date +%s%N) - start) / 1000000)) ms"
else
    fail "the received records were not appended within the time"
fi
wait "$peer_pid" || fail "the peer reports missing or wrong acknowledgements: $(cat "$work/peer.out")"

# --- A selected row shows in the grid; Remove rewrites the log without it ---------------------------
play move:$column_x,$(row_y 1) click sleep:400
shot main-selected
play rclick sleep:400 key:down key:return sleep:500
removed=${rows[3]}
wait_until 3 lacks_row "$removed" || fail "Remove did not rewrite the log without the row"
head -1 "$log" | grep -qxF "$header" || fail "the rewritten log has no header line"

# --- A completion in the filter box -------------------------------------------------------------
play move:$((x0 + 300)),$((y0 + 105)) click text:Mes sleep:500
shot main-filter-completion
play key:escape
for i in 1 2 3; do play key:ctrl+a key:delete; done
play sleep:600

# --- Manual Entry through the wizard with typed keys ---------------------------------------------
play move:$((x0 + 600)),$(row_y 5) key:ctrl+m
wait_until 5 has_window "Create new entry" || fail "Manual Entry showed no wizard"
sleep 0.5
play move:$((x0 + 650)),$((y0 + 350)) text:"UID: 0123-456789AB" sleep:200 key:return sleep:400 \
    text:"gobo stuck" sleep:200 key:return sleep:300
manual_row() { grep -qE '^[0-9]+000,[0-9-]+,[0-9:]+,0123-456789AB,gobo stuck,,,' "$log"; }
wait_until 3 manual_row || fail "the manual entry was not appended to the log"

# --- Closing: every entry in the log, "LastFile" in the settings -----------------------------------
play move:$((x0 + 600)),$(row_y 5) key:ctrl+q
wait_until 10 ended "$program_pid" || fail "Exit did not end the program"
grep -qxF "LastFile=$log" "$home/.KelvraZib" || fail "the settings do not name the log"
for row in "${rows[@]:0:3}"; do
    grep -qxF "$row" "$log" || fail "row lost on closing: $row"
done
all_received || fail "received rows lost on closing"
manual_row || fail "manual row lost on closing"
[ "$(grep -c . "$log")" = $((1 + 3 + $(wc -l <"$work/received") + 1)) ] ||
    fail "the log holds $(grep -c . "$log") lines: $(cat "$log")"

# --- No usable "LastFile": the folder dialog -------------------------------------------------------
home2=$work/home2
mkdir -p "$home2"
printf 'LastFile=%s\n' "$work/gone/FixtureNotesLog.csv" >"$home2/.KelvraZib"
HOME=$home2 in_a "$program" >"$work/program2.out" 2>&1 &
program_pid=$!
pids+=("$program_pid")
folder_title="Select the location for the Fixture Note Log file"
if wait_until 30 has_window "$folder_title"; then
    sleep 1
    shot folder-dialog
    play move:710,410 sleep:300 move:700,400 sleep:300 key:escape sleep:500
    wait_until 5 no_window "$folder_title" ||
        fail "Escape did not close the folder dialog"
    # Without a window manager only a click gives the window the keyboard.
    play move:$((x0 + 600)),$((y0 + 600)) click sleep:300 key:ctrl+q
    wait_until 10 ended "$program_pid" || fail "Exit did not end the second program"
else
    fail "start-up without a usable log showed no folder dialog"
fi

[ "$failed" = 0 ] && echo "main window end to end: all checks passed; screenshots in $shots"
exit "$failed"
