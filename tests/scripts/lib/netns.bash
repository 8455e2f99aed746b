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

