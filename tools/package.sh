#!/usr/bin/env bash
# Builds the Debian packages kelvira and kelvira-server with CPack, in the Release build
# folder (build/, or KELVIRA_PACKAGE_BUILD), and lists them.
#   tools/package.sh [extra cmake options, e.g. -DKELVIRA_UPDATE_PUBKEY=...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KELVIRA_PACKAGE_BUILD:-build}
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" --target kelvira kelvupd kelvira-server kelvira_songs kelvira_icons kelvira_art_sharp kelvira_package_docs
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls -1 "$build"/*.deb
