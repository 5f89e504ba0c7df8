#!/usr/bin/env bash
# Installs the Debian packages that vbebench needs to build, test and show its
# window, when any is missing. Run as root (or with sudo available).
set -euo pipefail

packages=(cmake ninja-build g++ clang pkg-config libsdl2-dev libpng-dev libgtest-dev
          libbenchmark-dev libclang-rt-14-dev xvfb x11-apps xauth gnuplot-nox)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
