#!/bin/sh
# make crash-test: the crash series under Wine (run inside cmake/harness.sh).
# Usage: crash-test.sh BUILD_DIR. CRASH_RUNS (default 40) kills per random
# series, CRASH_SEED (default 1) their moments; CRASH_SERIES picks series
# (default: all four). Prints each series' figures; fails only when a series
# could not run (differences are its findings, not failures).
set -u
build=${1:?build folder}
exe=$build/win32/tests/crash_series.exe
runs=${CRASH_RUNS:-40}
seed=${CRASH_SEED:-1}
status=0
for series in ${CRASH_SERIES:-random-update random-removal steps-update steps-removal}; do
  echo "== $series"
  start=$(date +%s)
  ./cmake/wine-run.sh "$exe" "$series" "$runs" "$seed" | tr -d '\r' || status=1
  echo "   ($(( $(date +%s) - start )) s)"
done
exit $status
