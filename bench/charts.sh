#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Charts of the benchmarks, drawn by gnuplot from their own CSV output:
#   peers.svg          the peers side by side (vbebench-peers --csv), median
#                      frames per second with the lowest and highest repetition;
#   frame-sprites.svg  the cost of a frame against the number of sprites
#                      (vbebench-micro, BM_FrameSprites), median of 9 with the
#                      standard deviation;
#   variants.svg       the frame loop of every row-transfer variant that the
#                      processor runs, beside the other peers, as a share of
#                      the memcpy bound (vbebench-peers --variant all --csv):
#                      the median of the rounds' ratios, with its 95% interval.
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
  "$build/bench/vbebench-peers" --variant all --repetitions 21 --seconds 0.1 --csv "$out/variants.csv" |
    tee "$out/variants.txt"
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

# Variants: the frame loops by their variant's name, the other peers by their
# short name; the paired ratio to the memcpy bound and its 95% interval (no
# bar where the run had too few rounds for one). A CSV file from before the
# paired ratios: x memcpy, lowest and highest as shares of the bound's median.
rounds=$(sed -n 's/^vbebench-peers: \([0-9]*\) repetitions.*/\1/p' "$out/variants.txt" 2>/dev/null || true)
rounds=${rounds:-21}
if head -1 "$out/variants.csv" | grep -q ',paired_low,paired_high$'; then
  variants_title="median over $rounds rounds\\nof the ratio in each round, bars its 95% interval"
  awk -F'"' 'NR > 1 { split($3, v, ","); name = $2; sub(/ \(.*\)$/, "", name); sub(/^\(a\) frame loop, /, "", name);
                      sub(/^\([a-z0-9]+\) /, "", name); low = v[7] == "" ? v[6] : v[7]; high = v[8] == "" ? v[6] : v[8];
                      printf "\"%s\" %s %s %s\n", name, v[6], low, high }' \
    "$out/variants.csv" >"$work/variants.dat"
else
  variants_title="median of $rounds,\\nbars from the lowest to the highest repetition"
  awk -F'"' 'NR > 1 { split($3, v, ","); name = $2; sub(/ \(.*\)$/, "", name); sub(/^\(a\) frame loop, /, "", name);
                      sub(/^\([a-z0-9]+\) /, "", name); bound = v[2] / v[5];
                      printf "\"%s\" %s %s %s\n", name, v[5], v[3] / bound, v[4] / bound }' \
    "$out/variants.csv" >"$work/variants.dat"
fi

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

set output "$out/variants.svg"
set title "The frame loop of each row-transfer variant against the memcpy bound: $variants_title\\n$processor"
set ylabel "x memcpy bound (frames per second)"
plot "$work/variants.dat" using 0:2:xtic(1) with boxes lc rgb "#4a7ab5", \
     "" using 0:2:3:4 with yerrorbars lc rgb "black" pt -1, \
     "" using 0:4:(sprintf("%.2f", \$2)) with labels offset 0,1 font ",10"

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
echo "charts: $out/peers.svg $out/variants.svg $out/frame-sprites.svg"
