#!/bin/sh
# The fixture of Acceptance_Signed_wtest: builds a small product's setup with
# the host's package builder, signs it with Authenticode (Debian's
# osslsigncode) under a self-signed certificate made here, and verifies the
# signature; the Windows test then installs the signed setup.
#   sign-setup.sh MKPACKAGE INSTALLER UNINSTALLER OUTDIR   -> OUTDIR/setup.exe
set -eu
mk=$1 stub=$2 un=$3 out=$4
rm -rf "$out"
mkdir -p "$out/files"
printf 'signed payload\r\n' > "$out/files/a.txt"
F=$(printf '\367\367')
L=$(printf '\253')
R=$(printf '\273')
{
  printf '[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Acceptance Signed\r\nUninstall=QvAcc_Signed\r\n'
  printf 'Uninstall text=Acceptance Signed\r\nPageTitle=False\r\nPages=\r\n'
  printf '[FILES_GROUPS]\r\nGroups=BASE\r\n'
  printf '[FILES]\r\nDefaultPath=C:\\qvaccept\\Signed\r\nDefaultDir=App\r\nList=\r\n'
  printf '"Groups=BASE%sName=%s@T%s\\a.txt%sSource=a.txt\r\n' "$F" "$L" "$R" "$F"
  printf '"Groups=BASE%sName=%s@T%s\\qvuninst.exe%sPack id=[UNINSTALLER]%sLogWritten=False\r\n' \
    "$F" "$L" "$R" "$F" "$F"
  printf '[REGISTER]\r\nList=\r\n"Groups=BASE%sKey=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows' "$F"
  printf '\\CurrentVersion\\Uninstall\\%s@UNINSTKEY%s%sName=UninstallString%sType=TEXT%s' "$L" "$R" "$F" "$F" "$F"
  printf 'Data=%s@T%s\\qvuninst.exe %s@T%s\\Instlog.lsl\r\n' "$L" "$R" "$L" "$R"
  printf '[MENU]\r\nDefaultDir=QvAcc_Signed\r\n'
  printf '[DLG_INSTALL]\r\nTitle=Installing\r\nTextFile=Copying\r\n'
} > "$out/product.ini"
"$mk" build --stub "$stub" --script "$out/product.ini" --root "$out/files" --out "$out/unsigned.exe" \
  --entry "[UNINSTALLER]=$un" >/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$out/publisher.key" -out "$out/publisher.crt" \
  -days 2 -subj "/CN=Quav Test Publisher" 2>/dev/null
osslsigncode sign -certs "$out/publisher.crt" -key "$out/publisher.key" -n "Acceptance Signed" \
  -in "$out/unsigned.exe" -out "$out/setup.exe" >/dev/null
if ! osslsigncode verify -CAfile "$out/publisher.crt" -in "$out/setup.exe" > "$out/verify.log" 2>&1; then
  cat "$out/verify.log"
  exit 1
fi
echo "sign-setup: $out/setup.exe signed and verified"
