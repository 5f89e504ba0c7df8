#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 10)
# Each target starts from its seed corpus in tests/fuzz/corpus/<target>; new
# inputs go to build/fuzz/corpus/<target>, findings to build/fuzz/findings.
# Prints one line per target with its executions; fails on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
out=build/fuzz
mkdir -p "$out/findings"
status=0
for target in LoadSprite LoadPalette TextToInt Settings; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  log="$out/fuzz-$target.log"
  if "$out/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
       "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log)"
    status=1
  fi
  execs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  echo "fuzz $target: ${execs:-?} executions in ${seconds}s: $result"
done
exit $status
