#!/usr/bin/env bash
# Makes the Debian package with CPack and checks what it holds.
#   PackageTest.sh BUILD_DIR      (exit 77, skipped, without dpkg-deb)
set -euo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is needed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/vbebench_*.deb)
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/vbebench ./usr/bin/vbebench-scene ./usr/bin/vbebench-report ./usr/share/man/man1/vbebench.1 \
         ./usr/share/man/man1/vbebench-scene.1 ./usr/share/man/man1/vbebench-report.1 \
         ./usr/share/doc/vbebench/README.md; do
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; echo "$contents"; exit 1; }
done
[ "$(dpkg-deb --field "$deb" Package)" = vbebench ] || { echo "wrong package name"; exit 1; }
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libpng; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
echo "made $(basename "$deb")"
