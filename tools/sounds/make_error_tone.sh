#!/bin/sh
# Makes the error console's tone, data/Data/Sounds/error.mp3: two short falling notes
# with soft edges, made with sox and encoded with lame (both Debian packages).
set -eu
out=${1:-"$(dirname "$0")/../../data/Data/Sounds/error.mp3"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 1 "$work/a.wav" synth 0.12 sine 880 fade t 0.005 0.12 0.04 vol 0.5
sox -n -r 44100 -c 1 "$work/b.wav" synth 0.20 sine 660 fade t 0.005 0.20 0.08 vol 0.5
sox "$work/a.wav" "$work/b.wav" "$work/tone.wav"
lame --quiet -b 64 -m m "$work/tone.wav" "$out"
