#!/bin/sh
# Turns the screenshots the wizard tests saved (BMP files of the whole
# screen) into PNG files cut to what the windows cover.
dir=$1
[ -d "$dir" ] || exit 0
for f in "$dir"/*.bmp; do
  [ -e "$f" ] || continue
  convert "$f" -trim +repage "${f%.bmp}.png" && rm -f "$f"
done
exit 0
