#!/usr/bin/env bash
# Each note once, however the acknowledgements fare: the program's receive path (sorvel-poller)
# in one network namespace, peers (sorvel-flood answer) in another that send every record not yet
# acknowledged in answer to each poll. Their acknowledgements get lost (a small receive buffer
# overrun by a tick's acknowledgements, losses on the way, many peers at once) or their records
# arrive twice; whatever copies arrive, every record must be acknowledged and stand in the log
# exactly once.
# Needs root; works inside 'unshare -n' as well.
set -euo pipefail
build=${1:?usage: sorvel_lost_acks.sh BUILD_FOLDER}
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"
NETNS_SECONDS=500
linked_namespaces la$$
for i in $(seq 10 59); do
    nsenter -t "$b" -n ip addr add "198.18.0.$i/24" dev "${netns_link}b"
done

failed=0
# scenario NAME PEER_OPTIONS... -- RATE SECONDS
scenario() {
    local name=$1 log=$work/$1/FixtureNotesLog.csv options=() poller status=0
    shift
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    mkdir -p "$work/$name"
    TZ=UTC nsenter -t "$a" -n "$build/tools/sorvel-poller" --seconds 300 "$log" >/dev/null 2>"$work/$name/poller.err" &
    poller=$!
    pids+=("$poller")
    sleep 0.5
    SORVEL_FLOOD_GRACE=60 nsenter -t "$b" -n "$build/tools/sorvel-flood" "${options[@]}" answer 198.18.0.1 "$2" "$3" \
        >"$work/$name/peer.out" 2>&1 || status=$?
    sleep 1.5 # a copy still on its way must not be written either
    kill "$poller"
    wait "$poller" 2>/dev/null || true
    local records rows twice
    records=$(($2 * $3))
    rows=$(grep -cE ',answer [0-9]+,Flood,' "$log" || true)
    twice=$(grep -oE ',answer [0-9]+,' "$log" | sort | uniq -d | wc -l)
    echo "$name: $(cat "$work/$name/peer.out"); rows $rows for $records records, written twice $twice"
    if [ "$status" != 0 ] || [ "$rows" != "$records" ] || [ "$twice" != 0 ]; then
        echo "FAIL: $name"
        cat "$work/$name/poller.err"
        failed=1
    fi
}

# A peer with the system's default receive buffer answers each poll with a burst of about 1,000.
scenario small-buffer --default-buffer -- 1000 3
# One acknowledgement in twenty is lost on the way.
scenario lossy-link --lose-acks 5 -- 700 3
# The network delivers every datagram twice, the second copy up to a second later.
scenario doubled --double -- 5000 4
# Fifty slow peers with small buffers answer the same poll with 400 records each.
scenario fifty-peers --peers 50 198.18.0.10 --default-buffer --busy 100 -- 20000 1
exit "$failed"
