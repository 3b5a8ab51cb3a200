#!/bin/sh
# Regenerates the program's pictures into resources/images/ and the error console's four
# loose pictures into data/images/. Run it by hand after changing icons.txt or svg/;
# the results are committed, so the build itself needs neither the theme nor ImageMagick.
# Needs: breeze-icon-theme, imagemagick, qtbase5-dev, libqt5svg5-dev.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
theme=${BREEZE_DIR:-/usr/share/icons/breeze}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O1 -fPIC -o "$work/rendericons" "$here/rendericons.cpp" \
    $(pkg-config --cflags --libs Qt5Svg Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/rendericons" "$here/icons.txt" "$theme" "$here/svg" "$work/out"

# GIF pictures: each <name>.frames folder holds numbered frames and their delays in ms.
for frames in "$work"/out/*.frames; do
    name=$(basename "$frames" .frames)
    set --
    i=0
    while read -r ms; do
        set -- "$@" -delay "$((ms / 10))" "$frames/$(printf %02d "$i").png"
        i=$((i + 1))
    done < "$frames/delays"
    if [ "$i" -gt 1 ]; then
        convert -dispose background "$@" -loop 0 "$work/out/$name.gif"
    else
        convert "$frames/00.png" "$work/out/$name.gif"
    fi
    rm -rf "$frames"
done

mkdir -p "$root/resources/images" "$root/data/images"
# Strip the time stamps that would make every run differ.
for f in "$work"/out/*.png; do
    convert "$f" -strip -define png:exclude-chunks=date,time "$root/resources/images/$(basename "$f")"
done
cp "$work"/out/*.gif "$root/resources/images/"
for f in error.png warning.png close.png close-hover.png; do
    cp "$root/resources/images/$f" "$root/data/images/$f"
done
echo "$(ls "$root/resources/images" | grep -c -E '\.(png|gif)$') pictures in resources/images"

# The resource collection: every picture under :/icon/images/.
{
    echo '<!DOCTYPE RCC><RCC version="1.0">'
    echo '<qresource prefix="/icon">'
    grep -vE '^[[:space:]]*(#|$)' "$here/icons.txt" | awk '{print $1}' | sort \
        | sed 's#.*#  <file>images/&</file>#'
    echo '</qresource>'
    echo '</RCC>'
} > "$root/resources/icons.qrc"
