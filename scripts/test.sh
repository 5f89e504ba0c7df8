#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the C++ files against .clang-format,
# builds, and runs every test: once in the normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer; the
# keyboard's and the window's threads under ThreadSanitizer (the window on an
# Xvfb server of the test's own); a build without SDL2, which must refuse a
# window; the WebAssembly build's unit tests under node; the 64-bit ARM cross
# build, its tests under qemu-user; each fuzz target for a few seconds; then
# the page's build, driven in headless chromium and checked against the normal
# build's program. Before building, it checks that the drawing of the house
# (docs/architecture/rooms.dot) is the one the includes make, with no arrow
# up and no circle. A test that a stage skips fails the run, unless it skips
# for one of the reasons below.
set -euo pipefail
cd "$(dirname "$0")/.."

# The skips that a machine gives by design, each "PRESETS: REASON", both
# patterns of the shell's, REASON as the test gives it: root cannot be kept
# out of a directory, and only root can mount a file system; the WebAssembly
# and the ARM builds have no AVX-512. Any other skip fails the run.
expected_skips=(
  "*: root writes any directory"
  "*: a tmpfs cannot be mounted here (*); it takes root, or CAP_SYS_ADMIN"
  "@(web-test|aarch64): this processor lacks avx512bw"
)

# Why a test was skipped, from ctest's log of the run: what GoogleTest's
# GTEST_SKIP gives, or else the lines that the test printed.
skip_reason() {
  awk -v name="$2" '
    /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); mine = line == name; next }
    mine && /^Output:$/ { getline; inside = 1; next }
    mine && inside && /^<end of output>$/ { inside = 0; mine = 0; next }
    mine && inside { out[n++] = $0 }
    END {
      for (i = 0; i < n; i++) if (out[i] ~ /: Skipped$/) { print out[i + 1]; exit }
      text = ""
      for (i = 0; i < n; i++) if (out[i] != "") text = text (text == "" ? "" : "; ") out[i]
      sub(/^skipped: /, "", text)
      print (text == "" ? "(it gave no reason)" : text)
    }' "$1"
}

expected_skip() {
  local entry
  for entry in "${expected_skips[@]}"; do
    # shellcheck disable=SC2053 # both sides of the entry are patterns
    [[ $1 == ${entry%%: *} && $2 == ${entry#*: } ]] && return 0
  done
  return 1
}

# Runs a test preset, then fails in one line when it skipped a test for a
# reason other than those above, after naming each skipped test and its reason.
run_tests() {
  local preset=$1 build=$2 unexpected=0 name reason
  local summary=$build/Testing/Temporary/Summary-$preset.log
  mkdir -p "$(dirname "$summary")"
  ctest --preset "$preset" -j2 | tee "$summary"
  while IFS= read -r name; do
    reason=$(skip_reason "$build/Testing/Temporary/LastTest.log" "$name")
    if expected_skip "$preset" "$reason"; then
      echo "skipped as this machine must: $name: $reason"
    else
      echo "skipped: $name: $reason"
      unexpected=$((unexpected + 1))
    fi
  done < <(sed -n '/^The following tests did not run:/,/^$/s/^[[:space:]]*[0-9]* - \(.*\) ([A-Za-z ]*)$/\1/p' "$summary")
  if [ "$unexpected" -gt 0 ]; then
    echo "test.sh: ctest --preset $preset skipped $unexpected test(s) that it must run (see above)" >&2
    exit 1
  fi
}

scripts/deps.sh test
echo "== format (.clang-format)"
git ls-files -z '*.cpp' '*.h' '*.inc' | xargs -0 clang-format --dry-run -Werror
echo "== the house's drawing against the includes"
scripts/house.py --check
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  run_tests "$preset" "build/$preset"
done
echo "== threads under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
run_tests tsan build/tsan
echo "== a build without SDL2"
cmake --preset nosdl >/dev/null
cmake --build --preset nosdl
refusal=$(VBEBENCH_DISPLAY=window build/nosdl/vbebench 2>&1 >/dev/null </dev/null) && status=0 || status=$?
expected="vbebench: VBEBENCH_DISPLAY=window: no window can be opened: this build has no window (it was built without SDL2)"
if [ "$status" -ne 64 ] || [ "$refusal" != "$expected" ]; then
  echo "a build without SDL2 did not refuse the window: exit $status, \"$refusal\"" >&2
  exit 1
fi
echo "refused as it should: $refusal"
echo "== WebAssembly build (emscripten), unit tests under node"
cmake --preset web-test >/dev/null
cmake --build --preset web-test
run_tests web-test build/web-test
echo "== 64-bit ARM cross build, tests under qemu-user"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64
run_tests aarch64 build/aarch64
echo "== fuzz targets"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
echo "== the page (emscripten), in headless chromium against the normal build"
cmake --preset web >/dev/null
cmake --build --preset web
run_tests web-browser build/default
