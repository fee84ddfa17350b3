#!/bin/sh
# Checks that the program's import table names none of the given DLLs: they
# are delay-loaded, so a run that never calls them (the unattended removal)
# never loads them. A call the delay-import stubs miss (cmake/delay-imports.sh)
# puts its DLL back into the import table.
# Usage: check-delay-loaded.sh OBJDUMP PROGRAM DLL...
objdump=$1 program=$2
shift 2
dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: *//p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "$program: no import table found"; exit 1; }
status=0
for dll in "$@"; do
  case " $(echo $dlls) " in
    *" $dll "*) echo "$program imports $dll at start (it is to be delay-loaded)"; status=1 ;;
  esac
done
echo "$program: $(echo $dlls)"
exit $status
