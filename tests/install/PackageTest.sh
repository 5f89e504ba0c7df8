#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package with CPack, has lintian check it, and runs the
# programs of a copy extracted with dpkg -x.
#   PackageTest.sh BUILD_DIR      (exit 77, skipped, without dpkg-deb)
set -euo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is needed"; exit 77; }
command -v lintian >/dev/null || { echo "lintian is needed (scripts/deps.sh test installs it)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/vbebench_*.deb)

# Debian's checks: no error and no warning (the overrides the package carries
# give their reasons).
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || {
  echo "lintian refuses $(basename "$deb"):"; cat "$scratch/lintian.log"; exit 1; }

version=$("$build/vbebench" --version)
[ "$(dpkg-deb --field "$deb" Version)" = "${version#vbebench }" ] ||
  { echo "package version $(dpkg-deb --field "$deb" Version), program $version"; exit 1; }
[ "$(dpkg-deb --field "$deb" Package)" = vbebench ] || { echo "wrong package name"; exit 1; }
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libpng libhwy libstdc++; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

# The extracted copy runs: a scene made by its vbebench-scene, five scripted
# frames of its vbebench.
root=$scratch/root
dpkg -x "$deb" "$root"
for f in usr/bin/vbebench-report usr/share/man/man1/vbebench.1.gz usr/share/man/man1/vbebench-scene.1.gz \
         usr/share/man/man1/vbebench-report.1.gz usr/share/doc/vbebench/copyright usr/share/doc/vbebench/README.md; do
  [ -e "$root/$f" ] || { echo "not in the package: $f"; exit 1; }
done
ls "$root"/usr/share/doc/vbebench/changelog*.gz >/dev/null || { echo "no changelog in the package"; exit 1; }
"$root/usr/bin/vbebench-scene" "$scratch/scene" >/dev/null
cd "$scratch/scene"
out=$(env -i PATH=/usr/bin:/bin VBEBENCH_DISPLAY=none VBEBENCH_FRAMES=5 VBEBENCH_CLOCK=12:00:00.00,12:00:01.00 \
        "$root/usr/bin/vbebench" </dev/null)
expected=" 5.00 Frames per second
1565.43 KBytes per second
plus 250 KByte/Frame for copying virtual page to VideoMemory"
[[ $out == *"$expected" ]] || { echo "unexpected report from the extracted vbebench:"; echo "$out"; exit 1; }
echo "made $(basename "$deb"), lintian clean, extracted copy ran"
