#!/bin/sh
# Turns the uninstaller screenshots (BMP files the test saved) into PNG files.
cd "$1" 2>/dev/null || exit 0
for f in uninst-*.bmp; do
  [ -e "$f" ] || continue
  convert "$f" "${f%.bmp}.png" && rm -f "$f"
done
