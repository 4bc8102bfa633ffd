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
    build/bin/kelvira-server --db "$work/demo.db" --port "$port" &
    server_pid=$!
    sleep 1
fi
KELVIRA_SERVER="127.0.0.1:$port" build/bin/kelvira "$user{}$password"
