#!/bin/sh
# Turns the uninstaller screenshots (BMP files the test saved) into PNG files.
#
#   screens.sh DIR [LOCALE]
#
# With a locale (ja_JP, ru_RU, ...) it first makes the uninstaller's pages and
# messages in that language: the texts test walks them after its install
# (tests/setup/wizard/screens-png.sh, which converts those screens too).
if [ -n "${2:-}" ]; then
  sh "$(dirname "$0")/../wizard/screens-png.sh" "$1" "$2" || exit 1
fi
cd "$1" 2>/dev/null || exit 0
for f in uninst-*.bmp; do
  [ -e "$f" ] || continue
  convert "$f" "${f%.bmp}.png" && rm -f "$f"
done
