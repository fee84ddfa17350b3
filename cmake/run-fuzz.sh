#!/bin/sh
# Runs every libFuzzer target of a fuzz build for FUZZ_SECONDS seconds each,
# two at a time, from its seed corpus in tests/fuzz/corpus/<name> when present.
D=${1:-build/fuzz}
S=${FUZZ_SECONDS:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
findings="$(cd "$D" && pwd)/findings"
mkdir -p "$findings"
run_one() {
  f=$1; name=$(basename "$f")
  work="$out/$name"; mkdir -p "$work"
  seeds="$root/tests/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  # Findings go to <fuzz build>/findings/, never into the caller's folder.
  if "$f" -max_total_time="$S" -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" $seeds > "$out/$name.log" 2>&1; then
    echo "fuzz $name: passed ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs in ${S}s)"
  else
    echo "fuzz $name: FAILED"; tail -30 "$out/$name.log"
  fi
}
targets=$(find "$D/tests" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
set -- $targets
while [ $# -gt 0 ]; do
  run_one "$1" & p1=$!
  shift
  if [ $# -gt 0 ]; then run_one "$1" & p2=$!; shift; wait $p2; fi
  wait $p1
done
rm -rf "$out"
