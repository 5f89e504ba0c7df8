#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vbebench-peers as a command-line tool: --help on standard output with exit
# status 0; every refusal with its reason on standard error and exit status
# 64, before anything is measured; a CSV file that cannot be written refused
# before the run, and one whose writing fails reported with a non-zero status;
# the paired ratios' interval in the table and the CSV file.
#   CommandLineTest.sh VBEBENCH_PEERS
set -uo pipefail
peers=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # status, stderr pattern, arguments...
  local want=$1 pattern=$2; shift 2
  "$peers" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$want" ] || ! grep -q -- "$pattern" "$work/err"; then
    echo "FAILED: vbebench-peers $*: status $got (want $want), stderr: $(head -1 "$work/err")"
    failed=1
  fi
}
"$peers" --help >"$work/out" 2>"$work/err" && grep -q '^usage: vbebench-peers' "$work/out" && [ ! -s "$work/err" ] ||
  { echo "FAILED: --help"; failed=1; }
expect 64 'unknown option --fast' --fast
expect 64 'unexpected argument stray' stray
expect 64 '--seconds takes' --seconds inf
expect 64 '--seconds takes' --seconds 1e300
expect 64 '--seconds takes' --seconds 1e-9
expect 64 '--seconds takes' --seconds 0.1x
expect 64 '--repetitions takes' --repetitions 1.5
expect 64 '--repetitions takes' --repetitions 0
expect 64 '--repetitions needs a value' --repetitions
expect 64 'no row transfer is called' --variant fastest
expect 64 '--clock takes' --clock sundial
expect 1 'cannot write' --csv "$work/no/such/dir/peers.csv" --repetitions 1 --seconds 0.001
if [ -w /dev/full ]; then
  expect 1 'cannot write' --csv /dev/full --repetitions 1 --seconds 0.001
fi
# Standard output holds the table and nothing of the emulated machine's console.
# One round gives no interval: "-" in the table, empty CSV fields, and
# standard error says how many rounds an interval takes.
"$peers" --repetitions 1 --seconds 0.001 --csv "$work/one.csv" >"$work/out" 2>"$work/err"
if grep -q 'VESA' "$work/out" || [ "$(tail -1 "$work/out" | cut -c1-11)" != "frame loop:" ]; then
  echo "FAILED: standard output ends with: $(tail -1 "$work/out")"
  failed=1
fi
if ! grep -q '^(d) memcpy bound .* 1\.00  -$' "$work/out" || ! grep -q 'no 95% interval.*it takes 6$' "$work/err" ||
  [ "$(head -1 "$work/one.csv")" != "peer,median_fps,lowest_fps,highest_fps,x_memcpy,paired_x_memcpy,paired_low,paired_high" ] ||
  ! awk -F'"' 'NR > 1 { n = split($3, v, ","); if (n != 8 || v[6] == "" || v[7] != "" || v[8] != "") exit 1 }' \
    "$work/one.csv"; then
  echo "FAILED: one round: $(grep '^(d)' "$work/out"), $(cat "$work/err"), $(head -2 "$work/one.csv")"
  failed=1
fi
# Six rounds give the lowest to the highest ratio as the interval, around
# the paired median, in the table and in the CSV file.
"$peers" --repetitions 6 --seconds 0.001 --csv "$work/six.csv" >"$work/out" 2>"$work/err"
if grep -q 'no 95% interval' "$work/err" || ! grep -q '^(d) memcpy bound .* 1\.00  1\.00\.\.1\.00$' "$work/out" ||
  ! awk -F'"' 'NR > 1 { n = split($3, v, ","); if (n != 8 || v[7] > v[6] || v[6] > v[8]) exit 1 }' "$work/six.csv"; then
  echo "FAILED: six rounds: $(grep '^(d)' "$work/out"), $(head -1 "$work/err"), $(head -2 "$work/six.csv")"
  failed=1
fi
exit $failed
