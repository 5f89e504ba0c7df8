#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Charts of the benchmarks, drawn by gnuplot from their own CSV output:
#   peers.svg          the peers side by side (vbebench-peers --csv), median
#                      frames per second with the lowest and highest repetition;
#   frame-sprites.svg  the cost of a frame against the number of sprites
#                      (vbebench-micro, BM_FrameSprites), median of 9 with the
#                      standard deviation.
# The CSV files are kept beside the charts, so a chart can be redrawn from them.
#   bench/charts.sh [BUILD_DIR [OUT_DIR]]     (defaults: build/release, docs/charts)
#   CHARTS_FROM_CSV=1 bench/charts.sh ...     draws from the CSV files in OUT_DIR
#                                             without running the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs/charts}
mkdir -p "$out"
out=$(cd "$out" && pwd)
command -v gnuplot >/dev/null || { echo "charts.sh: gnuplot is needed (Debian: gnuplot-nox)" >&2; exit 1; }

if [ -z "${CHARTS_FROM_CSV:-}" ]; then
  if [ ! -x "$build/bench/vbebench-peers" ] || [ ! -x "$build/bench/vbebench-micro" ]; then
    cmake --preset release -B "$build" >/dev/null
    cmake --build "$build" -j2 --target vbebench-peers vbebench-micro
  fi
  "$build/bench/vbebench-peers" --csv "$out/peers.csv" | tee "$out/peers.txt"
  "$build/bench/vbebench-micro" --benchmark_filter='^BM_FrameSprites/' --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$out/frame-sprites.csv"
fi

# The processor, as vbebench-peers names it.
processor=$(sed -n 's/^processor: \([^;]*\);.*/\1/p' "$out/peers.txt" 2>/dev/null | sed 's/ ([^)]*)//' || true)
processor=${processor:-this machine}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peers: short name (the description in parentheses dropped), median, lowest,
# highest, x memcpy.
awk -F'"' 'NR > 1 { split($3, v, ","); name = $2; sub(/ \(.*\)$/, "", name);
                    printf "\"%s\" %s %s %s %s\n", name, v[2], v[3], v[4], v[5] }' \
  "$out/peers.csv" >"$work/peers.dat"

# Frame cost: sprites, median and standard deviation of the real time in us.
awk -F, '/BM_FrameSprites\/sprites:[0-9]+_(median|stddev)"/ {
           match($1, /sprites:[0-9]+/); n = substr($1, RSTART + 8, RLENGTH - 8) + 0; scale = ($5 == "ns") ? 1e-3 : ($5 == "ms" ? 1e3 : 1);
           if ($1 ~ /_median/) m[n] = $3 * scale; else s[n] = $3 * scale; seen[n] = 1 }
         END { for (n in seen) print n, m[n], s[n] }' "$out/frame-sprites.csv" | sort -n >"$work/frame.dat"

gnuplot <<EOF
set terminal svg size 960,460 dynamic font "sans,12" background "white"
set datafile separator " "

set output "$out/peers.svg"
set title "Frames per second: median of the repetitions, bars from the lowest to the highest\\n$processor"
set style fill solid 0.6 border -1
set boxwidth 0.6
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
set grid ytics
set xtics nomirror scale 0 font ",10"
set ylabel "frames per second"
unset key
plot "$work/peers.dat" using 0:2:xtic(1) with boxes lc rgb "#4a7ab5", \
     "" using 0:2:3:4 with yerrorbars lc rgb "black" pt -1, \
     "" using 0:4:(sprintf("%.2f x memcpy", \$5)) with labels offset 0,1 font ",10"

set output "$out/frame-sprites.svg"
set title "Cost of a frame against the number of sprites: median of 9, bars one standard deviation\\n$processor"
set xlabel "sprites"
set ylabel "microseconds per frame"
set offsets graph 0.03, graph 0.03, 0, 0
set xtics auto font ",12"
set grid xtics ytics
plot "$work/frame.dat" using 1:2 with linespoints lw 2 pt 7 lc rgb "#b54a4a", \
     "" using 1:2:3 with yerrorbars lc rgb "black" pt -1
EOF
echo "charts: $out/peers.svg $out/frame-sprites.svg"
