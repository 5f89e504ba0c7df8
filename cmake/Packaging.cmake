# SPDX-License-Identifier: MIT
# A Debian package of what is installed: cpack -G DEB in the build directory.
# Its version is the build's (as --version gives it), read when cpack runs
# (see packaging/CPackProject.cmake.in). Included by the top CMakeLists.txt
# after the installation rules, in the native build only.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vbebench)
set(CPACK_PACKAGE_CONTACT "${VBEBENCH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"vbebench sets VBE mode 100h (640 x 400, 256 colours) on a small emulated PC
  of its own, draws four scrolling title strips and 50 animated sprites into an
  off-screen page and copies that page into banked video memory, frame after
  frame, until a key is pressed. Then it prints the frames per second and the
  KBytes per second drawn.

  The emulated machine is set by VBEBENCH_* environment variables: headless or
  in an SDL2 window, timed or scripted runs, a hardware trace, a screenshot and
  a result file of one JSON line per run. vbebench-scene writes the default
  scene that the benchmark reads.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
configure_file(packaging/CPackProject.cmake.in ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
include(CPack)
