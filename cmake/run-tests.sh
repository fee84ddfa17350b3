#!/bin/sh
# Runs every test suite and prints one closing line "N passed, N failed".
# Argument: the build folder. Exit status non-zero on any failure.
B=${1:-build}
passed=0
failed=0
log=$(mktemp)

count() {  # $1 = suite label; reads CTest output from $log
  p=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log")
  f=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Failed|Not Run|Timeout|Exception)' "$log")
  echo "== $1: $p passed, $f failed"
  passed=$((passed + p))
  failed=$((failed + f))
}

suite() {  # $1 = label, $2 = build dir, rest = extra ctest args
  label=$1; dir=$2; shift 2
  echo "== $label"
  ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$log"
  count "$label"
}

suite host "$B/host" -j"$(nproc)"
suite host-asan "$B/host-asan" -j"$(nproc)"
suite win32 "$B/win32" -j2

echo "== fuzz"
if FUZZ_SECONDS=${FUZZ_SECONDS:-20} ./cmake/run-fuzz.sh "$B/fuzz" > "$log" 2>&1; then :; fi
cat "$log" | grep -E '^fuzz '
p=$(grep -c '^fuzz .* passed' "$log"); f=$(grep -c '^fuzz .* FAILED' "$log")
[ "$f" = 0 ] || grep -v '^#' "$log" | tail -40
passed=$((passed + p)); failed=$((failed + f))
rm -f "$log"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
