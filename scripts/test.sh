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
# up and no circle.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
echo "== format (.clang-format)"
git ls-files -z '*.cpp' '*.h' '*.inc' | xargs -0 clang-format --dry-run -Werror
echo "== the house's drawing against the includes"
scripts/house.py --check
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done
echo "== threads under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j2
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
ctest --preset web-test -j2
echo "== 64-bit ARM cross build, tests under qemu-user"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64
ctest --preset aarch64 -j2
echo "== fuzz targets"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
echo "== the page (emscripten), in headless chromium against the normal build"
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web-browser -j2
