#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The frame rate with the window shown against the same run headless.
#
#   bench/window-ratio.sh [BUILD_DIR] [PAIRS] [SECONDS]
#
# Starts an X server of its own (Xvfb, 640 x 400 x 24, no window manager), makes
# the default scene, then alternates runs of SECONDS each: VBEBENCH_DISPLAY=window
# on that server, then VBEBENCH_DISPLAY=none, PAIRS times. Each figure is the
# program's own report (frames per second). Prints one line per pair and the
# median, lowest and highest ratio of the pairs. Run it at normal priority on an
# otherwise quiet machine; BUILD_DIR defaults to build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
pairs=${2:-5}
seconds=${3:-4}
[ -x "$build/vbebench" ] || { echo "no $build/vbebench: build it first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 640x400x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
"$build/vbebench-scene" "$work" >/dev/null

# One run's frames per second, as the program reports it.
run() {
  (cd "$work" && env DISPLAY="$display" VBEBENCH_DISPLAY="$1" VBEBENCH_SECONDS="$seconds" "$build/vbebench" </dev/null) |
    awk '/Frames per second/ { print $1 }'
}

ratios=()
printf '%-5s %12s %12s %7s\n' pair window none ratio
for i in $(seq "$pairs"); do
  window=$(run window)
  none=$(run none)
  ratio=$(awk -v w="$window" -v n="$none" 'BEGIN { printf "%.3f", w / n }')
  ratios+=("$ratio")
  printf '%-5s %12s %12s %7s\n' "$i" "$window" "$none" "$ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "window/none: median %.3f, lowest %.3f, highest %.3f (%d pairs of %s s)\n", m, r[1], r[NR], NR, "'"$seconds"'" }'
