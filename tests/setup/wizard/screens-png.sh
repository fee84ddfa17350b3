#!/bin/sh
# Turns the screenshots the wizard tests saved (BMP files of the whole
# screen) into PNG files cut to what the windows cover.
#
#   screens-png.sh DIR [LOCALE]
#
# With a locale (ja_JP, ru_RU, de_DE, ...) it first makes that language's
# screens: the texts test of the Windows build runs under LC_ALL=LOCALE.UTF-8
# and saves every page and dialog of the setup program and the uninstaller
# as DIR/texts-XX-*.bmp (XX: the language the programs chose).
dir=$1
locale=${2:-}
if [ -n "$locale" ]; then
  root=$(cd "$(dirname "$0")/../.." && pwd)
  test_exe="$root/build/win32/tests/setup/wizard/Wizard_Texts_wtest.exe"
  [ -f "$test_exe" ] || { echo "screens-png.sh: build the Windows build first ($test_exe)" >&2; exit 2; }
  LC_ALL="$locale.UTF-8" "$root/cmake/harness.sh" "$root/cmake/wine-run.sh" "$test_exe" \
    --gtest_filter='*EveryPage*:*LanguageDialog*' || exit 1
fi
[ -d "$dir" ] || exit 0
for f in "$dir"/*.bmp; do
  [ -e "$f" ] || continue
  convert "$f" -trim +repage "${f%.bmp}.png" && rm -f "$f"
done
exit 0
