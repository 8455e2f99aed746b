#!/usr/bin/env bash
# Figures of the real program, each start in a process of its own, with a peer (sorvel-flood) in
# a second network namespace:
#  - memory per entry: (resident with ROWS entries listed - resident with an empty log) / ROWS;
#  - bursts: 1,000 records at once after a poll, three rounds, each acknowledged within a tick;
#  - a stream of RATE records per second for SECONDS while ROWS rows are shown: datagrams the
#    kernel dropped, records lost, rows written twice, and a screenshot taken 300 ms after a row
#    was clicked during the stream;
#  - a log of one 50 MB line, in every awkward shape (LONG_SHAPES): how long until the window shows,
#    its peak memory then and once the grid shows the clicked row, and how long until it answers
#    the click and Ctrl+Q;
#  - Remove of one row of a log of REMOVE_ROWS rows (default 500,000; 0 leaves it out) while
#    1,000 records per second come in: the slowest acknowledgement (a tick is 1,000 ms);
#  - opening a crew's log of each of OPEN_ROWS rows (default 100,000 and 1,000,000): the CPU time
#    from exec until the rows are shown and the program is idle, beside a Python csv read of the
#    same file that keeps every row.
# SECTIONS (default "rows long remove open") picks the parts: rows (memory, bursts, stream), long,
# remove, open.
# Every wait has a deadline, and the whole run ends after LIMIT seconds (default 900).
# usage: measure-main-window.sh BUILD_FOLDER [ROWS] [RATE] [SECONDS]   (as root)
set -euo pipefail
limit=${LIMIT:-900}
if [ -z "${MEASURE_LIMITED:-}" ]; then
    MEASURE_LIMITED=1 exec timeout "$limit" bash "$0" "$@"
fi
build=${1:?usage: measure-main-window.sh BUILD_FOLDER [ROWS] [RATE] [SECONDS]}
rows=${2:-100000}
rate=${3:-5000}
seconds=${4:-10}
src=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/scripts/lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"

NETNS_SECONDS=$limit
linked_namespaces mm$$
start_display "$a" || { echo "no Xvfb" >&2; exit 1; }
in_a() { nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC "$@"; }
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
resident_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
udp_drops() {
    nsenter -t "$a" -n awk '/^Udp:/ { if (!n++) for (i = 1; i <= NF; ++i) col[$i] = i; else print $col["RcvbufErrors"] }' /proc/net/snmp
}
sections=" ${SECTIONS:-rows long remove open} "
wants() { [[ $sections == *" $1 "* ]]; }
header="EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username"

program=
# start_program LOG: the program on that log, with a HOME of its own; waits until it shows.
start_program() {
    mkdir -p "$work/home"
    echo "LastFile=$1" >"$work/home/.KelvraZib"
    started=$(date +%s%N)
    nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC HOME="$work/home" "$build/app/kelvra-zib" >/dev/null 2>&1 &
    program=$!
    pids+=("$program")
    shown() { in_a xwininfo -name "Kelvra Zib" 2>/dev/null | grep -q "Map State: IsViewable"; }
    wait_until 120 shown || { echo "the window did not show within 120 s" >&2; exit 1; }
    shown_ms=$(ms_since "$started")
}
# window_origin: x0 and y0 of the program's window on the screen.
window_origin() {
    local geometry
    geometry=$(in_a xwininfo -name "Kelvra Zib")
    x0=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
    y0=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
}
# cpu_ms PID: the CPU time (user and system) the process has used.
cpu_ms() { awk -v tick="$(getconf CLK_TCK)" '{print int(($14 + $15) * 1000 / tick)}' "/proc/$1/stat"; }
# settled: the program used at most 20 ms of CPU time over the last second.
settled() {
    local before
    before=$(cpu_ms "$program")
    sleep 1
    [ $(($(cpu_ms "$program") - before)) -le 20 ]
}
stop_program() {
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
}

# make_log ROWS FILE: a log of that many rows, shaped like a crew's (tools/CrewLog.h).
make_log() {
    "$build/tools/crew-log" "$1" "$2"
}

status=0
if wants rows; then
    # --- Memory per entry ------------------------------------------------------------------------------
    echo "$header" >"$work/empty.csv"
    start_program "$work/empty.csv"
    sleep 3
    empty_kb=$(resident_kb "$program")
    stop_program

    log=$work/FixtureNotesLog.csv
    make_log "$rows" "$log"
    start_program "$log"
    echo "window shown after $shown_ms ms (from exec, $rows rows)"
    sleep 3
    loaded_kb=$(resident_kb "$program")
    echo "resident memory: empty log $((empty_kb / 1024)) MB, $rows entries $((loaded_kb / 1024)) MB," \
        "$(((loaded_kb - empty_kb) * 1024 / rows)) bytes per entry"

    # --- Bursts -------------------------------------------------------------------------------------
    lines_before=$(wc -l <"$log")
    drops_before=$(udp_drops)
    timeout 60 nsenter -t "$b" -n "$build/tools/sorvel-flood" bursts 198.18.0.1 1000 3 || status=$?
    echo "datagrams dropped by the kernel during the bursts: $(($(udp_drops) - drops_before))"

    # --- A stream while the rows are shown --------------------------------------------------------------
    drops_before=$(udp_drops)
    nsenter -t "$b" -n "$build/tools/sorvel-flood" stream 198.18.0.1 "$rate" "$seconds" &
    flood=$!
    pids+=("$flood")
    sleep $((seconds / 2))
    # Responsiveness: a click on a row during the stream must show that entry in the grid at once.
    window_origin
    clicked=$(date +%s%N)
    timeout 20 nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" move:$((x0 + 250)),$((y0 + 225)) click sleep:300 2>/dev/null
    timeout 20 nsenter -t "$a" -n env DISPLAY="$DISPLAY" import -window root "$build/flood.png"
    echo "click and screenshot took $(ms_since "$clicked") ms; screenshot: $build/flood.png"
    wait "$flood" || status=$?
    sleep 2
    echo "datagrams dropped by the kernel during the stream: $(($(udp_drops) - drops_before))"
    grep -oE ',(bursts|stream) [0-9]+,' "$log" | sort | uniq -c | awk '
        { ++records; if ($1 > 1) ++twice }
        END { printf "records in the log (bursts and stream): %d, written twice: %d\n", records, twice }'
    echo "rows appended: $(($(wc -l <"$log") - lines_before)) of $((3000 + rate * seconds))"
    echo "resident memory after the stream: $(($(resident_kb "$program") / 1024)) MB"
    stop_program
fi

if wants long; then
    # --- One line of 50 MB, in every shape -------------------------------------------------------------
    # long_line SHAPE FILE: a log that is one line of LONG_MB (default 50) MB, or that many MB of short
    # lines, shaped as a crew's damaged or hostile file may be.
    long_mb=${LONG_MB:-50}
    long_line() {
        local bytes=$((long_mb * 1024 * 1024)) before after i
        # yes ends on the broken pipe by design.
        set +o pipefail
        case $1 in
        field[0-7])
            before=
            after=
            for ((i = 0; i < ${1#field}; ++i)); do before+="$i,"; done
            for ((i = ${1#field} + 1; i < 8; ++i)); do after+=",$i"; done
            { printf '%s' "$before"; head -c "$bytes" /dev/zero | tr '\0' x; printf '%s\n' "$after"; } ;;
        commas) head -c "$bytes" /dev/zero | tr '\0' , ;;
        quoted) { printf '1000,d,t,U,"'; yes 'x,' | tr -d '\n' | head -c "$bytes"; printf '",S,1,Ann\n'; } ;;
        unclosed) { printf '1000,d,t,U,"'; yes 'x,' | tr -d '\n' | head -c "$bytes"; } ;;
        quoted-lines) { printf '1000,d,t,U,"a,'; yes x | head -c "$bytes"; printf '",S,1,Ann\n'; } ;;
        nocomma) head -c "$bytes" /dev/zero | tr '\0' x ;;
        lines) yes x | head -c "$bytes" ;;
        esac >"$2"
        set -o pipefail
    }
    # The window must show within 2 s, take a click on the first row (the grid then shows its text)
    # and answer Ctrl+Q.
    for shape in ${LONG_SHAPES:-field4 field0 field7 commas quoted unclosed quoted-lines nocomma lines}; do
        long_line "$shape" "$work/long.csv"
        start_program "$work/long.csv"
        shown_peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
        window_origin
        asked=$(date +%s%N)
        timeout 60 nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" move:$((x0 + 250)),$((y0 + 179)) click \
            sleep:300 2>/dev/null
        peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
        timeout 60 nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" key:ctrl+q 2>/dev/null
        ended() { ! kill -0 "$program" 2>/dev/null; }
        if wait_until 120 ended; then
            answer="click and Ctrl+Q answered after $(ms_since "$asked") ms"
        else
            answer="Ctrl+Q unanswered after 120 s"
            stop_program
            status=1
        fi
        echo "$long_mb MB log, $shape: window shown after $shown_ms ms, peak resident $((shown_peak_kb / 1024)) MB" \
            "($((peak_kb / 1024)) MB once the grid shows the row), $answer"
    done
fi

# --- Remove on a large log while records come in ------------------------------------------------------
remove_rows=${REMOVE_ROWS:-500000}
if wants remove && [ "$remove_rows" -gt 0 ]; then
    mkdir -p "$work/large"
    make_log "$remove_rows" "$work/large/FixtureNotesLog.csv"
    start_program "$work/large/FixtureNotesLog.csv"
    sleep 3
    nsenter -t "$b" -n "$build/tools/sorvel-flood" stream 198.18.0.1 1000 12 >"$work/remove.out" &
    flood=$!
    pids+=("$flood")
    sleep 4
    window_origin
    timeout 60 nsenter -t "$a" -n env DISPLAY="$DISPLAY" "$build/tools/ui-input" move:$((x0 + 250)),$((y0 + 179)) click \
        sleep:400 rclick sleep:400 key:down key:return 2>/dev/null
    wait "$flood" || status=$?
    [ "$(wc -l <"$work/large/FixtureNotesLog.csv")" -le "$((remove_rows + 12000))" ] || echo "(the Remove did not happen)"
    echo "Remove on $remove_rows rows while 1,000 records per second came in: $(cat "$work/remove.out")"
    stop_program
fi
if wants open; then
    # --- Open: from exec to rows shown and idle -------------------------------------------------------
    for open_rows in ${OPEN_ROWS:-100000 1000000}; do
        make_log "$open_rows" "$work/open.csv"
        python_ms=$(python3 - "$work/open.csv" <<'EOF'
import csv, resource, sys
with open(sys.argv[1], newline="", encoding="utf-8") as log:
    rows = list(csv.reader(log))
usage = resource.getrusage(resource.RUSAGE_SELF)
print(int((usage.ru_utime + usage.ru_stime) * 1000))
EOF
        )
        start_program "$work/open.csv"
        if wait_until 600 settled; then
            open_ms=$(cpu_ms "$program")
            echo "open of $open_rows rows: $open_ms ms of CPU from exec to rows shown and idle; a Python csv" \
                "read of them $python_ms ms ($((open_ms * 10 / (python_ms > 0 ? python_ms : 1)))/10 times as long)"
        else
            echo "open of $open_rows rows: not idle after 600 s"
            status=1
        fi
        stop_program
    done
fi
exit "$status"
