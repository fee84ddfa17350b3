# Sourced by the Wine scripts: the build folder's own prefix, quiet and without Mono/Gecko.
# QV_BUILD selects the build folder (default: build/ of the source tree).
QV_ROOT=$(cd "$(dirname "$0")/.." && pwd)
QV_BUILD="${QV_BUILD:-$QV_ROOT/build}"
export WINEPREFIX="${QV_WINEPREFIX:-$QV_BUILD/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Without the menu builder: Wine starts it for every shortcut saved below the
# start menu, and it opens the shortcut while a test may be deleting it.
# Without the debugger: a program that crashes ends at once with its
# exception code, which the test reports; the debugger Wine would start for
# it keeps the test's output open and the test runner waiting for ever.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}"
[ -n "${DISPLAY:-}" ] || [ ! -f "$QV_BUILD/.display" ] || export DISPLAY="$(cat "$QV_BUILD/.display")"
