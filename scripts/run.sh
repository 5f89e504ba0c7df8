#!/usr/bin/env bash
# Installs what is missing, builds the Release program, makes the default scene
# and runs the benchmark in it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release/scene
# Without a terminal to press a key on and no key source set, run 10 seconds.
if [ ! -t 0 ] && [ -z "${VBEBENCH_FRAMES:-}" ] && [ -z "${VBEBENCH_SECONDS:-}" ]; then
  export VBEBENCH_SECONDS=10
fi
exec ../vbebench
