#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a folder of its own.
#   tools/pg-test-cluster.sh start DIR   creates and starts it; prints the connection address
#   tools/pg-test-cluster.sh stop DIR    stops it (the folder may then be removed)
# It listens on no TCP port, only on a Unix socket inside DIR, and lets in the local user
# "kelvira" without a password: nobody but the owner of DIR (and root) can reach it. PostgreSQL
# refuses to run as root, so under root (CI) the cluster belongs to an unprivileged user.
# Use:  export KELVIRA_TEST_PG=$(tools/pg-test-cluster.sh start /tmp/kelvira-pg)
set -euo pipefail

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "$0: PostgreSQL's server programs are not installed (Debian: postgresql)" >&2
    exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    getent passwd "$owner" >/dev/null || owner=nobody
    as_owner=(runuser -u "$owner" --)
fi

case "$action" in
start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ ${#as_owner[@]} -gt 0 ]; then
        chown "$owner" "$dir"
    fi
    chmod 700 "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U kelvira --auth=trust -E UTF8 --locale=C.UTF-8 \
            >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    # fsync stays on: the tests kill servers mid-round and count the money afterwards.
    if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
        "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=200" start \
            >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    fi
    if ! "${as_owner[@]}" "$bin/psql" -h "$dir" -U kelvira -d postgres -tAc \
        "SELECT 1 FROM pg_database WHERE datname = 'kelvira_test'" | grep -q 1; then
        # SQL_ASCII keeps texts byte for byte, as the server needs (see server/README.md).
        "${as_owner[@]}" "$bin/createdb" -h "$dir" -U kelvira -E SQL_ASCII -T template0 kelvira_test
    fi
    echo "postgresql:///kelvira_test?host=$dir&user=kelvira"
    ;;
stop)
    dir=$(cd "$dir" && pwd)
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -w -m fast stop >/dev/null
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
