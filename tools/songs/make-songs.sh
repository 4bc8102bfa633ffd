#!/usr/bin/env bash
# make-songs.sh SCORE OUTDIR: renders every song of the score as OUTDIR/libfile<n>.mp3 with
# sox (package sox) and its MP3 writer (package libsox-fmt-mp3).
set -euo pipefail
score=$1
out=$2

if ! command -v sox >/dev/null 2>&1; then
    echo "make-songs: sox is missing: install the packages sox and libsox-fmt-mp3 (tools/install-deps.sh)" >&2
    exit 1
fi
if ! sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* mp3'; then
    echo "make-songs: sox cannot write MP3: install the package libsox-fmt-mp3 (tools/install-deps.sh)" >&2
    exit 1
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while read -r song voice notes; do
    [[ -z "$song" || "$song" == \#* ]] && continue
    if ! [[ "$song" =~ ^[0-9]+$ ]]; then
        echo "make-songs: bad song number '$song' in $score" >&2
        exit 1
    fi
    parts=()
    i=0
    for note in $notes; do
        pitch=${note%%:*}
        length=${note#*:}
        part="$work/$song-$i.wav"
        if [ "$pitch" = r ]; then
            sox -q -n -r 44100 -c 1 "$part" trim 0 "$length"
        else
            # A short fade at both ends keeps the notes from clicking.
            sox -q -R -n -r 44100 -c 1 "$part" synth "$length" "$voice" "%$pitch" \
                fade q 0.005 "$length" 0.04 vol 0.6
        fi
        parts+=("$part")
        i=$((i + 1))
    done
    [ ${#parts[@]} -gt 0 ] || { echo "make-songs: song $song has no notes" >&2; exit 1; }
    sox -q "${parts[@]}" -C 128 "$out/libfile$song.mp3" pad 0 0.2
done <"$score"
