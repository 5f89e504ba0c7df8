#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the examples of README.md and docs/USAGE.md as they are written: each
# indented block that runs vbebench, in a copy of the layout the README
# describes (build/release with the programs and the scene, and the programs
# on the PATH as an installed copy has them). Every block must end with exit
# 0 and give sound figures: no run-time error, every figure above 0, a timed
# run of at least a second, and a scripted clock wherever a fixed number of
# frames is run or a trace is written.
#   ExamplesTest.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/build/release" "$scratch/bin" "$scratch/home"
for program in vbebench vbebench-scene vbebench-report; do
  ln -s "$build/$program" "$scratch/build/release/$program"
  ln -s "$build/$program" "$scratch/bin/$program"
done
"$build/vbebench-scene" "$scratch/build/release/scene" >/dev/null
scene=$scratch/build/release/scene

# The indented blocks of a Markdown file, each ended by a NUL.
blocks() {
  awk '/^    / { block = block substr($0, 5) "\n"; next }
       { if (block != "") printf "%s%c", block, 0; block = "" }
       END { if (block != "") printf "%s%c", block, 0 }' "$1"
}

failed=0
ran=0
fail() { echo "$1:"; echo "$block" | sed 's/^/    /'; shift; printf '%s\n' "$@"; failed=1; }
for doc in README.md docs/USAGE.md; do
  while IFS= read -r -d '' block; do
    grep -Eq '(^|[ /;&])vbebench( |$)' <<<"$block" || continue
    # What a sound figure needs, read from the commands themselves.
    while read -r seconds; do
      awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' || fail "$doc: a timed run under a second" "VBEBENCH_SECONDS=$seconds"
    done < <(grep -o 'VBEBENCH_SECONDS=[0-9.]*' <<<"$block" | cut -d= -f2)
    while IFS= read -r line; do
      [[ $line == *VBEBENCH_CLOCK=* ]] || fail "$doc: frames or a trace without a scripted clock" "$line"
    done < <(grep -E 'VBEBENCH_(FRAMES|TRACE)=' <<<"$block" || true)

    # A block that starts with cd starts where the README's commands do (the
    # source tree's top); any other in the scene. Standard input gives a key
    # after a second and a half, for the runs that wait for one.
    dir=$scene
    [[ $block == cd\ * ]] && dir=$scratch
    rm -f "$scene/runs.jsonl"
    set +e
    out=$(cd "$dir" && env -i PATH="$scratch/bin:/usr/bin:/bin" HOME="$scratch/home" LC_ALL=C.UTF-8 \
            bash -e -o pipefail -c "$block" 2>"$scratch/err" < <(sleep 1.5; printf k))
    code=$?
    set -e
    ran=$((ran + 1))
    [ "$code" -eq 0 ] || { fail "$doc: exit $code" "$out" "$(cat "$scratch/err")"; continue; }
    if grep -q 'Runtime error\|SystemError' <<<"$out"; then fail "$doc: an error" "$out"; continue; fi
    figures=$(grep -E ' (Frames|KBytes) per second$' <<<"$out" | awk '{ print $1 }' || true)
    lines=0
    [ -f "$scene/runs.jsonl" ] && lines=$(wc -l <"$scene/runs.jsonl")
    [ -n "$figures" ] || [ "$lines" -gt 0 ] || { fail "$doc: no figures" "$out"; continue; }
    for figure in $figures; do
      awk -v f="$figure" 'BEGIN { exit !(f > 0) }' || fail "$doc: a figure of $figure" "$out"
    done
    # The README's screenshot is the one its command makes.
    if [[ $block == *VBEBENCH_SCREENSHOT=scene.png* ]]; then
      cmp -s "$scene/scene.png" "$source/docs/scene.png" || fail "$doc: the screenshot differs from docs/scene.png"
    fi
  done < <(cd "$source" && blocks "$doc")
done
[ "$ran" -ge 4 ] || { echo "only $ran examples found"; exit 1; }
[ "$failed" -eq 0 ] || exit 1
echo "$ran examples ran as written"
