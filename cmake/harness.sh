#!/bin/sh
# Runs a command with the Wine test environment around it: one Xvfb display and
# one project-local Wine prefix (made once with wineboot and then reused), with a
# persistent wineserver so that the many short test programs start fast.
# Everything started here is torn down when the command ends.
set -u
. "$(dirname "$0")/wine-env.sh"
mkdir -p "$QV_BUILD"

xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$QV_BUILD/.display"
}
trap cleanup EXIT INT TERM

if [ "${QV_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  # A free display number; retried when another run took the same one first.
  n=$(( 90 + $$ % 50 ))
  while :; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ] && kill -0 $xvfb_pid 2>/dev/null; do
      sleep 0.1; i=$((i + 1))
    done
    kill -0 $xvfb_pid 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] && break
    n=$((n + 1))
  done
  export DISPLAY=":$n"
fi
echo "$DISPLAY" > "$QV_BUILD/.display"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "harness: creating the Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1
  wineserver -k 2>/dev/null
fi
wineserver -p
# No window manager runs on the private display: Wine must not hand windows to
# one, or every hidden or destroyed top-level window waits 2 s for its answer.
managed=Y
[ -n "$xvfb_pid" ] && managed=N
grep -q "\"Managed\"=\"$managed\"" "$WINEPREFIX/user.reg" 2>/dev/null ||
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f >/dev/null 2>&1 </dev/null
# Texts in Chinese and Japanese: the faces the programs' windows use are linked
# to the CJK font of Debian's fonts-wqy-microhei (cmake/deps.sh), which Wine
# finds through fontconfig, as Windows links its own faces to its CJK fonts.
# Written once per prefix.
cjk_file=wqy-microhei.ttc
cjk_link="$cjk_file,WenQuanYi Micro Hei"
if ! grep -q "\"Tahoma\"=str(7):\"$cjk_link" "$WINEPREFIX/system.reg" 2>/dev/null &&
   fc-list 2>/dev/null | grep -q "$cjk_file"; then
  rest='MSGOTHIC.TTC,MS UI Gothic\0MINGLIU.TTC,PMingLiU\0SIMSUN.TTC,SimSun\0GULIM.TTC,Gulim\0SEGUISYM.TTF,Segoe UI Symbol'
  for face in Tahoma "Microsoft Sans Serif" "Segoe UI" Arial; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d "$cjk_link\\0$rest" /f >/dev/null 2>&1 </dev/null
  done
fi
# Start Wine's own services now, detached from the caller's output: a service
# started by the first test program would keep the test runner's pipes open.
wine wineboot >/dev/null 2>&1 </dev/null
"$@"
rc=$?
exit $rc
