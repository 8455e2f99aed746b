#!/usr/bin/env bash
# The Sorvel protocol over a real link: the program's socket path (sorvel-poller) in one network
# namespace, a fixture-side peer (sorvel-peer) in another, joined by a veth pair with addresses
# from 198.18.0.0/24. The peer answers the polls with every annotated vector; each record must
# become exactly one entry with the right row and get exactly one correct acknowledgement, and
# the datagrams marked "= ignored" must be neither kept nor answered.
# Needs root; works inside 'unshare -n' as well. The two namespaces belong to short-lived holder
# processes, so they and the veth pair vanish with them even if this script is killed.
set -euo pipefail
build=${1:?usage: SorvelEndToEnd.sh BUILD_FOLDER}
src=$(cd "$(dirname "$0")/../.." && pwd)
vectors=$src/tests/data/sorvel
poller=$build/tools/sorvel-poller
peer=$build/tools/sorvel-peer

# shellcheck source=lib/netns.bash
source "$src/tests/scripts/lib/netns.bash"
NETNS_SECONDS=60
linked_namespaces sv$$

TZ=UTC nsenter -t "$a" -n "$poller" --seconds 6 "$work/rows" >"$work/poller.out" 2>"$work/poller.err" &
poller_pid=$!
sleep 0.5
peer_status=0
nsenter -t "$b" -n "$peer" --seconds 4 "$vectors" >"$work/peer.out" 2>&1 || peer_status=$?
poller_status=0
wait "$poller_pid" || poller_status=$?

cat "$work/peer.out"
failed=0
if [ "$peer_status" != 0 ]; then
    echo "FAIL: the peer reports missing or wrong acknowledgements (exit $peer_status)"
    failed=1
fi
if [ "$poller_status" != 0 ]; then
    echo "FAIL: the poller exited with $poller_status"
    cat "$work/poller.err"
    failed=1
fi
grep -h '^= row ' "$vectors"/*.vec | cut -c7- | LC_ALL=C sort >"$work/expected"
LC_ALL=C sort "$work/rows" >"$work/got"
if ! diff -u "$work/expected" "$work/got"; then
    echo "FAIL: the entries differ from the records (each record must give exactly one entry)"
    failed=1
fi
acks=$(grep -c '^Sending ACK$' "$work/poller.out" || true)
if [ "$acks" != "$(wc -l <"$work/expected")" ]; then
    echo "FAIL: $acks acknowledgements for $(wc -l <"$work/expected") records"
    failed=1
fi
[ "$failed" = 0 ] && echo "records: $(wc -l <"$work/expected"), entries and acknowledgements match"
exit "$failed"
