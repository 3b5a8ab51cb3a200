#!/bin/sh
# Makes the chat panel's notification chime, data/Data/Sounds/notification.mp3: two soft
# rising notes, synthesised with sox and encoded with lame (both Debian packages). The
# sound is made here from nothing but sine waves, so it carries the project's own licence.
set -eu
out=${1:-"$(dirname "$0")/../../data/Data/Sounds/notification.mp3"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 1 "$work/a.wav" synth 0.10 sine 784 fade t 0.005 0.10 0.05 vol 0.35
sox -n -r 44100 -c 1 "$work/b.wav" synth 0.22 sine 1175 fade t 0.005 0.22 0.15 vol 0.35
sox "$work/a.wav" "$work/b.wav" "$work/chime.wav"
lame --quiet -b 64 -m m "$work/chime.wav" "$out"
