#!/usr/bin/env bash
# Installs the Debian packages that vbebench needs to build, test and show its
# window, when any is missing. Run as root (or with sudo available).
set -euo pipefail

packages=(cmake ninja-build g++ clang pkg-config libsdl2-dev libpng-dev libgtest-dev
          libbenchmark-dev libclang-rt-14-dev libhwy-dev xvfb x11-apps xauth)
# The tests also cross-build for 64-bit ARM and run that build under qemu-user:
# the cross compiler and the arm64 development packages (multiarch).
test_packages=(qemu-user g++-aarch64-linux-gnu libgtest-dev:arm64 libhwy-dev:arm64 libpng-dev:arm64)

missing=()
for p in "${packages[@]}" "${test_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
