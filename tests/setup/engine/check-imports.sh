#!/bin/sh
# Checks that the import tables of the given programs name only DLLs that the
# system keeps in its list of known DLLs (always loaded from the system
# folder). Any other DLL (version.dll, comctl32.dll, ...) would first be
# looked up beside the program, where a planted copy could be waiting; such
# libraries must be loaded at run time from the system folder instead.
# Usage: check-imports.sh OBJDUMP PROGRAM...
objdump=$1
shift
known=" kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 msvcrt comdlg32 shlwapi ntdll \
rpcrt4 sechost combase imm32 setupapi ws2_32 psapi imagehlp normaliz nsi wldap32 gdiplus \
msctf clbcatq coml2 difxapi shcore "
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: *//p' | tr 'A-Z' 'a-z')
  if [ -z "$dlls" ]; then
    echo "$program: no import table found"
    status=1
    continue
  fi
  for dll in $dlls; do
    base=${dll%.dll}
    case "$known" in
      *" $base "*) ;;
      *) echo "$program imports $dll, which is not a known system DLL"; status=1 ;;
    esac
  done
  echo "$program: $(echo $dlls)"
done
exit $status
