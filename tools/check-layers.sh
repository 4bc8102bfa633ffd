#!/usr/bin/env bash
# Lists the include edges between the layers of the client and of the server and fails on an
# upward one. A layer may include its own folder and any lower layer, never a higher one.
# Usage: tools/check-layers.sh [--list]   (--list prints every edge between layers)
set -euo pipefail
cd "$(dirname "$0")/.."

# The client's layers (client/<folder>; "main" is client/main.cpp), lowest first. Folders of
# one rank may not include each other either.
client_rank() {
    case "$1" in
    proto) echo 0 ;;
    platform) echo 1 ;;
    model) echo 2 ;;
    net) echo 3 ;;
    render | context) echo 4 ;;
    startup) echo 5 ;;
    lobby | account | info | update) echo 6 ;;
    table) echo 7 ;;
    app) echo 9 ;;
    main) echo 10 ;;
    *) echo "" ;;
    esac
}

# The server's layers (server/<folder>; "main" is server/main.cpp), lowest first. The bot is a
# client of the server beside the game; the simulator and the verifier are programs over the game.
server_rank() {
    case "$1" in
    proto) echo 0 ;;
    hand | store) echo 1 ;;
    game | bot) echo 2 ;;
    console | sim | verify) echo 3 ;;
    app) echo 4 ;;
    main) echo 5 ;;
    *) echo "" ;;
    esac
}

# Upward edges not yet removed ("file -> include"); the list only shrinks.
allow_file=tools/layers-allow.txt

list=0
[ "${1:-}" = "--list" ] && list=1
bad=0

# check <tree> <rank function>: every include "<folder>/<Name>.h" of a source in <tree>/<folder>/
# (or <tree>/main.cpp, as the folder "main") against the ranks.
check() {
    local tree=$1 rank=$2 edges from file to include rf rt kind
    edges=$(grep -rnoE '^#include "[a-z]+/[A-Za-z0-9_]+\.h"' "$tree" --include='*.cpp' --include='*.h' |
        sed -E -e "s|^$tree/main\.cpp:[0-9]+:#include \"([a-z]+)/([^\"]+)\"|main $tree/main.cpp \1 \1/\2|" \
            -e "s|^$tree/([a-z]+)/([^:]+):[0-9]+:#include \"([a-z]+)/([^\"]+)\"|\1 $tree/\1/\2 \3 \3/\4|" |
        grep -v "^$tree/" || true)
    while read -r from file to include; do
        [ -z "$from" ] && continue
        [ "$from" = "$to" ] && continue
        rf=$($rank "$from")
        rt=$($rank "$to")
        if [ -z "$rf" ] || [ -z "$rt" ]; then
            echo "unknown layer: $file -> $include" >&2
            bad=1
            continue
        fi
        kind="down"
        if [ "$rt" -ge "$rf" ]; then
            kind="UP"
            if [ -f "$allow_file" ] && grep -qxF "$file -> $include" "$allow_file"; then
                kind="up (allowed for now)"
            else
                bad=1
            fi
        fi
        if [ "$list" = 1 ] || [ "$kind" = "UP" ]; then
            echo "$kind: $tree/$from -> $to  ($file -> $include)"
        fi
    done <<<"$edges"
}

check client client_rank
check server server_rank

# An allowed edge that is gone must leave the allow-list.
if [ -f "$allow_file" ]; then
    while read -r line; do
        [ -z "$line" ] && continue
        f=${line%% -> *}
        i=${line##* -> }
        if [ ! -f "$f" ] || ! grep -qxF "#include \"$i\"" "$f"; then
            echo "stale allow-list entry (remove it): $line"
            bad=1
        fi
    done <"$allow_file"
fi

if [ "$bad" != 0 ]; then
    echo "check-layers: upward include edges found" >&2
    exit 1
fi
echo "check-layers: no upward include edges"
