#!/bin/sh
# Renders table boards of a few game states (idle, a round at step 3, a win blinking, a pure
# result, large mode, a jackpot prize in its count, the stop of the jackpot run, the double-up
# row in both modes and card styles) to PNG files.
# Usage: tools/boards/render-boards.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, boards)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/boards}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target kelvira_boards
QT_QPA_PLATFORM=offscreen "$build/bin/kelvira_boards" "$out"
