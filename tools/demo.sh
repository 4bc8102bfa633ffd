#!/usr/bin/env bash
# Installs what is missing, builds, starts a fresh local kelvira-server with a demo account
# in a temporary folder, and starts kelvira logged in against it. The server stops with the client.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build

port=${KELVIRA_DEMO_PORT:-7979}
user=${KELVIRA_DEMO_USER:-demo}
password=${KELVIRA_DEMO_PASSWORD:-demo123}
work=$(mktemp -d)
trap 'kill "${server_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

if [ -x build/bin/kelvira-server ]; then
    build/bin/kelvira-server --db "$work/demo.db" user add "$user" "$password" --balance 1000000
    console=${KELVIRA_DEMO_CONSOLE:-127.0.0.1:8080}
    operator=${KELVIRA_DEMO_OPERATOR:-operator}
    operator_password=${KELVIRA_DEMO_OPERATOR_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}
    printf '%s\n' "$operator_password" |
        build/bin/kelvira-server --db "$work/demo.db" operator add "$operator" --role admin
    build/bin/kelvira-server --db "$work/demo.db" --port "$port" --console "$console" &
    server_pid=$!
    # Wait until the server listens; a server that gave up (a port in use) ends the demo.
    for _ in $(seq 50); do
        sleep 0.1
        kill -0 "$server_pid" 2>/dev/null || break
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    done
    sleep 0.2
    kill -0 "$server_pid" 2>/dev/null || { echo "demo: kelvira-server did not start on port $port" >&2; exit 1; }
fi
if [ -n "${console:-}" ]; then
    echo "Operator console: http://$console/  name: $operator  password: $operator_password"
fi
KELVIRA_SERVER="127.0.0.1:$port" build/bin/kelvira "$user{}$password"
