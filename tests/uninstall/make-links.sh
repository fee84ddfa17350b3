#!/bin/sh
# make: C:\qvremoval_links\Prog\Through -> ..\Outside (a folder link) and
# C:\qvremoval_links\Prog\Linked.dat -> ..\Outside\target.dat (a file link)
# in the Wine prefix; drop: removes them again (rm does not follow links).
set -eu
dir="${WINEPREFIX:-$HOME/.wine}/drive_c/qvremoval_links"
rm -rf "$dir"
[ "${1:-make}" = drop ] && exit 0
mkdir -p "$dir/Prog" "$dir/Outside"
echo target > "$dir/Outside/target.dat"
ln -s ../Outside "$dir/Prog/Through"
ln -s ../Outside/target.dat "$dir/Prog/Linked.dat"
