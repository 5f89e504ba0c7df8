#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need (when missing), builds the Release
# program and the default scene only, and runs the benchmark in the scene:
#   build/release/vbebench, run in build/release/scene
# Without a terminal on standard input and without a key script of its own
# (VBEBENCH_FRAMES, VBEBENCH_SECONDS), the run lasts 10 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
# Build messages go to standard error: standard output is the program's alone.
cmake --build --preset release --target vbebench vbebench-report scene >&2
cd build/release/scene

if [ ! -t 0 ] && [ -z "${VBEBENCH_FRAMES:-}" ] && [ -z "${VBEBENCH_SECONDS:-}" ]; then
  export VBEBENCH_SECONDS=10
fi

# What is about to happen, in one line.
display=${VBEBENCH_DISPLAY:-auto}
if [ "$display" = auto ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display="in a window if one opens, else headless"; else display=headless; fi
elif [ "$display" = window ]; then
  display="in a window"
else
  display=headless
fi
# "1 second", "1 frame"; "2 seconds", "0.5 seconds".
plural() { if [ "$1" = 1 ]; then echo "$1 $2"; else echo "$1 $2s"; fi; }
if [ -n "${VBEBENCH_SECONDS:-}" ]; then
  stop="for $(plural "$VBEBENCH_SECONDS" second)"
elif [ -n "${VBEBENCH_FRAMES:-}" ]; then
  stop="for $(plural "$VBEBENCH_FRAMES" frame)"
else
  stop="press any key to stop"
fi
echo "run.sh: running build/release/vbebench in build/release/scene, $display; $stop" >&2

# Keys typed while it was building would end the run at once: drop them.
if [ -t 0 ]; then
  while IFS= read -r -s -n 1 -t 0.05 _; do :; done
fi
exec ../vbebench
