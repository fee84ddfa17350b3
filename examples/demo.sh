#!/bin/sh
# Runs the sample product's setup program (built by the Windows build from
# examples/sample) under Wine. Runs inside the Wine harness (cmake/harness.sh),
# which provides the display and the prefix. On the user's display the wizard
# stays until it is closed; on the harness's own display a screenshot of the
# first page is saved as <build>/demo.png and the program is closed.
B=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/$B/win32/examples/sample-setup.exe"
if [ ! -f "$exe" ]; then
  echo "demo: $exe is missing (make win32 B=$B builds it)" >&2
  exit 1
fi
echo "demo: running $exe on $DISPLAY"
# The harness's own display is an Xvfb it started for this run.
if ! ps -eo args | grep -q "^Xvfb $DISPLAY "; then
  "$root/cmake/wine-run.sh" "$exe"
  exit 0
fi
"$root/cmake/wine-run.sh" "$exe" &
pid=$!
# Wait for the wizard's window (its caption is the first page's title when
# the script shows no title band, else the product's setup title), or the
# language dialog before it (the sample speaks English and Italian).
i=0
while [ $i -lt 300 ]; do
  if xwininfo -root -tree 2>/dev/null | grep -q -e '"Quav Sample Viewer 1.0 Setup"' -e '"Setup Language"'; then break; fi
  sleep 0.2; i=$((i + 1))
done
sleep 1  # let the first paint finish before the screenshot
import -window root "$root/$B/demo.png" && echo "demo: screenshot saved to $B/demo.png"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit 0
