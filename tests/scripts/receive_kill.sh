#!/usr/bin/env bash
# Acknowledged means written, also when the program dies: the real program under Xvfb in one
# network namespace is killed (kill -9) at random moments and started again, while a peer in
# another (sorvel-flood answer) keeps making new records and answers every poll with those not
# yet acknowledged. Once a last start has taken everything, every acknowledged record must be in
# the log, and a record may stand there twice only when a kill came after its row was written
# and before its acknowledgement went out (the peer then rightly sends it again).
# KILLS (default 6) kills, RATE (default 300) new records per second; a longer run:
#   KILLS=40 bash tests/scripts/receive_kill.sh build
# Needs root; works inside 'unshare -n' as well.
set -euo pipefail
build=${1:?usage: receive_kill.sh BUILD_FOLDER}
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"
kills=${KILLS:-6}
rate=${RATE:-300}

NETNS_SECONDS=$((kills * 5 + 240))
linked_namespaces rk$$
start_display "$a" || { echo "FAIL: no Xvfb"; exit 1; }
home=$work/home
log=$work/log/FixtureNotesLog.csv
acks=$work/acks
mkdir -p "$home" "$work/log"
: >"$log"
: >"$acks"
: >"$work/may-repeat"
printf 'LastFile=%s\n' "$log" >"$home/.KelvraZib"

SORVEL_FLOOD_GRACE=120 nsenter -t "$b" -n "$build/tools/sorvel-flood" answer 198.18.0.1 "$rate" $((kills * 3)) "$acks" \
    >"$work/peer.out" 2>&1 &
peer=$!
pids+=("$peer")

start() {
    HOME=$home nsenter -t "$a" -n env DISPLAY="$DISPLAY" TZ=UTC "$build/app/kelvra-zib" >/dev/null 2>&1 &
    program=$!
    pids+=("$program")
}
# The sequence numbers of the peer's records whose rows stand whole in the log, one per row.
logged() {
    sed -nE 's/^[0-9]+,[^,]*,[^,]*,[^,]*,answer ([0-9]+),Flood,[0-9]+,peer$/\1/p' "$log"
}

for ((k = 1; k <= kills; ++k)); do
    start
    sleep "$((RANDOM % 3000 + 1500))e-3"
    kill -9 "$program"
    wait "$program" 2>/dev/null || true
    sleep 0.3 # acknowledgements already sent reach the peer
    comm -23 <(logged | sort -u) <(sort -u "$acks") >>"$work/may-repeat"
done
start
peer_status=0
wait "$peer" || peer_status=$?
kill -9 "$program"
wait "$program" 2>/dev/null || true

cat "$work/peer.out"
failed=0
[ "$peer_status" = 0 ] || { echo "FAIL: the peer's records were not all acknowledged, or some more often than sent"; failed=1; }
unlogged=$(comm -23 <(sort -u "$acks") <(logged | sort -u) | wc -l)
[ "$unlogged" = 0 ] || { echo "FAIL: $unlogged acknowledged records are not in the log"; failed=1; }
repeated=$(logged | sort | uniq -d)
unexplained=$(comm -23 <(sort -u <<<"$repeated" | grep . || true) <(sort -u "$work/may-repeat"))
if [ -n "$unexplained" ]; then
    echo "FAIL: written twice without a kill between its row and its acknowledgement: $(head -5 <<<"$unexplained" | tr '\n' ' ')"
    failed=1
fi
[ "$failed" = 0 ] && echo "kills: $kills, acknowledged: $(sort -u "$acks" | wc -l), all in the log;" \
    "written twice: $(grep -c . <<<"$repeated" || true), each after a kill between its row and its acknowledgement"
exit "$failed"
