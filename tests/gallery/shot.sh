#!/bin/sh
# Starts the gallery under Wine, waits until it has painted, saves a screenshot
# of the display through ImageMagick and closes the gallery again (make gallery).
# Arguments: gallery.exe, the PNG to write, further arguments of the gallery.
set -u
exe=$1
out=$2
shift 2
QV_BUILD=${QV_BUILD:-$(cd "$(dirname "$out")" && pwd)}
. "$(dirname "$0")/../../cmake/wine-env.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
ready="$dir/ready"
rm -f "$out"
wine "$exe" "$@" --ready "Z:$(printf '%s' "$ready" | tr / '\\')" >/dev/null 2>&1 </dev/null &
pid=$!
i=0
while [ ! -e "$ready" ] && [ $i -lt 600 ] && kill -0 $pid 2>/dev/null; do
  sleep 0.1
  i=$((i + 1))
done
if [ ! -e "$ready" ]; then
  echo "gallery: no window painted within 60 s"
  kill $pid 2>/dev/null
  exit 1
fi
import -window root "$out"
rc=$?
touch "$ready.quit"
i=0
while kill -0 $pid 2>/dev/null && [ $i -lt 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
kill $pid 2>/dev/null
[ $rc = 0 ] && [ -s "$out" ] || { echo "gallery: no screenshot"; exit 1; }
echo "gallery: $(identify "$out")"
