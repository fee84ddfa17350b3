#!/bin/sh
# Runs every built benchmark and prints its figures: the host programs
# <build>/host/tests/*_bench, then the Windows programs
# <build>/win32/tests/*_wbench.exe under Wine. Argument: the build folder.
# Benchmarks are not tests: the exit status is non-zero only when one fails to run.
B=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
status=0
ran=0
for f in "$B"/host/tests/*_bench; do
  [ -x "$f" ] || continue
  echo "== $(basename "$f")"
  "$f" || { echo "bench $(basename "$f"): FAILED"; status=1; }
  ran=$((ran + 1))
done
for f in "$B"/win32/tests/*_wbench.exe; do
  [ -f "$f" ] || continue
  echo "== $(basename "$f") (Wine)"
  "$here/wine-run.sh" "$f" || { echo "bench $(basename "$f"): FAILED"; status=1; }
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || echo "bench: none built"
exit $status
