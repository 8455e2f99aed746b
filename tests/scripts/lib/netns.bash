# Network namespaces for scripted tests, held by short-lived processes so that they and their
# veth pairs vanish with them even if the script is killed. Sourced; needs root.

# Prints the pid of a new process that sits in a fresh network namespace for NETNS_SECONDS (default 120).
new_namespace() {
    unshare -n sleep "${NETNS_SECONDS:-120}" </dev/null >/dev/null 2>&1 &
    local pid=$! i
    for i in $(seq 200); do
        if [ "$(readlink /proc/$pid/ns/net)" != "$(readlink /proc/self/ns/net)" ]; then
            echo "$pid"
            return 0
        fi
        sleep 0.01
    done
    echo "no network namespace for $pid" >&2
    return 1
}

# join HOLDER_PID INTERFACE ADDRESS: moves the interface into the namespace and brings it up.
join() {
    ip link set "$2" netns "$1"
    nsenter -t "$1" -n sh -c "ip link set lo up && ip addr add $3/24 dev $2 && ip link set $2 up &&
                              ip route add default dev $2"
}

# Whatever a script leaves behind goes with its exit, whether it passes, fails or is interrupted:
# the processes in pids (the script adds what it starts), the holders, the veth pair and work.
pids=()
netns_holders=()
netns_link=
netns_cleanup() {
    local pid
    for pid in "${pids[@]}" "${netns_holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$netns_link" ] || ip link del "${netns_link}a" 2>/dev/null || true
    [ -z "${work:-}" ] || rm -rf "$work"
}
trap netns_cleanup EXIT

# linked_namespaces LINK: sets work to a fresh temporary folder, and a and b to the holders of two
# namespaces joined by the veth pair LINKa (198.18.0.1 in a) and LINKb (198.18.0.2 in b).
# LINK must be unique on the machine, so that parallel runs do not collide; the pid helps.
linked_namespaces() {
    work=$(mktemp -d)
    a=$(new_namespace)
    netns_holders+=("$a")
    b=$(new_namespace)
    netns_holders+=("$b")
    netns_link=$1
    ip link add "${netns_link}a" type veth peer name "${netns_link}b"
    join "$a" "${netns_link}a" 198.18.0.1
    join "$b" "${netns_link}b" 198.18.0.2
}

# wait_until SECONDS COMMAND...: true as soon as the command succeeds, false after the time.
wait_until() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# start_display HOLDER_PID: an Xvfb inside that namespace, so only its processes reach it, with
# DISPLAY exported for them; false if it did not come up within ten seconds.
start_display() {
    exec 5>"$work/display"
    nsenter -t "$1" -n Xvfb -displayfd 5 -screen 0 1400x800x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=("$!")
    wait_until 10 test -s "$work/display" || return 1
    export DISPLAY=:$(head -1 "$work/display")
}
