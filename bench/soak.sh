#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak run: the headless program for a few minutes, its resident memory sampled
# every ten seconds. Passes when the run ends with exit code 0 and its report
# (so the heap balanced at shut-down: an imbalance ends the run with exit code 2
# and no report), and the resident memory from the sample after set-up to the
# last grew by less than 1 MB.
#   bench/soak.sh [SECONDS] [BUILD_DIR]     (defaults: 180, build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
build=${2:-build/release}
[ -x "$build/vbebench" ] || { cmake --preset release -B "$build" >/dev/null && cmake --build "$build" -j2; }
[ -f "$build/scene/PAL/QUILX.PAL" ] || cmake --build "$build" --target scene >/dev/null
out=$(mktemp /tmp/vbebench-soak.XXXXXX)
trap 'rm -f "$out"' EXIT
cd "$build/scene"
VBEBENCH_DISPLAY=none VBEBENCH_SECONDS="$seconds" ../vbebench >"$out" 2>&1 </dev/null &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  if [ -n "$rss" ]; then
    echo "t=$(( ${#samples[@]} * 10 ))s rss=${rss} kB"
    samples+=("$rss")
  fi
  sleep 10
done
wait "$pid" && code=0 || code=$?
cat "$out"
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
grep -q ' Frames per second$' "$out" || { echo "no report"; exit 1; }
fps=$(awk '/ Frames per second$/ {print $1}' "$out")
echo "frames: about $(awk -v f="$fps" -v s="$seconds" 'BEGIN {printf "%.0f", f * s}')"
# The first sample may come before the scene is loaded; the second is after.
if [ ${#samples[@]} -ge 3 ]; then
  first=${samples[1]}
  last=${samples[${#samples[@]}-1]}
  max=$(printf '%s\n' "${samples[@]:1}" | sort -n | tail -1)
  growth=$(( last - first ))
  echo "resident memory after set-up: first ${first} kB, last ${last} kB, highest ${max} kB, growth ${growth} kB"
  [ "$growth" -lt 1024 ] || exit 1
fi
