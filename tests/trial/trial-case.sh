#!/bin/sh
# One case of "mkpackage test" on a variant of the sample product: builds the
# variant's setup with the host's package builder (the sample script with one
# change made here), runs the trial on it and checks the trial's verdict and
# the line that names what it found.
#   trial-case.sh CASE MKPACKAGE INSTALLER UNINSTALLER SAMPLE-DIR SAMPLE-SETUP WORK BASE-PREFIX
# CASE: sample (passes), upgrade (from a version 0.9 of the sample: passes),
# leftover (a FILES record with LogWritten=False: the removal leaves it),
# missing (a program run by the setup deletes an installed file), failing
# (a target folder without a drive: exit code 1603).
set -eu
case=$1 mk=$2 stub=$3 un=$4 sample=$5 setup=$6 work=$7 base=$8
dir="$work/$case"
rm -rf "$dir"
mkdir -p "$dir"

# The sample's script with one sed program applied, built to $dir/$1.exe.
variant() {
  sed "$2" "$sample/product.ini.in" > "$dir/$1.ini"
  "$mk" build --stub "$stub" --script "$dir/$1.ini" --root "$sample/files" --out "$dir/$1.exe" \
    --entry "[UNINSTALLER]=$un" --entry "[SIDE]=$(dirname "$setup")/side.bmp" \
    --entry "[WELCOME]=$(dirname "$setup")/welcome.bmp" >/dev/null
}

# Runs the trial; checks its exit status and that each further argument is a
# line of its output.
expect() {
  want=$1
  shift
  status=0
  "$mk" test "$target" --base-prefix "$base" --junit "$dir/junit.xml" $extra > "$dir/out.txt" 2>&1 || status=$?
  cat "$dir/out.txt"
  [ "$status" = "$want" ] || { echo "trial-case: exit status $status, expected $want"; exit 1; }
  for line in "$@"; do
    grep -qxF "$line" "$dir/out.txt" || { echo "trial-case: no line: $line"; exit 1; }
  done
  grep -q '<testcase ' "$dir/junit.xml" || { echo "trial-case: no JUnit report"; exit 1; }
}

target=$setup extra=""
T='C:\Program Files (x86)\Quav Sample Viewer'
case $case in
  sample)
    expect 0 "ok   removal leaves the machine as before" "ok   file $T\\doc\\manual.txt"
    ;;
  upgrade)
    variant old 's/^Version=1.0/Version=0.9/'
    extra="--upgrade-from $dir/old.exe"
    expect 0 "ok   install earlier version exits 0" "ok   install setup exits 0" \
      "ok   removal leaves the machine as before"
    ;;
  leftover)
    variant leftover '/^"Groups=BASE÷÷Name=«@T»\\viewer.cfg/a\
"Groups=BASE÷÷Name=«@T»\\kept.dat÷÷Source=bin/viewer.cfg÷÷LogWritten=False'
    target=$dir/leftover.exe
    expect 1 "ok   file $T\\kept.dat" \
      "FAIL removal leaves the machine as before: left: file $T\\kept.dat"
    ;;
  missing)
    variant missing '/^"Groups=BASE÷÷Caption=Show/i\
"Groups=BASE÷÷Command=«@S»\\cmd.exe÷÷Args=/c del "«@T»\\viewer.cfg"'
    target=$dir/missing.exe
    expect 1 "FAIL file $T\\viewer.cfg: missing after the install"
    ;;
  failing)
    variant failing 's/^DefaultPath=«@PF»/DefaultPath=NoDrive/'
    target=$dir/failing.exe
    expect 1 "FAIL install setup exits 0: exit code 1603 (failed; what the run did was rolled back)"
    ;;
  *) echo "trial-case: unknown case $case"; exit 2 ;;
esac
