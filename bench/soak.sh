#!/usr/bin/env bash
# Soak run: the headless program for a few minutes, its resident memory sampled
# every ten seconds. Passes when the run ends with exit code 0 (so the heap
# balanced at shut-down) and the resident memory after the first sample grew
# by less than 1 MB.
#   bench/soak.sh [SECONDS] [BUILD_DIR]     (defaults: 180, build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
build=${2:-build/release}
[ -x "$build/vbebench" ] || { cmake --preset release >/dev/null && cmake --build --preset release; }
cd "$build/scene"
VBEBENCH_DISPLAY=none VBEBENCH_SECONDS="$seconds" ../vbebench >/tmp/vbebench-soak.out 2>&1 </dev/null &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$rss") && echo "t=$(( ${#samples[@]} * 10 - 10 ))s rss=${rss} kB"
  sleep 10
done
wait "$pid" && code=0 || code=$?
cat /tmp/vbebench-soak.out
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
if [ ${#samples[@]} -ge 2 ]; then
  growth=$(( samples[${#samples[@]}-1] - samples[0] ))
  echo "resident memory: first ${samples[0]} kB, last ${samples[${#samples[@]}-1]} kB, growth ${growth} kB"
  [ "$growth" -lt 1024 ] || exit 1
fi
