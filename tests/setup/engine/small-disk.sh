#!/bin/sh
# A small disk for the full-disk tests: "make DIR" mounts a 256 KB memory
# file system on DIR and marks it with the file DIR/mounted; "drop DIR"
# unmounts it. Without the right to mount, nothing is mounted and the tests
# that need the disk skip themselves.
dir=$2
case "$1" in
  make)
    mkdir -p "$dir"
    if ! mountpoint -q "$dir" 2>/dev/null; then
      mount -t tmpfs -o size=256k qvsmalldisk "$dir" 2>/dev/null || exit 0
    fi
    rm -rf "$dir"/* 2>/dev/null
    : > "$dir/mounted"
    ;;
  drop)
    mountpoint -q "$dir" 2>/dev/null && umount "$dir" 2>/dev/null
    rmdir "$dir" 2>/dev/null
    ;;
esac
exit 0
