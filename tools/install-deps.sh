#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run. Idempotent.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev libqt6sql6-sqlite
    qt6-httpserver-dev qt6-websockets-dev
    libsodium-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core gstreamer1.0-plugins-good
    sox libsox-fmt-mp3
    lintian desktop-file-utils curl
    xvfb xauth
    chromium chromium-driver python3-selenium
    postgresql libpq-dev haproxy
    systemd
)
# Optional: the fuzz targets need clang with its runtime libraries.
optional=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 "${packages[@]}"
# The optional ones may be missing on other releases; the build goes on without them.
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 "${optional[@]}" || true
