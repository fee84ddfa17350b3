#!/bin/sh
# Prints what the Windows programs weigh: the setup program (the stub the
# builder puts in front of every package) and the uninstaller, stripped as a
# publisher ships them, then where the setup program's bytes come from, per
# library and per object file, read from the link map that the build writes
# beside each program (qv_gui_program in cmake/QvTargets.cmake).
#
#   size-report.sh <build folder>          (make size)
#
# BASELINE=<build folder> (a build of an earlier commit) adds its sizes and
# the difference, per library and for the objects that changed most (the
# per-object part needs the baseline's map: a build from before the map was
# written shows only the totals; relinking it with -Wl,-Map gives one).
# SIZE_TOP=N: how many objects to list (default 25). Figures, not a test: the
# exit status is non-zero only when a program is missing.
set -eu
B=$(cd "${1:-build}" && pwd)
TOP=${SIZE_TOP:-25}
STRIP=${STRIP:-i686-w64-mingw32-strip}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stripped FILE: the size of FILE with every symbol and debug link gone.
stripped() {
  "$STRIP" -o "$work/s.exe" "$1" && stat -c %s "$work/s.exe"
}

# sums MAP: "<bytes> <library> <object>" for every input file, over the
# sections the program file holds (code, data, read-only data, unwind
# tables, imports, resources); the program's own objects are "program".
sums() {
  awk '
    function hex(s,   i, v) {
      v = 0; s = tolower(substr(s, 3))
      for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
      return v
    }
    function add(n, f,   lib, obj, k) {
      if (n <= 0) return
      lib = f; obj = f
      if (match(f, /\(.*\)$/)) { lib = substr(f, 1, RSTART - 1); obj = substr(f, RSTART + 1, RLENGTH - 2) }
      sub(/.*\//, "", lib); sub(/.*\//, "", obj)
      if (lib == "objects.a") lib = "program"
      sum[lib " " obj] += n
    }
    BEGIN { split(".text .data .rdata .eh_frame .idata .CRT .tls .rsrc", s, " "); for (i in s) keep[s[i]] = 1 }
    /^Linker script and memory map/ { on = 1; next }
    !on { next }
    /^[^ ]/ { out = $1; pending = 0; next }
    !(out in keep) { next }
    /^ [^ ]+$/ { pending = 1; next }
    /^ [^ ]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { add(hex($3), $4); pending = 0; next }
    pending && /^ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { add(hex($2), $3); pending = 0; next }
    { pending = 0 }
    END { for (k in sum) print sum[k], k }
  ' "$1"
}

# by_library SUMS / by_object SUMS: "<key> <bytes>", sorted by key.
by_library() { awk '{ s[$2] += $1 } END { for (k in s) print k, s[k] }' "$1" | sort; }
by_object() { awk '{ s[$2 "(" $3 ")"] += $1 } END { for (k in s) print k, s[k] }' "$1" | sort; }

# table FILE: "<key> <bytes> [<baseline bytes>]" lines printed as columns,
# largest first (with a baseline: the largest change first), TOP of them
# when a second argument is given.
table() {
  if [ -n "${BASE:-}" ]; then
    awk '{ print $2 - $3, $2, $0 }' "$1" | sort -k1,1nr -k2,2nr |
      awk -v n="${2:-0}" 'n == 0 || NR <= n { printf "  %-58s %9d %9d %+8d\n", $3, $4, $5, $1 }'
  else
    sort -k2,2nr "$1" | awk -v n="${2:-0}" 'n == 0 || NR <= n { printf "  %-58s %9d\n", $1, $2 }'
  fi
}

# joined NAME: the current figures of NAME (a by_* list) with the baseline's.
joined() {
  if [ -n "${BASE:-}" ]; then join -a1 -a2 -e0 -o 0,1.2,2.2 "$work/$1" "$work/base-$1"
  else cat "$work/$1"; fi
}

BASE=
if [ -n "${BASELINE:-}" ]; then BASE=$(cd "$BASELINE" && pwd); fi

echo "== Program sizes, stripped (bytes)"
for p in setup/installer uninstall/qvuninst; do
  exe="$B/win32/$p.exe"
  [ -f "$exe" ] || { echo "size: $exe is not built (make win32)"; exit 1; }
  now=$(stripped "$exe")
  if [ -n "$BASE" ] && [ -f "$BASE/win32/$p.exe" ]; then
    was=$(stripped "$BASE/win32/$p.exe")
    awk -v p="${p#*/}.exe" -v n="$now" -v w="$was" \
      'BEGIN { printf "  %-16s %9d   baseline %9d   %+d (%+.1f KB)\n", p, n, w, n - w, (n - w) / 1024 }'
  else
    printf "  %-16s %9d\n" "${p#*/}.exe" "$now"
  fi
done

map="$B/win32/setup/installer.map"
[ -f "$map" ] || { echo "size: no link map $map (rebuild: make win32)"; exit 0; }
sums "$map" >"$work/sums"
by_library "$work/sums" >"$work/lib"
by_object "$work/sums" >"$work/obj"
if [ -n "$BASE" ]; then
  if [ -f "$BASE/win32/setup/installer.map" ]; then
    sums "$BASE/win32/setup/installer.map" >"$work/base-sums"
    by_library "$work/base-sums" >"$work/base-lib"
    by_object "$work/base-sums" >"$work/base-obj"
  else
    echo "  (the baseline has no link map: totals only)"
    BASE=
  fi
fi
hdr=""
[ -z "$BASE" ] || hdr="     now  baseline   change"
echo "== installer.exe per library (bytes of code, data, imports, resources)$hdr"
joined lib >"$work/t"
table "$work/t"
echo "== installer.exe largest objects${BASE:+ (largest change first)}$hdr"
joined obj >"$work/t"
table "$work/t" "$TOP"
