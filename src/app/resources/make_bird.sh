#!/bin/sh
# Draws the About box picture, a flying bird on a pale pink ground, and
# encodes it as a small baseline JFIF file.
#   make_bird.sh [output] [quality]
# Needs ImageMagick 6; the quality keeps the file near 1.4 KB.
set -e
out=${1:-aboutbird.jpg}
quality=${2:-60}
convert -size 99x142 xc:'#f7dce2' \
  -fill '#fdf0f3' -stroke none \
  -draw "circle 20,118 20,108" -draw "circle 34,114 34,101" -draw "circle 48,120 48,111" \
  -draw "rectangle 8,118 60,128" -draw "circle 8,123 8,118" -draw "circle 60,123 60,118" \
  -fill '#3d3550' -stroke '#3d3550' -strokewidth 1 \
  -draw "path 'M 4,48 C 20,36 34,40 46,62 C 47,57 53,57 54,62 C 64,40 80,34 95,42 L 88,46 L 92,48 L 84,50 L 87,53 C 76,54 70,58 64,64 C 60,69 58,73 56,76 L 60,92 L 50,85 L 40,92 L 44,76 C 40,70 34,62 13,55 L 17,52 L 9,51 L 12,49 Z'" \
  -draw "circle 50,56 50,52" \
  -fill '#f2f2f2' -stroke none -draw "circle 51,55 51,54" \
  -fill '#e08a3c' -stroke '#e08a3c' -draw "path 'M 48,52 L 50,46 L 52,52 Z'" \
  -strip -sampling-factor 2x2 -interlace none -quality "$quality" "$out"
