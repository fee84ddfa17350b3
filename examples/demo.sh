#!/bin/sh
# Builds the sample product's setup program and runs it under Wine. Runs inside
# the Wine harness (cmake/harness.sh), which provides the display and prefix.
B=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/$B/win32/setup/installer.exe"
echo "demo: running $exe on $DISPLAY"
"$root/cmake/wine-run.sh" "$exe" &
pid=$!
# Until the wizard exists the program shows its start-up error box: wait for a
# window to appear, save a screenshot, then close the program.
i=0
while [ $i -lt 100 ]; do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Error!"'; then break; fi
  sleep 0.2; i=$((i + 1))
done
import -window root "$root/$B/demo.png" && echo "demo: screenshot saved to $B/demo.png"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit 0
