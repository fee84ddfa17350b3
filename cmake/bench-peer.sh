#!/bin/sh
# Peer benchmark (make bench-peer; runs inside cmake/harness.sh): the same
# payloads packed and installed by our setup program and by NSIS installers
# (makensis, store and default compression), all run under Wine in this one
# run, unattended: ours through its wizard worked by the Windows-side driver
# (Next on the ready page, Finish on the end page, Remove and the two answers
# in the uninstaller), NSIS with /S. Prints one table per payload: package
# size, build time, install and uninstall wall time, peak working set of the
# installer and of the uninstaller, and the ratios ours/NSIS.
# Payloads: random bytes (incompressible), 1,000 files of 4 KB, 10,000 files
# of 1 KB, one file of 512 MB. Our programs are packed stripped, as shipped.
set -eu
B=$(cd "${1:-build}" && pwd)
. "$(dirname "$0")/wine-env.sh"
MKPACKAGE=$B/host/tools/mkpackage
STUB=$B/win32/setup/installer.exe
UNINST=$B/win32/uninstall/qvuninst.exe
DRIVER=$(find "$B/win32/tests" -name qv_peer_driver.exe | head -n 1)
command -v makensis >/dev/null || { echo "bench-peer: makensis missing (cmake/deps.sh)"; exit 1; }
for f in "$MKPACKAGE" "$STUB" "$UNINST" "$DRIVER"; do
  [ -f "$f" ] || { echo "bench-peer: $f missing (make host win32)"; exit 1; }
done
W=$B/peer
rm -rf "$W"
mkdir -p "$W"
# A publisher ships the programs without their debugging information.
i686-w64-mingw32-strip -o "$W/installer.exe" "$STUB"
i686-w64-mingw32-strip -o "$W/qvuninst.exe" "$UNINST"
STUB=$W/installer.exe
UNINST=$W/qvuninst.exe
C_DIR=$WINEPREFIX/drive_c/qvpeer
winpath() { echo "Z:$1" | tr / '\\'; }
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
FS=$(printf '\367\367')
LQ=$(printf '\253')
RQ=$(printf '\273')

# make_payload NAME COUNT SIZE: COUNT files of SIZE bytes in $W/NAME/files.
make_payload() {
  mkdir -p "$W/$1/files"
  if [ "$2" = 1 ]; then
    head -c "$3" /dev/urandom > "$W/$1/files/f00000"
  else
    head -c $(($2 * $3)) /dev/urandom | (cd "$W/$1/files" && split -b "$3" -d -a 5 - f)
  fi
}

# Our setup script: the ready and end pages only, every file a FILES record,
# the uninstaller and its registration.
our_script() {
  name=$1
  {
    printf '[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Peer %s\r\nUninstall=QvPeer_%s\r\n' "$name" "$name"
    printf 'Uninstall text=Peer %s\r\nPageTitle=False\r\nPages=INST;SEND\r\n' "$name"
    printf '[DEFAULT]\r\nBtnPrev=&Back\r\nBtnNext=&Next\r\nBtnCanc=&Cancel\r\n'
    printf '[PAGE_INST]\r\nTitle=Peer INST\r\n[PAGE_SEND]\r\nTitle=Peer SEND\r\nBtnCanc=&Finish\r\n'
    printf '[FILES_GROUPS]\r\nGroups=BASE\r\n'
    printf '[FILES]\r\nDefaultPath=C:\\qvpeer\r\nDefaultDir=ours-%s\r\nList=\r\n' "$name"
    ls "$W/$name/files" | awk -v fs="$FS" -v l="$LQ" -v r="$RQ" \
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
  } > "$W/$name/product.ini"
}

# The NSIS script: the same files into C:\qvpeer\nsis-NAME-KIND, an uninstaller
# that deletes each file by name, and the same registration.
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
    printf '%s\n' "Section"
    printf '%s\n' "  SetOutPath \"\$INSTDIR\""
    printf '%s\n' "  File /r \"files\\*.*\""
    printf '%s\n' "  WriteUninstaller \"\$INSTDIR\\uninst.exe\""
    printf '%s\n' "  WriteRegStr HKLM \"$key\" \"UninstallString\" '\"\$INSTDIR\\uninst.exe\"'"
    printf '%s\n' "SectionEnd"
    printf '%s\n' "Section Uninstall"
    ls "$W/$name/files" | awk '{ printf "  Delete \"$INSTDIR\\%s\"\n", $0 }'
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

# One row of figures per installer: NAME KIND -> "size build install uninstall peakI peakU".
measure_ours() {
  name=$1
  our_script "$name"
  t0=$(now)
  "$MKPACKAGE" build --stub "$STUB" --script "$W/$name/product.ini" --root "$W/$name/files" \
    --out "$W/$name/ours.exe" --entry "[UNINSTALLER]=$UNINST" >/dev/null
  t1=$(now)
  size=$(stat -c %s "$W/$name/ours.exe")
  inst=$(drive setup "$(winpath "$W/$name/ours.exe")" "Peer ")
  target="C:\\qvpeer\\ours-$name"
  un=$(drive uninst "$target\\QvUninst.exe $target\\Instlog.lsl" "Peer uninstall")
  left=$(find "$C_DIR/ours-$name" -name 'f*' 2>/dev/null | wc -l)
  rm -rf "$C_DIR/ours-$name"
  wine reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QvPeer_$name" /f \
    >/dev/null 2>&1 || true
  echo "$size $(secs "$t0" "$t1") $inst $un $left"
}

measure_nsis() {
  name=$1 kind=$2
  nsis_script "$name" "$kind"
  t0=$(now)
  (cd "$W/$name" && makensis -V1 "nsis-$kind.nsi" >/dev/null)
  t1=$(now)
  size=$(stat -c %s "$W/$name/nsis-$kind.exe")
  inst=$(drive run "\"$(winpath "$W/$name/nsis-$kind.exe")\" /S")
  target="C:\\qvpeer\\nsis-$name-$kind"
  # _?= runs the uninstaller in place, so the driver waits for the removal itself.
  un=$(drive run "\"$target\\uninst.exe\" /S _?=$target")
  left=$(find "$C_DIR/nsis-$name-$kind" -name 'f*' 2>/dev/null | wc -l)
  rm -rf "$C_DIR/nsis-$name-$kind"
  echo "$size $(secs "$t0" "$t1") $inst $un $left"
}

# report TITLE OURS STORE DEFAULT: the table of one payload.
report() {
  echo
  echo "$1"
  printf '%s\n%s\n%s\n' "ours $2" "nsis-store $3" "nsis-zlib $4" | awk '
    function mb(b) { return sprintf("%.1f", b / 1048576) }
    function sec(ms) { return ms == "fail" ? "fail" : sprintf("%.2f", ms / 1000) }
    function ratio(a, b) { return (a == "fail" || b == "fail" || b + 0 == 0) ? "-" : sprintf("%.2f", a / b) }
    function m(kb) { return kb == "fail" ? "fail" : mb(kb * 1024) }
    {
      who[NR] = $1; size[NR] = $2; build[NR] = $3; inst[NR] = $4; pki[NR] = $5
      un[NR] = $6; pku[NR] = $7; left[NR] = $8
    }
    END {
      printf "| %-16s | %10s | %8s | %10s | %12s | %14s | %16s |\n", "installer", "package MB", "build s", \
        "install s", "uninstall s", "peak inst. MB", "peak uninst. MB"
      for (i = 1; i <= 3; i++)
        printf "| %-16s | %10s | %8s | %10s | %12s | %14s | %16s |\n", who[i], mb(size[i]), build[i], \
          sec(inst[i]), sec(un[i]), m(pki[i]), m(pku[i])
      for (i = 2; i <= 3; i++)
        printf "| %-16s | %10s | %8s | %10s | %12s | %14s | %16s |\n", "ours/" who[i], ratio(size[1], size[i]), \
          ratio(build[1], build[i]), ratio(inst[1], inst[i]), ratio(un[1], un[i]), ratio(pki[1], pki[i]), \
          ratio(pku[1], pku[i])
      for (i = 1; i <= 3; i++) if (left[i] + 0 > 0) printf "(%s left %d payload files behind)\n", who[i], left[i]
    }'
}

echo "bench-peer: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo),"
echo "  $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(wine --version), $(makensis -VERSION)"
mkdir -p "$C_DIR"
for payload in "files4k 1000 4096 1,000 files of 4 KB" "files1k 10000 1024 10,000 files of 1 KB" \
            "big512m 1 536870912 one file of 512 MB"; do
  set -- $payload
  name=$1 count=$2 size=$3
  shift 3
  make_payload "$name" "$count" "$size"
  ours=$(measure_ours "$name")
  store=$(measure_nsis "$name" store)
  zlib=$(measure_nsis "$name" zlib)
  report "$* ($name)" "$ours" "$store" "$zlib"
  rm -rf "$W/$name"
done
