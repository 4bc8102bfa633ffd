#!/usr/bin/env bash
# make-docs.sh: the packages' generated documents, compressed as Debian wants them (gzip -9n).
#   manpage-server PROGRAM VERSION OUT   kelvira-server(8), its command list from PROGRAM --help
#   manpage-client PAGE VERSION OUT      a page from its source (kelvira(6), kelvira-verify(6))
#   changelog PACKAGE VERSION OUT [EPOCH]
set -euo pipefail
what=$1
shift
case "$what" in
manpage-server)
    program=$1 version=$2 out=$3
    usage=$("$program" --help)
    {
        echo ".TH KELVIRA-SERVER 8 \"\" \"kelvira-server $version\" \"Kelvira\""
        echo ".SH NAME"
        echo "kelvira-server \\- game server for the Kelvira card game"
        echo ".SH SYNOPSIS"
        echo ".nf"
        # Every command, as the program itself lists them.
        printf '%s\n' "$usage" | sed -e 's/\\/\\\\/g' -e 's/^-/\\-/' -e 's/^\./\\\&./'
        echo ".fi"
        echo ".SH DESCRIPTION"
        echo "Without a command the program serves the game on its port and the operator console."
        echo "With a command it runs that administration command on the database and ends;"
        echo "the commands work while the server runs."
        echo ".PP"
        echo "The package runs the server as the service"
        echo ".B kelvira-server.service"
        echo "under the user kelvira, with the database in /var/lib/kelvira."
        echo "Run administration commands as that user with the same configuration, for example"
        echo ".PP"
        echo ".nf"
        echo "  sudo \\-u kelvira kelvira-server \\-\\-config /etc/kelvira/server.conf user add NAME \\-"
        echo ".fi"
        echo ".SH FILES"
        echo ".TP"
        echo "/etc/kelvira/server.conf"
        echo "the configuration: game address and port, database, operator console address"
        echo ".TP"
        echo "/var/lib/kelvira/kelvira-server.db"
        echo "the game database"
        echo ".SH SEE ALSO"
        echo "/usr/share/doc/kelvira-server/README.md (every configuration key)"
    } | gzip -9n >"$out"
    ;;
manpage-client)
    page=$1 version=$2 out=$3
    sed "s/@VERSION@/$version/" "$page" | gzip -9n >"$out"
    ;;
changelog)
    package=$1 version=$2 out=$3 epoch=${4:-}
    [ -n "$epoch" ] || epoch=$(date +%s)
    mkdir -p "$(dirname "$out")"
    {
        echo "$package ($version) unstable; urgency=medium"
        echo
        echo "  * Release $version."
        echo
        echo " -- Kelvira developers <dev@kelvira.example>  $(LC_ALL=C date -u -R -d "@$epoch")"
    } | gzip -9n >"$out"
    ;;
*)
    echo "make-docs: unknown document $what" >&2
    exit 2
    ;;
esac
