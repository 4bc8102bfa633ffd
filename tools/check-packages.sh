#!/usr/bin/env bash
# CI: builds the Debian packages, checks them with lintian, then installs each on this
# machine with apt-get, runs it briefly and removes it again. Needs root (or sudo).
#   - kelvira-server: its user and data folder exist, --help lists the commands, the installed
#     unit passes systemd-analyze verify, the service starts (by systemd where it runs, else
#     by the unit's own ExecStart line as its User and Group in its WorkingDirectory) and
#     answers on its port.
#   - kelvira: the launcher starts the client, which logs in to that server and stays at the
#     table window; the songs and the desktop entry are in place; a big-hand announcement
#     sent from the operator console makes the client open its song from the program folder
#     (through the sound module, which it loads from plugins/ there).
#   - the README's PostgreSQL recipe works for the service's user (tools/check-pg-recipe.sh).
#   - both are removed, then purged with no question asked; the HAProxy example starts
#     (tools/check-haproxy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=120 "$@"; }

build=${KELVIRA_PACKAGE_BUILD:-build}
tools/package.sh
server_deb=$(ls "$build"/kelvira-server_*.deb)
client_deb=$(ls "$build"/kelvira_*.deb)

echo "-- lintian"
# Warnings and errors fail; the info-level tags left are explained in packaging/README.md.
lintian --fail-on error,warning "$server_deb" "$client_deb"

server_pid=""
client_pid=""
cleanup() {
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && $sudo kill "$server_pid" 2>/dev/null || true
    for package in kelvira kelvira-server; do
        dpkg-query -W "$package" >/dev/null 2>&1 && apt_get purge "$package" >/dev/null 2>&1
    done
    true
}
trap cleanup EXIT

echo "-- kelvira-server: install"
apt_get install "./$server_deb" >/dev/null
getent passwd kelvira >/dev/null
[ "$(stat -c %U /var/lib/kelvira)" = kelvira ]
[ "$(stat -c %a /etc/kelvira/server.conf)" = 640 ]
help=$(kelvira-server --help)
for command in "user add" "deposit" "user password" "withdrawals" "confirmations" "bonus" "resets" \
    "chat lines" "operator add" "--console"; do
    grep -q -- "$command" <<<"$help" || { echo "--help does not list $command"; exit 1; }
done

echo "-- kelvira-server: the installed unit"
unit=/lib/systemd/system/kelvira-server.service
command -v systemd-analyze >/dev/null || apt_get install --no-install-recommends systemd >/dev/null
# Checks the command's path, the user, the manual page and every key, as systemd would.
systemd-analyze verify "$unit"
# The unit's own settings: one KEY=VALUE line each in its [Service] section.
unit_value() { sed -n "/^\[Service\]/,/^\[/s/^$1=//p" "$unit" | tail -n 1; }
exec_start=$(unit_value ExecStart)
unit_user=$(unit_value User)
unit_group=$(unit_value Group)
unit_dir=$(unit_value WorkingDirectory)
# Run as written: quotes, specifiers, variables and prefixes would need systemd's own parser.
case "$exec_start" in
/*) ;;
*) echo "ExecStart does not start with an absolute path: $exec_start"; exit 1 ;;
esac
case "$exec_start" in
*[\"\'%\$\\]*) echo "ExecStart needs systemd's parser, not this check: $exec_start"; exit 1 ;;
esac
read -ra exec_words <<<"$exec_start"
[ -x "${exec_words[0]}" ] || { echo "the unit starts ${exec_words[0]}, which the package does not install"; exit 1; }
conf=/etc/kelvira/server.conf
grep -q -- "--config $conf" <<<"$exec_start" || { echo "the unit does not read $conf"; exit 1; }

echo "-- kelvira-server: run"
admin=(runuser -u kelvira -- kelvira-server --config "$conf")
printf 'cipass12\n' | $sudo "${admin[@]}" user add ciplayer - --balance 100000 >/dev/null
printf 'ci-operator-pass-1\n' | $sudo "${admin[@]}" operator add ciop --role admin >/dev/null
# The packaged port and console address; the test drives the server as installed.
port=$(sed -n 's/^port=//p' "$conf")
console_port=$(sed -n 's/^console=.*://p' "$conf")
if [ -d /run/systemd/system ]; then
    $sudo systemctl is-active --quiet kelvira-server
else
    # No systemd here: the unit's ExecStart line as it stands, as the unit's user and group in
    # its working folder. Other programs on this machine may hold the packaged ports, so the
    # configuration file that line names moves the game and the console to free loopback ports,
    # as an operator would.
    free_port() {
        local p
        while :; do
            p=$((20000 + RANDOM % 20000))
            (exec 3<>/dev/tcp/127.0.0.1/"$p") 2>/dev/null || { echo "$p"; return; }
        done
    }
    port=$(free_port)
    console_port=$(free_port)
    $sudo sed -i -e 's/^listen=.*/listen=127.0.0.1/' -e "s/^port=.*/port=$port/" \
        -e "s/^console=.*/console=127.0.0.1:$console_port/" "$conf"
    $sudo runuser -u "$unit_user" -g "$unit_group" -- sh -c 'cd "$1" && shift && exec "$@"' sh "$unit_dir" \
        "${exec_words[@]}" >/tmp/kelvira-server-ci.log 2>&1 &
    server_pid=$!
fi
for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
    sleep 0.2
done
(exec 3<>/dev/tcp/127.0.0.1/"$port") ||
    { cat /tmp/kelvira-server-ci.log 2>/dev/null || true; echo "the server does not listen on $port"; exit 1; }
if [ -n "$server_pid" ]; then
    # As the unit's user in its working folder.
    started=$(pgrep -n -u "$unit_user" -x kelvira-server) || { echo "no kelvira-server runs as $unit_user"; exit 1; }
    [ "$($sudo readlink "/proc/$started/cwd")" = "$unit_dir" ] || { echo "the server does not run in $unit_dir"; exit 1; }
fi

echo "-- kelvira-server: the README's PostgreSQL recipe on a fresh cluster"
tools/check-pg-recipe.sh /usr/sbin/kelvira-server

echo "-- kelvira: install"
apt_get install "./$client_deb" >/dev/null
for song in 0 10 11 20 21 30 31 40 41; do
    [ -s /usr/lib/kelvira/libfile$song.mp3 ] || { echo "song $song is missing"; exit 1; }
done
[ -x /usr/lib/kelvira/kelvupd ] && [ -s /usr/lib/kelvira/art@2x.rcc ]
[ -s /usr/lib/kelvira/plugins/kelvira-audio.so ] || { echo "the sound module is missing"; exit 1; }
[ -s /usr/share/icons/hicolor/48x48/apps/kelvira.png ]
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/kelvira.desktop
fi

# The player is an ordinary user, for whom the program folder takes no writes.
home=$(mktemp -d)
chown nobody "$home"
as_player=(env HOME="$home" QT_QPA_PLATFORM="$QT_QPA_PLATFORM" setpriv --reuid=nobody --regid=nogroup --clear-groups --)
player() { $sudo "${as_player[@]}" "$@"; }

echo "-- kelvira: the launcher prefers a newer updated copy in the player's folder"
mkdir -p "$home/.local/share/kelvira"
copy=$home/.local/share/kelvira/morvada.exe
printf '#!/bin/sh\necho "updated copy: $*"\n' >"$copy"
chmod +x "$copy"
chown -R nobody "$home/.local"
[ "$(player /usr/games/kelvira a b)" = "updated copy: a b" ]
touch -d 2000-01-01 "$copy" # older than the installed program: the installed one runs
if player timeout 2 /usr/games/kelvira 2>/dev/null | grep -q "updated copy"; then
    echo "the launcher started an updated copy older than the installed program"
    exit 1
fi
rm -rf "$home/.local"

echo "-- kelvira: run through the launcher and log in"
# Each program execs the next (env, setpriv, the launcher, the client): one process id.
KELVIRA_SERVER=127.0.0.1:$port $sudo "${as_player[@]}" /usr/games/kelvira 'ciplayer{}cipass12' \
    >"$home/client.log" 2>&1 &
client_pid=$!
sleep 4
kill -0 "$client_pid" || { cat "$home/client.log"; echo "the client ended"; exit 1; }
# Logged in: the client holds its connection to the server (a refused login closes it).
ss -tnp state established "( dport = :$port )" | grep -q "pid=$client_pid" ||
    { cat "$home/client.log"; echo "the client is not connected"; exit 1; }

echo "-- kelvira: a big-hand announcement plays its song"
jar=$home/cookies
console=http://127.0.0.1:$console_port
curl -sf -c "$jar" -o /dev/null -d name=ciop -d password=ci-operator-pass-1 "$console/login"
csrf=$(curl -sf -b "$jar" "$console/notices" | grep -o 'name="csrf" value="[^"]*"' | head -1 | sed 's/.*value="//; s/"$//')
curl -sf -b "$jar" -o /dev/null --data-urlencode "csrf=$csrf" \
    --data-urlencode "text=Selamat! ciplayer dapat JP 4K di meja 7 " "$console/notices/running"
# " JP 4K " queues song 11; the player opens the file beside the installed program.
song=""
for _ in $(seq 50); do
    song=$(ls -l "/proc/$client_pid/fd" 2>/dev/null | grep -o '/usr/lib/kelvira/libfile11.mp3' | head -1 || true)
    [ -n "$song" ] && break
    sleep 0.1
done
[ -n "$song" ] || { cat "$home/client.log"; echo "the client did not open the song of the announcement"; exit 1; }

kill "$client_pid"
wait "$client_pid" 2>/dev/null || true
client_pid=""
rm -rf "$home"

echo "-- remove"
[ -n "$server_pid" ] && { $sudo kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; }
apt_get remove kelvira kelvira-server >/dev/null
[ ! -e /usr/lib/kelvira ] && [ ! -e /usr/sbin/kelvira-server ] # nothing left behind
[ -e /etc/kelvira/server.conf ] # a removed package keeps its configuration until purged
[ -e /var/lib/kelvira ]        # and its database
echo "-- purge"
# The operator's command from the README, after remove: both names known, no question asked.
apt_get purge kelvira kelvira-server </dev/null >/dev/null
[ ! -e /etc/kelvira/server.conf ] && [ ! -e /var/lib/kelvira ]
for package in kelvira kelvira-server; do
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        echo "$package is still known to dpkg after purge"
        exit 1
    fi
done

echo "-- the HAProxy example"
tools/check-haproxy.sh
echo "-- packages: fine"
