#!/bin/sh
# Delay-loaded system DLLs for a Windows program (cmake/QvTargets.cmake,
# qv_delay_load). A DLL named here is loaded when the program first calls one
# of its functions instead of before the program starts: the uninstaller's
# unattended removal never calls user32 or gdi32, and under Wine loading
# user32 alone costs a process some 40 ms (it opens the display).
#
#   delay-imports.sh lib NM DLLTOOL IMPORT-LIB DLL OUT-LIB
#       the delay-import library of DLL, with every function of the
#       toolchain's import library IMPORT-LIB
#   delay-imports.sh refs NM OUT-RSP DELAY-LIB... -- ARCHIVE...
#       the linker options that keep the load stubs of each function of the
#       delay-import libraries that an object of the archives calls
#
# Why the second step: ld drops the code of an import library's member when
# nothing names the member's own symbol, only its __imp_ slot, which is how
# code compiled against the system headers calls; in a delay-import member
# that code is the stub that loads the DLL, so each function used must be
# named once (-u). A function called elsewhere (the C runtime) but not named
# here is imported as before, so the DLL is loaded at start again: the
# uninstaller's import check (tests/uninstall) sees that.
set -eu
# One byte order for sort and comm.
export LC_ALL=C
mode=$1
shift
case "$mode" in
lib)
  nm=$1 dlltool=$2 implib=$3 dll=$4 out=$5
  def=$out.def
  { echo "LIBRARY $dll"; echo "EXPORTS"
    "$nm" "$implib" 2>/dev/null | awk '$2 == "I" && $3 ~ /^__imp__/ { print substr($3, 8) }' | sort -u
  } > "$def"
  rm -f "$out"
  "$dlltool" -k -m i386 -d "$def" -y "$out"
  ;;
refs)
  nm=$1 out=$2
  shift 2
  libs=""
  while [ "$1" != "--" ]; do libs="$libs $1"; shift; done
  shift
  tmp=$out.tmp
  # The functions the archives call through an import slot ...
  for a in "$@"; do "$nm" "$a" 2>/dev/null; done |
    awk '$1 == "U" && $2 ~ /^__imp__/ { print substr($2, 7) }' | sort -u > "$tmp.used"
  # ... that a delay-import library provides (its stubs: the T symbols).
  for l in $libs; do "$nm" "$l" 2>/dev/null; done |
    awk '$2 == "T" && $3 ~ /^_/ { print $3 }' | sort -u > "$tmp.stubs"
  comm -12 "$tmp.used" "$tmp.stubs" | sed 's/^/-Wl,-u,/' > "$tmp"
  rm -f "$tmp.used" "$tmp.stubs"
  mv "$tmp" "$out"
  ;;
*)
  echo "delay-imports.sh: unknown mode $mode" >&2
  exit 2
  ;;
esac
