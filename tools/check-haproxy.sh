#!/usr/bin/env bash
# Checks the balancer example packaging/haproxy/kelvira.cfg as an operator would run it: the
# configuration is valid, and HAProxy starts under a hard descriptor limit of 20000 and passes a
# player's bytes to a game process. Everything stays on the loopback address: a copy of the
# example listens on a free port and points its first server at a small echo process standing
# in for kelvira-server (the second server is down, as after a crash). Called by
# tools/check-packages.sh; skipped with a note where haproxy is not installed (Debian: haproxy).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v haproxy >/dev/null; then
    echo "check-haproxy: haproxy is not installed, skipped"
    exit 0
fi

work=$(mktemp -d)
haproxy_pid=""
echo_pid=""
cleanup() {
    [ -n "$haproxy_pid" ] && kill "$haproxy_pid" 2>/dev/null || true
    [ -n "$echo_pid" ] && kill "$echo_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

port=$((20000 + RANDOM % 20000))
game1=$((port + 1))
game2=$((port + 2))
sed -e "s/^\( *bind\) :7979/\1 127.0.0.1:$port/" \
    -e "s/127\.0\.0\.1:7981/127.0.0.1:$game1/" -e "s/127\.0\.0\.1:7982/127.0.0.1:$game2/" \
    packaging/haproxy/kelvira.cfg >"$work/kelvira.cfg"
grep -q "bind 127.0.0.1:$port" "$work/kelvira.cfg" || { echo "the example has no 'bind :7979' line"; exit 1; }

echo "-- haproxy -c"
haproxy -c -q -f "$work/kelvira.cfg"

# The stand-in game process answers with the bytes it gets; HAProxy's health checks connect and
# reset without a byte.
timeout 30 python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen()
while True:
    c, _ = s.accept()
    try:
        with c:
            c.settimeout(5)
            data = c.recv(100)
            if data:
                c.sendall(data)
    except OSError:
        pass
' "$game1" &
echo_pid=$!

echo "-- haproxy under a hard descriptor limit of 20000"
(
    ulimit -Hn 20000
    ulimit -Sn 20000
    exec timeout 30 haproxy -db -f "$work/kelvira.cfg"
) >"$work/haproxy.log" 2>&1 &
haproxy_pid=$!
answer=""
for _ in $(seq 50); do
    kill -0 "$haproxy_pid" 2>/dev/null || { cat "$work/haproxy.log"; echo "haproxy did not start"; exit 1; }
    # The first health check must have found the game process up before a player gets through.
    answer=$(timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port; printf 'kelvira\n' >&3; head -c 8 <&3" \
        2>/dev/null || true)
    [ "$answer" = kelvira ] && break
    sleep 0.2
done
[ "$answer" = kelvira ] || { cat "$work/haproxy.log"; echo "haproxy does not pass a player to a game process"; exit 1; }
echo "-- haproxy example: fine"
