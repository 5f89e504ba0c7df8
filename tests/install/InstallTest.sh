#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, makes a scene with the installed
# vbebench-scene and runs the installed vbebench for a few scripted frames.
#   InstallTest.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vbebench bin/vbebench-scene bin/vbebench-report share/man/man1/vbebench.1.gz \
         share/man/man1/vbebench-scene.1.gz share/man/man1/vbebench-report.1.gz \
         share/doc/vbebench/README.md share/doc/vbebench/copyright share/doc/vbebench/docs/USAGE.md \
         share/doc/vbebench/docs/scene.png share/doc/vbebench/docs/charts/peers.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

# The man pages read cleanly with Debian's formatter.
command -v groff >/dev/null || { echo "groff is needed (package groff-base, which scripts/deps.sh test installs)"; exit 1; }
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

"$prefix/bin/vbebench-scene" "$scratch/scene" >/dev/null
version=$("$prefix/bin/vbebench" --version)
[[ $version == "vbebench "* ]] || { echo "--version said: $version"; exit 1; }

cd "$scratch/scene"
out=$(env -i PATH=/usr/bin:/bin VBEBENCH_DISPLAY=none VBEBENCH_FRAMES=5 VBEBENCH_CLOCK=12:00:00.00,12:00:01.00 \
        VBEBENCH_RESULT=runs.jsonl "$prefix/bin/vbebench" </dev/null)
expected=" 5.00 Frames per second
1565.43 KBytes per second
plus 250 KByte/Frame for copying virtual page to VideoMemory"
[[ $out == *"$expected" ]] || { echo "unexpected report:"; echo "$out"; exit 1; }
grep -q '^{"frames":5,"elapsed_hundredths":100,' runs.jsonl || { echo "no result line"; cat runs.jsonl; exit 1; }
table=$("$prefix/bin/vbebench-report" --by frames runs.jsonl)
[[ $table == "frames  runs  median fps"*$'\n'"5          1"* ]] || { echo "unexpected table:"; echo "$table"; exit 1; }
echo "installed and ran from $prefix"
