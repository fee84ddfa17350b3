#!/bin/sh
# Peer benchmark (make bench-peer; runs inside cmake/harness.sh): the same
# payloads packed and installed by our setup program and by NSIS installers
# (makensis, store and default compression), all run under Wine in this one
# run: ours unattended with /VERYSILENT where the setup program has it (else
# through its wizard worked by the Windows-side driver: Next on the ready
# page, Finish on the end page, Remove and the two answers in the
# uninstaller), NSIS with /S. Each installer is built once and installed and
# removed PEER_RUNS times (default 3); the figures are the medians. Prints one
# table per payload: package size, build time, install and uninstall wall
# time, peak working set of the installer and of the uninstaller, and the
# ratios ours/NSIS; then the summary against NSIS store with the targets.
# Payloads: random bytes (incompressible), 1,000 files of 4 KB in one folder,
# 10,000 files of 1 KB in folders of 100, one file of 512 MB, and none at all
# (the empty package). Our programs are packed as the build makes them
# (stripped, debugging information in NAME.dbg). The 512 MB file is also
# packed stored (--compress=none) beside the default; then two compression
# payloads against NSIS lzma, ours compressed and stored: 200 MB of text in 50
# files (the machine's own source texts) and the DLLs and EXEs of the Wine
# prefix's system folder. PEER_PAYLOADS="files4k empty" runs only the payloads
# named (files4k files1k big512m empty text200m sysdlls).
# Beside them, for the payloads of random files, the floor: a minimal program
# (tests/peer/peer_floor.cpp) that only writes the same files from memory and
# only deletes them, run the same way. BASELINE=<build folder> adds the setup
# program and uninstaller of another build (an earlier commit's) packed with
# that build's own builder, so old and new are measured in one run. The
# installers of a payload take turns run by run, each round starting one
# installer further on, so a change in the machine's load, and the write-back
# the round before leaves, fall on all of them alike.
set -eu
B=$(cd "${1:-build}" && pwd)
. "$(dirname "$0")/wine-env.sh"
MKPACKAGE=$B/host/tools/mkpackage
STUB=$B/win32/setup/installer.exe
UNINST=$B/win32/uninstall/qvuninst.exe
DRIVER=$(find "$B/win32/tests" -name qv_peer_driver.exe | head -n 1)
FLOOR=$(find "$B/win32/tests" -name qv_peer_floor.exe | head -n 1)
command -v makensis >/dev/null || { echo "bench-peer: makensis missing (cmake/deps.sh)"; exit 1; }
for f in "$MKPACKAGE" "$STUB" "$UNINST" "$DRIVER" "$FLOOR"; do
  [ -f "$f" ] || { echo "bench-peer: $f missing (make host win32)"; exit 1; }
done
BASE=
if [ -n "${BASELINE:-}" ]; then
  BASE=$(cd "$BASELINE" && pwd)
  BASE_MKPACKAGE=$BASE/host/tools/mkpackage
  [ -x "$BASE_MKPACKAGE" ] || BASE_MKPACKAGE=$MKPACKAGE
  for f in "$BASE/win32/setup/installer.exe" "$BASE/win32/uninstall/qvuninst.exe"; do
    [ -f "$f" ] || { echo "bench-peer: $f missing (make win32 in the baseline)"; exit 1; }
  done
fi
W=$B/peer
rm -rf "$W"
mkdir -p "$W"
# A publisher ships the programs without their debugging information.
i686-w64-mingw32-strip -o "$W/installer.exe" "$STUB"
i686-w64-mingw32-strip -o "$W/qvuninst.exe" "$UNINST"
STUB=$W/installer.exe
UNINST=$W/qvuninst.exe
if [ -n "$BASE" ]; then
  i686-w64-mingw32-strip -o "$W/base-installer.exe" "$BASE/win32/setup/installer.exe"
  i686-w64-mingw32-strip -o "$W/base-qvuninst.exe" "$BASE/win32/uninstall/qvuninst.exe"
fi
C_DIR=$WINEPREFIX/drive_c/qvpeer
winpath() { echo "Z:$1" | tr / '\\'; }
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
FS=$(printf '\367\367')
LQ=$(printf '\253')
RQ=$(printf '\273')

# make_payload NAME COUNT SIZE PERDIR: COUNT files of SIZE bytes in $W/NAME/files,
# all in that folder (PERDIR 0) or PERDIR to a subfolder d000, d001, ...
make_payload() {
  mkdir -p "$W/$1/files"
  if [ "$2" = 0 ]; then
    return
  elif [ "$2" = 1 ]; then
    head -c "$3" /dev/urandom > "$W/$1/files/f00000"
  else
    head -c $(($2 * $3)) /dev/urandom | (cd "$W/$1/files" && split -b "$3" -d -a 5 - f)
  fi
  [ "$4" = 100 ] || return 0
  # f00000..f00099 go to d000, f00100..f00199 to d001, ...
  (cd "$W/$1/files" && for p in $(ls | cut -c1-4 | sort -u); do
     mkdir "d${p#f}" && mv "$p"?? "d${p#f}/"
   done)
}

# text_payload NAME: 50 files of 4 MB of the machine's own source texts
# (headers, Python, Perl, documents) in $W/NAME/files, in sorted order.
text_payload() {
  mkdir -p "$W/$1/files"
  { find /usr/include /usr/lib/python3 /usr/share/perl /usr/share -type f \( -name '*.h' -o -name '*.py' \
      -o -name '*.pm' -o -name '*.txt' -o -name '*.html' -o -name '*.xml' -o -name '*.js' -o -name '*.c' \
      -o -name '*.css' -o -name '*.tcl' -o -name '*.rst' -o -name '*.md' \) 2>/dev/null | LC_ALL=C sort -u |
      xargs cat 2>/dev/null; } | head -c 209715200 | (cd "$W/$1/files" && split -b 4194304 -d -a 2 - t)
}

# dll_payload NAME: the DLLs and EXEs of the Wine prefix's system folder (real PE files).
dll_payload() {
  mkdir -p "$W/$1/files"
  find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -type f \( -iname '*.dll' -o -iname '*.exe' \) \
    -exec cp {} "$W/$1/files/" \;
}

# The payload's files (paths below files/, with / between the parts) and its folders.
payload_files() { (cd "$W/$1/files" && find . -type f | sed 's|^\./||' | sort); }
payload_dirs() { (cd "$W/$1/files" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r); }

# Our setup script: the ready and end pages only, every file a FILES record,
# the uninstaller and its registration; into C:\qvpeer\LABEL-NAME (LABEL
# ours, or baseline for the baseline's programs) under its own uninstall key.
uninstall_key() { [ "$2" = ours ] && echo "QvPeer_$1" || echo "QvPeer_$2_$1"; }
our_script() {
  name=$1 label=${2:-ours}
  {
    printf '[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Peer %s\r\nUninstall=%s\r\n' "$name" "$(uninstall_key "$name" "$label")"
    printf 'Uninstall text=Peer %s\r\nPageTitle=False\r\nPages=INST;SEND\r\n' "$name"
    printf '[DEFAULT]\r\nBtnPrev=&Back\r\nBtnNext=&Next\r\nBtnCanc=&Cancel\r\n'
    printf '[PAGE_INST]\r\nTitle=Peer INST\r\n[PAGE_SEND]\r\nTitle=Peer SEND\r\nBtnCanc=&Finish\r\n'
    printf '[FILES_GROUPS]\r\nGroups=BASE\r\n'
    printf '[FILES]\r\nDefaultPath=C:\\qvpeer\r\nDefaultDir=%s-%s\r\nList=\r\n' "$label" "$name"
    payload_files "$name" | tr / '\\' | awk -v fs="$FS" -v l="$LQ" -v r="$RQ" \
      '{ printf "\"Groups=BASE%sName=%s@T%s\\%s%sSource=%s\r\n", fs, l, r, $0, fs, $0 }'
    printf '"Groups=BASE%sName=%s@T%s\\QvUninst.exe%sPack id=[UNINSTALLER]%sLogWritten=False\r\n' \
      "$FS" "$LQ" "$RQ" "$FS" "$FS"
    printf '[REGISTER]\r\nList=\r\n"Groups=BASE%sKey=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s@UNINSTKEY%s' \
      "$FS" "$LQ" "$RQ"
    printf '%sName=UninstallString%sType=TEXT%sData=%s@T%s\\QvUninst.exe %s@T%s\\Instlog.lsl\r\n' \
      "$FS" "$FS" "$FS" "$LQ" "$RQ" "$LQ" "$RQ"
    printf '[MENU]\r\nDefaultDir=QvPeer\r\n'
    printf '[UNINSTALLCMD]\r\nTitle=Peer uninstall\r\nPAGE3=Remove the payload.\r\n'
    printf 'UNBTNNEXT=&Next\r\nUNBTNCANC=E&xit\r\nUNBTNSTART=&Remove\r\nDLGSTART=Remove it now?\r\n'
    printf 'DLGENDOK=Removed.\r\nDLGENDOKNC=Partly removed.\r\nDLGCANCEL=Leave?\r\n'
  } > "$W/$name/$label.ini"
}

# The NSIS script: the same files into C:\qvpeer\nsis-NAME-KIND, an uninstaller
# that deletes each file by name and each folder, and the same registration.
nsis_script() {
  name=$1 kind=$2
  dir="C:\\qvpeer\\nsis-$name-$kind"
  key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvPeerNsis_${name}_$kind"
  {
    printf '%s\n' "Unicode false"
    printf '%s\n' "Name \"Peer $name\""
    printf '%s\n' "OutFile \"nsis-$kind.exe\""
    printf '%s\n' "InstallDir \"$dir\""
    printf '%s\n' "RequestExecutionLevel admin"
    [ "$kind" = store ] && printf '%s\n' "SetCompress off"
    [ "$kind" = lzma ] && printf '%s\n' "SetCompressor lzma"
    printf '%s\n' "Section"
    printf '%s\n' "  SetOutPath \"\$INSTDIR\""
    [ -z "$(payload_files "$name")" ] || printf '%s\n' "  File /r \"files\\*.*\""
    printf '%s\n' "  WriteUninstaller \"\$INSTDIR\\uninst.exe\""
    printf '%s\n' "  WriteRegStr HKLM \"$key\" \"UninstallString\" '\"\$INSTDIR\\uninst.exe\"'"
    printf '%s\n' "SectionEnd"
    printf '%s\n' "Section Uninstall"
    payload_files "$name" | tr / '\\' | awk '{ printf "  Delete \"$INSTDIR\\%s\"\n", $0 }'
    payload_dirs "$name" | tr / '\\' | awk '{ printf "  RMDir \"$INSTDIR\\%s\"\n", $0 }'
    printf '%s\n' "  Delete \"\$INSTDIR\\uninst.exe\""
    printf '%s\n' "  RMDir \"\$INSTDIR\""
    printf '%s\n' "  DeleteRegKey HKLM \"$key\""
    printf '%s\n' "SectionEnd"
  } > "$W/$name/nsis-$kind.nsi"
}

# drive ARGS...: the driver's "<ms> <peak KB>", or "fail fail".
drive() {
  out=$(wine "$DRIVER" "$@" 2>/dev/null | tr -d '\r' | tail -n 1)
  case "$out" in
    *[0-9]" "[0-9]*) echo "$out" ;;
    *) echo "fail fail" ;;
  esac
}

# median: the middle of the numbers on stdin ("fail" when one of them failed).
median() {
  sort -n | awk '{ v[NR] = $1; if ($1 == "fail") bad = 1 } END { print (NR == 0 || bad) ? "fail" : v[int((NR + 1) / 2)] }'
}

# The installers of a payload by name: ours, ours-stored, baseline (BASELINE's
# programs), nsis-store, nsis-zlib, nsis-lzma, floor. Each is built once
# (build_of WHO [BUILDER OPTIONS] -> "size build"), then installed and removed
# (install_of WHO, uninstall_of WHO -> "<ms> <peak KB>") into C:\qvpeer\$(folder WHO).
folder() {
  case "$1" in
    ours | ours-stored) echo "ours-$name" ;;
    baseline) echo "baseline-$name" ;;
    nsis-*) echo "nsis-$name-${1#nsis-}" ;;
    floor) echo "floor-$name" ;;
  esac
}

build_of() {
  who=$1
  shift
  t0=$(now)
  case "$who" in
    ours | ours-stored)
      our_script "$name" ours
      "$MKPACKAGE" build --stub "$STUB" --script "$W/$name/ours.ini" --root "$W/$name/files" \
        --out "$W/$name/$who.exe" --entry "[UNINSTALLER]=$UNINST" "$@" >/dev/null ;;
    baseline)
      our_script "$name" baseline
      "$BASE_MKPACKAGE" build --stub "$W/base-installer.exe" --script "$W/$name/baseline.ini" \
        --root "$W/$name/files" --out "$W/$name/baseline.exe" --entry "[UNINSTALLER]=$W/base-qvuninst.exe" \
        "$@" >/dev/null ;;
    nsis-*)
      nsis_script "$name" "${who#nsis-}"
      (cd "$W/$name" && makensis -V1 "$who.nsi" >/dev/null) ;;
    floor)
      echo "0 0"
      return ;;
  esac
  t1=$(now)
  echo "$(stat -c %s "$W/$name/$who.exe") $(secs "$t0" "$t1")"
}

# Ours and the baseline: unattended with /VERYSILENT where the setup program
# has it, else through the wizard worked by the driver; NSIS with /S; the
# floor writing or deleting the payload's files.
install_of() {
  case "$1" in
    ours | ours-stored | baseline)
      if [ "$OURS_SILENT" = 1 ]; then
        drive run "\"$(winpath "$W/$name/$1.exe")\" /VERYSILENT"
      else
        drive setup "$(winpath "$W/$name/$1.exe")" "Peer "
      fi ;;
    nsis-*) drive run "\"$(winpath "$W/$name/$1.exe")\" /S" ;;
    floor) drive run "\"$(winpath "$FLOOR")\" write C:\\qvpeer\\floor-$name $count $size $perdir" ;;
  esac
}

uninstall_of() {
  target="C:\\qvpeer\\$(folder "$1")"
  case "$1" in
    ours | ours-stored | baseline)
      label=ours
      [ "$1" = baseline ] && label=baseline
      if [ "$OURS_SILENT" = 1 ]; then
        drive run "\"$target\\QvUninst.exe\" /VERYSILENT $target\\Instlog.lsl"
      else
        drive uninst "$target\\QvUninst.exe $target\\Instlog.lsl" "Peer uninstall"
      fi
      wine reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(uninstall_key "$name" "$label")" \
        /f >/dev/null 2>&1 || true ;;
    # _?= runs the uninstaller in place, so the driver waits for the removal itself.
    nsis-*) drive run "\"$target\\uninst.exe\" /S _?=$target" ;;
    floor) drive run "\"$(winpath "$FLOOR")\" delete $target $count $perdir" ;;
  esac
}

# rotated N WORD...: the words, the first N (modulo their count) moved to the end.
rotated() {
  n=$(($1 % ($# - 1)))
  shift
  while [ "$n" -gt 0 ]; do
    first=$1
    shift
    set -- "$@" "$first"
    n=$((n - 1))
  done
  echo "$@"
}

# measure WHO...: every installer built, then PEER_RUNS rounds in which each
# is installed and removed in turn; prints one line per installer:
# "WHO size build install peakI uninstall peakU left" (medians; left: the
# largest number of payload files a removal left behind).
measure() {
  for who in "$@"; do
    case "$who" in
      ours-stored) build_of ours-stored --compress=none > "$W/$name/$who.built" ;;
      *) build_of "$who" > "$W/$name/$who.built" ;;
    esac
    : > "$W/$name/$who.runs"
  done
  # Every package is built: the payload's files are not needed any more, and
  # the disk gets their room for the installs (512 MB for big512m).
  rm -rf "$W/$name/files"
  # Each round starts one installer further on: the first install of a
  # round meets the write-back of the round before (for big512m, a 512 MB
  # file), so a fixed order would charge it to one installer every time.
  i=0
  while [ $i -lt "$RUNS" ]; do
    i=$((i + 1))
    order=$(rotated $((i - 1)) "$@")
    for who in $order; do
      inst=$(install_of "$who")
      un=$(uninstall_of "$who")
      left=$(find "$C_DIR/$(folder "$who")" -name 'f*' 2>/dev/null | wc -l)
      echo "$inst $un $left" >> "$W/$name/$who.runs"
      rm -rf "$C_DIR/$(folder "$who")"
    done
  done
  for who in "$@"; do
    r=$W/$name/$who.runs
    # A run the driver could not time ("fail") is named, so a median of "fail" can be told apart.
    grep -n fail "$r" | sed "s/^/($name $who: round /; s/\$/: install, removal, files left)/" >&2 || true
    echo "$who $(cat "$W/$name/$who.built") $(awk '{ print $1 }' "$r" | median) $(awk '{ print $2 }' "$r" | median)" \
         "$(awk '{ print $3 }' "$r" | median) $(awk '{ print $4 }' "$r" | median)" \
         "$(awk '{ print $5 }' "$r" | sort -n | tail -n 1)"
  done
}

# report TITLE < FIGURES: the table of one payload (measure's lines, ours
# first), then ours against every other row.
report() {
  echo
  echo "$1"
  awk '
    function mb(b) { return sprintf("%.1f", b / 1048576) }
    function sec(ms) { return ms == "fail" ? "fail" : sprintf("%.2f", ms / 1000) }
    function ratio(a, b) { return (a == "fail" || b == "fail" || b + 0 == 0) ? "-" : sprintf("%.2f", a / b) }
    function m(kb) { return kb == "fail" ? "fail" : mb(kb * 1024) }
    {
      who[NR] = $1; size[NR] = $2; build[NR] = $3; inst[NR] = $4; pki[NR] = $5
      un[NR] = $6; pku[NR] = $7; left[NR] = $8
    }
    END {
      printf "| %-18s | %10s | %8s | %10s | %12s | %14s | %16s |\n", "installer", "package MB", "build s", \
        "install s", "uninstall s", "peak inst. MB", "peak uninst. MB"
      for (i = 1; i <= NR; i++)
        printf "| %-18s | %10s | %8s | %10s | %12s | %14s | %16s |\n", who[i], mb(size[i]), build[i], \
          sec(inst[i]), sec(un[i]), m(pki[i]), m(pku[i])
      for (i = 2; i <= NR; i++)
        printf "| %-18s | %10s | %8s | %10s | %12s | %14s | %16s |\n", who[1] "/" who[i], ratio(size[1], size[i]), \
          ratio(build[1], build[i]), ratio(inst[1], inst[i]), ratio(un[1], un[i]), ratio(pki[1], pki[i]), \
          ratio(pku[1], pku[i])
      for (i = 1; i <= NR; i++) if (left[i] + 0 > 0) printf "(%s left %d payload files behind)\n", who[i], left[i]
    }'
}

# figure NAME OURS NSIS TARGET [FLOOR [BASELINE]]: one line of the summary
# against NSIS store, the floor and the baseline.
figure() {
  awk -v n="$1" -v a="$2" -v b="$3" -v t="$4" -v f="${5:--}" -v o="${6:--}" -v base="$BASE" 'BEGIN {
    printf "| %-44s | %10s | %10s | %6s | %-10s | %10s | %6s |", n, a, b, q(a, b), t, f, q(a, f)
    if (base != "") printf " %10s | %6s |", o, q(a, o)
    printf "\n" }
    function q(x, y) { return (x == "fail" || y == "fail" || x == "-" || y == "-" || y + 0 == 0) ? "-" : sprintf("%.2f", x / y) }'
}
quot() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || a == "fail" || b == "" || b == "fail" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
secs_of() { case "$1" in fail | "") echo "${1:--}" ;; *) awk -v ms="$1" 'BEGIN { printf "%.2f", ms / 1000 }' ;; esac; }
kb_of() { case "$1" in "") echo - ;; *) awk -v b="$1" 'BEGIN { printf "%.0f KB", b / 1024 }' ;; esac; }

OURS_SILENT=0
grep -q '/VERYSILENT' "$(dirname "$0")/../docs/script-guide.md" 2>/dev/null && OURS_SILENT=1
RUNS=${PEER_RUNS:-3}
echo "bench-peer: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo),"
echo "  $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(wine --version), $(makensis -VERSION)"
echo "  medians of $RUNS installs and removals each, the installers in turn; ours $( [ "$OURS_SILENT" = 1 ] && echo "with /VERYSILENT" || echo "through its wizard, worked by the driver"), NSIS with /S"
[ -z "$BASE" ] || echo "  baseline: the programs of $BASE ($(git -C "$BASE/.." log -1 --format='%h %s' 2>/dev/null || echo "no commit known"))"
BASEROW=
[ -z "$BASE" ] || BASEROW=baseline
mkdir -p "$C_DIR"
: > "$W/summary"
for payload in "files4k 1000 4096 0 1,000 files of 4 KB" \
            "files1k 10000 1024 100 10,000 files of 1 KB, 100 per folder" \
            "big512m 1 536870912 0 one file of 512 MB" "empty 0 0 0 no payload files"; do
  set -- $payload
  name=$1 count=$2 size=$3 perdir=$4
  shift 4
  case " ${PEER_PAYLOADS:-$name} " in *" $name "*) ;; *) continue ;; esac
  make_payload "$name" "$count" "$size" "$perdir"
  # The 512 MB file compressed (the default) and stored.
  stored=
  [ "$name" = big512m ] && stored=ours-stored
  measure ours $stored $BASEROW floor nsis-store nsis-zlib > "$W/$name/figures"
  report "$* ($name)" < "$W/$name/figures"
  sed "s/^/$name /" "$W/$name/figures" >> "$W/summary"
  rm -rf "$W/$name"
done

# The compression payloads: ours (zstd, the default) against ours stored and
# NSIS lzma.
for payload in "text200m text_payload 200 MB of text in 50 files" \
            "sysdlls dll_payload the DLLs and EXEs of the Wine prefix's system folder"; do
  set -- $payload
  name=$1 make=$2
  shift 2
  case " ${PEER_PAYLOADS:-$name} " in *" $name "*) ;; *) continue ;; esac
  $make "$name"
  echo
  echo "($name: $(payload_files "$name" | wc -l) files, $(du -sm "$W/$name/files" | cut -f1) MB)"
  measure ours ours-stored $BASEROW nsis-lzma > "$W/$name/figures"
  report "$* ($name)" < "$W/$name/figures"
  rm -rf "$W/$name"
done

# The issue's figures against NSIS store, the floor and the baseline, from
# the tables above (column C of the figures: 1 size, 3 install, 5 uninstall).
col() { awk -v n="$1" -v w="$2" -v c="$3" '$1 == n && $2 == w { print $(c + 2) }' "$W/summary"; }
secs_col() { secs_of "$(col "$1" "$2" "$3")"; }
line() {  # line TITLE PAYLOAD COLUMN TARGET
  figure "$1" "$(secs_col "$2" ours "$3")" "$(secs_col "$2" nsis-store "$3")" "$4" "$(secs_col "$2" floor "$3")" \
    "$(secs_col "$2" baseline "$3")"
}
echo
echo "Against NSIS store, the floor$( [ -n "$BASE" ] && echo " and the baseline") (seconds; medians):"
printf '| %-44s | %10s | %10s | %6s | %-10s | %10s | %6s |' "figure" "ours" "NSIS store" "ratio" "target" "floor" "/floor"
[ -z "$BASE" ] || printf ' %10s | %6s |' "baseline" "/base"
printf '\n'
line "install, 1,000 x 4 KB" files4k 3 "<= 1.0"
line "install, 10,000 x 1 KB (100 per folder)" files1k 3 "<= 1.0"
figure "growth of install, 1,000 -> 10,000 files" "$(quot "$(col files1k ours 3)" "$(col files4k ours 3)")" \
  "$(quot "$(col files1k nsis-store 3)" "$(col files4k nsis-store 3)")" "ours <= 11" \
  "$(quot "$(col files1k floor 3)" "$(col files4k floor 3)")" "$(quot "$(col files1k baseline 3)" "$(col files4k baseline 3)")"
line "install, one 512 MB file" big512m 3 "<= 0.8"
for n in files4k files1k big512m empty; do
  line "uninstall, $n" $n 5 "<= 1.0"
done
line "install, empty package" empty 3 "<= 1.0"
figure "empty package size (stub, script, uninstaller)" "$(kb_of "$(col empty ours 1)")" "$(kb_of "$(col empty nsis-store 1)")" \
  "-" "-" "$(kb_of "$(col empty baseline 1)")"
BASESTUB= BASEUN=
[ -z "$BASE" ] || BASESTUB=$(kb_of "$(stat -c %s "$W/base-installer.exe")") BASEUN=$(kb_of "$(stat -c %s "$W/base-qvuninst.exe")")
figure "setup stub as packed (stripped)" "$(kb_of "$(stat -c %s "$STUB")")" "-" "<= 400 KB" "-" "$BASESTUB"
figure "uninstaller (stripped)" "$(kb_of "$(stat -c %s "$UNINST")")" "-" "<= 300 KB" "-" "$BASEUN"
[ -z "$BASE" ] || echo "(programs in bytes: setup $(stat -c %s "$STUB") against $(stat -c %s "$W/base-installer.exe"), uninstaller $(stat -c %s "$UNINST") against $(stat -c %s "$W/base-qvuninst.exe"))"
