#!/usr/bin/env bash
# Renders the program icon (assets/icon/jogakmal.svg) to the PNG sizes that the
# desktop menus and the browser's app install use. The PNGs are committed; run
# this again only after changing the drawing. Needs rsvg-convert (librsvg2-bin)
# and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 192 256 512; do
    rsvg-convert --width "$size" --height "$size" assets/icon/jogakmal.svg -o "assets/icon/jogakmal-$size.png"
done

# The Windows program and setup icon, from the same drawings (icotool, from icoutils).
icotool -c -o assets/icon/jogakmal.ico assets/icon/jogakmal-{16,24,32,48,64}.png --raw=assets/icon/jogakmal-256.png
ls -l assets/icon
