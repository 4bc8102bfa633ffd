#!/usr/bin/env bash
# Tries README.md's PostgreSQL recipe for the packaged service, command for command, on a fresh
# cluster made as Debian's postgresql package makes its "main" one (locale C.UTF-8), on a port
# of its own so that no other cluster on the machine is touched; dropped again at the end.
# Needs root, pg_createcluster (Debian: postgresql) and an installed kelvira-server with its
# user kelvira: tools/check-packages.sh calls it while the package is installed.
#   tools/check-pg-recipe.sh [kelvira-server program, default /usr/sbin/kelvira-server]
set -euo pipefail
server=${1:-/usr/sbin/kelvira-server}
if ! command -v pg_createcluster >/dev/null; then
    echo "check-pg-recipe: pg_createcluster is not installed (Debian: postgresql), skipped"
    exit 0
fi
version=$(ls /usr/lib/postgresql | sort -V | tail -n 1)
cluster=kelvira-recipe-$$
log=$(mktemp)
cleanup() {
    pg_dropcluster --stop "$version" "$cluster" >/dev/null 2>&1 || true
    rm -f "$log"
}
trap cleanup EXIT

# A port no cluster and no program listens on; every command below finds it through PGPORT,
# as they would find 5432 on a machine whose only cluster is "main".
while :; do
    PGPORT=$((30000 + RANDOM % 20000))
    (exec 3<>/dev/tcp/127.0.0.1/"$PGPORT") 2>/dev/null || break
done
export PGPORT
pg_createcluster "$version" "$cluster" --port "$PGPORT" --locale C.UTF-8 --start >"$log" 2>&1 ||
    { cat "$log"; echo "check-pg-recipe: the cluster did not start"; exit 1; }

run() { echo "\$ $*" >>"$log"; "$@" >>"$log" 2>&1 || { cat "$log"; echo "check-pg-recipe: failed: $*"; exit 1; }; }
# The recipe as README.md gives it (sudo -u there; runuser here, where sudo may be missing).
run runuser -u postgres -- createuser kelvira
run runuser -u postgres -- createdb --owner=kelvira --encoding=SQL_ASCII --locale=C --template=template0 kelvira
# postgresql:///kelvira: the local socket, as the role named after the OS user (peer).
printf 'recipe12\n' | run runuser -u kelvira -- "$server" --db postgresql:///kelvira user add recipe - --balance 500
owner=$(runuser -u postgres -- psql -tAc "SELECT pg_get_userbyid(datdba) || ' ' ||
    pg_encoding_to_char(encoding) || ' ' || datcollate FROM pg_database WHERE datname = 'kelvira'")
[ "$owner" = "kelvira SQL_ASCII C" ] || { echo "check-pg-recipe: the database is '$owner'"; exit 1; }
tables=$(runuser -u postgres -- psql -d kelvira -tAc "SELECT count(*) FROM pg_tables WHERE tableowner = 'kelvira'")
[ "$tables" -gt 0 ] || { echo "check-pg-recipe: the server made no tables as kelvira"; exit 1; }
# The README's change of the service's configuration, on a copy: its commands reach the same
# database (the player above exists only there, not in the packaged SQLite file).
conf=$(mktemp -d)/server.conf
cp /etc/kelvira/server.conf "$conf"
sed -i 's|^db=.*|db=postgresql:///kelvira|' "$conf"
chown -R kelvira "$(dirname "$conf")"
run runuser -u kelvira -- "$server" --config "$conf" user lock recipe
rm -rf "$(dirname "$conf")"
if runuser -u kelvira -- "$server" --config /etc/kelvira/server.conf user lock recipe >/dev/null 2>&1; then
    echo "check-pg-recipe: the packaged configuration found the PostgreSQL player"
    exit 1
fi
echo "-- the README's PostgreSQL recipe: fine"
