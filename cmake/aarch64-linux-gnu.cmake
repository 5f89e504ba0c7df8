# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu and the
# arm64 development packages installed through multiarch
# (dpkg --add-architecture arm64; scripts/deps.sh installs them). Tests run
# through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Programs built here (the scene tool during the build, the tests) run under
# qemu; its default processor has NEON, SVE and SVE2.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# pkg-config looks at the arm64 packages only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
