#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, one at a time:
#   scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]   (default 10, every target)
# The targets are those tests/fuzz/CMakeLists.txt lists (the build writes them
# into BUILD/tests/fuzz/targets.txt); a name it does not list is refused. Each
# starts from its seed corpus in tests/fuzz/corpus/<target> (and its dictionary
# tests/fuzz/<target>.dict when there is one); new inputs go to
# BUILD/corpus/<target>, findings to BUILD/findings. BUILD is build/fuzz, or
# $FUZZ_BUILD.
# Prints one line per target with its executions; fails on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-10}
shift || true
out=${FUZZ_BUILD:-build/fuzz}
case "$out" in /*) ;; *) out="$root/$out" ;; esac
cmake --preset fuzz -B "$out" >/dev/null
mapfile -t known <"$out/tests/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
for target in "${targets[@]}"; do
  [[ " ${known[*]} " == *" $target "* ]] || { echo "fuzz.sh: no fuzz target $target (there are: ${known[*]})" >&2; exit 2; }
done
cmake --build "$out" -j2 >"$out/build.log" 2>&1 || { cat "$out/build.log"; exit 1; }
mkdir -p "$out/findings"
status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  log="$out/fuzz-$target.log"
  dict=()
  [ -f "$root/tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
  # Every path is absolute: a target may change its current directory while
  # an input runs.
  if "$out/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$out/findings/$target-" -print_final_stats=1 "${dict[@]}" \
       "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log)"
    status=1
  fi
  execs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  cov=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | sed -E 's/.*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, features \2, corpus \3/' || true)
  echo "fuzz $target: ${execs:-?} executions in ${seconds}s (${cov:-no stats}): $result"
done
exit $status
