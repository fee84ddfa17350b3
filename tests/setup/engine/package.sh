#!/bin/sh
# The files of the engine tests' package: a text file with a chosen
# modification time and a versioned library, in OUTDIR/package-files.
# Usage: package.sh SOURCEDIR LIBRARY OUTDIR
src=$1 library=$2 out=$3
root=$out/package-files
rm -rf "$root"
mkdir -p "$root"
cp "$src/package/readme.txt" "$root/readme.txt"
touch -d "2003-04-05 06:07:08" "$root/readme.txt"
cp "$library" "$root/lib.dll"
