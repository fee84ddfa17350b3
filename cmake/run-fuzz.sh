#!/bin/sh
# Runs every libFuzzer target of a fuzz build for FUZZ_SECONDS seconds each,
# FUZZ_JOBS at a time (default 2), from its seed corpus in
# tests/fuzz/corpus/<name> when present. Prints one line per target with its
# runs, coverage and findings; exits non-zero when any target failed.
D=${1:-build/fuzz}
S=${FUZZ_SECONDS:-20}
J=${FUZZ_JOBS:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
findings="$(cd "$D" && pwd)/findings"
mkdir -p "$findings"
touch "$out/start"

# The value after "<label>" in the last line of the log that holds it.
last_figure() {
  grep -o "$1 *[0-9]*" "$2" | tail -1 | grep -o '[0-9]*$'
}

# Fuzzes one target and leaves its summary (and on failure the end of its
# log) in $out/<name>.sum, so that parallel runs report in a fixed order.
run_one() {
  f=$1; name=$(basename "$f")
  work="$out/$name"; mkdir -p "$work"
  seeds="$root/tests/fuzz/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  log="$out/$name.log"
  # Findings go to <fuzz build>/findings/, never into the caller's folder. An
  # input that takes longer than 15 s counts as a hang.
  "$f" -max_total_time="$S" -timeout=15 -rss_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" $seeds > "$log" 2>&1
  rc=$?
  # Crashes, leaks, hangs and memory exhaustion; inputs that were only slow
  # (slow-unit-*) are kept too but fail nothing.
  found=$(find "$findings" -newer "$out/start" \( -name "$name-crash-*" -o -name "$name-leak-*" \
    -o -name "$name-timeout-*" -o -name "$name-oom-*" \) | wc -l)
  slow=$(find "$findings" -newer "$out/start" -name "$name-slow-unit-*" | wc -l)
  figures="$(last_figure 'stat::number_of_executed_units:' "$log") runs in ${S}s,"
  figures="$figures cov $(last_figure 'cov:' "$log"), ft $(last_figure 'ft:' "$log"), $found found"
  [ "$slow" = 0 ] || figures="$figures, $slow slow"
  if [ $rc = 0 ] && [ "$found" = 0 ]; then
    echo "fuzz $name: passed ($figures)" > "$out/$name.sum"
  else
    { echo "fuzz $name: FAILED ($figures)"; tail -30 "$log"; } > "$out/$name.sum"
  fi
}

targets=$(find "$D/tests" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
[ -n "$targets" ] || { echo "fuzz: no targets"; rm -rf "$out"; exit 0; }
set -- $targets
failed=0
while [ $# -gt 0 ]; do
  pids=""; names=""; i=0
  while [ $# -gt 0 ] && [ $i -lt "$J" ]; do
    run_one "$1" & pids="$pids $!"; names="$names $(basename "$1")"
    shift; i=$((i + 1))
  done
  for p in $pids; do wait "$p"; done
  for n in $names; do
    cat "$out/$n.sum"
    grep -q '^fuzz .* FAILED' "$out/$n.sum" && failed=1
  done
done
rm -rf "$out"
[ $failed = 0 ]
