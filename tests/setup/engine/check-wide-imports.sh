#!/bin/sh
# Checks that the given programs import no A (ANSI) function of the system
# libraries whose texts are ours: every text goes through the W forms. The
# only A imports allowed come from the compiler's runtime, with fixed ASCII
# names or none, and have no text of ours:
#   GetStartupInfoA      MinGW's start-up code (crt2.o) reads the start-up flags
#   GetModuleHandleA,    GCC's frame registration (crtbegin.o) looks for the
#   LoadLibraryA         libgcc DLL by its name; MinGW's delay-load helper
#                        (delayimp.o) loads the delayed DLLs by their names
#   CreateEventA,        the threads library (libwinpthread) makes unnamed
#   CreateSemaphoreA,    events and semaphores and writes its own debug
#   OutputDebugStringA   messages (the builder only)
#   FormatMessageA       the C++ library's std::system_error texts (the builder only)
# Usage: check-wide-imports.sh OBJDUMP PROGRAM...
objdump=$1
shift
checked=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll version.dll comctl32.dll comdlg32.dll shlwapi.dll "
allowed=" GetStartupInfoA GetModuleHandleA LoadLibraryA CreateEventA CreateSemaphoreA OutputDebugStringA FormatMessageA "
status=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | awk '
    /DLL Name:/ { dll = tolower($3) }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_0-9]+$/ { print dll ":" $3 }')
  if [ -z "$imports" ]; then
    echo "$program: no import table found"
    status=1
    continue
  fi
  count=0
  refused=0
  for entry in $imports; do
    dll=${entry%%:*}
    name=${entry#*:}
    case "$checked" in *" $dll "*) ;; *) continue ;; esac
    case "$name" in *[a-z0-9]A) ;; *) continue ;; esac
    case "$allowed" in
      *" $name "*) ;;
      *) echo "$program imports $name of $dll: an A function"; refused=$((refused + 1)) ;;
    esac
    count=$((count + 1))
  done
  [ "$refused" -eq 0 ] || status=1
  echo "$program: $count A imports, $refused outside the runtime's allowed list"
done
exit $status
