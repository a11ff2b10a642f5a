#!/bin/sh
# Renders the program icon, diheng.svg, to the PNG sizes of the hicolor theme
# that are installed beside it and built into the program.
#   render.sh            (run in this folder after changing diheng.svg)
# Needs rsvg-convert (Debian package librsvg2-bin).
set -e
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" diheng.svg --output "${size}x${size}.png"
done
