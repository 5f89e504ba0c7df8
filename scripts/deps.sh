#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that vbebench needs, when any is missing. Run as
# root (or with sudo available).
#   scripts/deps.sh build   what building and running the program needs
#   scripts/deps.sh web     what building the page needs (the web preset)
#   scripts/deps.sh test    that, and what the tests, sanitizers, fuzzing,
#                           benchmarks and the package need (the default)
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libhwy-dev nlohmann-json3-dev)
# The page: emscripten, whose optimiser needs node's acorn module, and the
# headers of Highway and JSON that it builds with.
web=(cmake ninja-build emscripten node-acorn libhwy-dev nlohmann-json3-dev)
# The tests include a 64-bit ARM cross build run under qemu-user: the cross
# compiler and the arm64 development packages (multiarch); the page's, in
# chromium driven headless over its DevTools protocol from Python; and the
# unit tests built with emscripten and run under node, with GoogleTest
# compiled from its sources. Graphviz draws the house (scripts/house.py).
test=(clang clang-format libgtest-dev libbenchmark-dev libclang-rt-14-dev xvfb x11-apps xauth
      qemu-user g++-aarch64-linux-gnu libgtest-dev:arm64 libhwy-dev:arm64 libpng-dev:arm64
      dpkg-dev lintian groff-base gnuplot-nox graphviz
      emscripten node-acorn chromium python3-websocket nodejs googletest)

case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  web) packages=("${web[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: scripts/deps.sh [build|web|test]" >&2; exit 64 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [[ " ${missing[*]}" == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
