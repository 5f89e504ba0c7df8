# SPDX-License-Identifier: MIT
# The program's face: what the modules above platform/ may include of it.
# Power-on, shut-down, hooks and settings are the board's (platform/Machine.h,
# Settings.h, CommandLine.h, the rooms' *Board.h and their inner headers);
# only the board itself, main.cpp and the test bench include those. A file
# above platform/ that includes any other header of platform/ fails the build.
#   cmake -DSOURCE_DIR=... [-DFILES=a.cpp;b.h] [-DSTAMP=...] -P CheckProgramFace.cmake
# Without FILES, every source of benchmark/, dpmi/, video13h/, video100h/ and
# literal/ is checked, main.cpp excepted.
cmake_minimum_required(VERSION 3.25)

set(face
  platform/Platform.h
  platform/base/Bytes.h
  platform/base/Printable.h
  platform/base/Text.h
  platform/base/TextToInt.h
  platform/dos/Console.h
  platform/dos/DosFiles.h
  platform/dos/ResultFile.h
  platform/dos/Runtime.h
  platform/host/Hint.h
  platform/keyboard/Keyboard.h
  platform/pc/Adapter.h
  platform/pc/Clock.h
  platform/pc/DpmiHost.h
  platform/pc/RealMemory.h
  platform/pc/VideoBios.h)

if(NOT DEFINED FILES)
  set(FILES)
  foreach(dir benchmark dpmi video13h video100h literal)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND FILES ${found})
  endforeach()
  list(REMOVE_ITEM FILES "${SOURCE_DIR}/benchmark/main.cpp")
endif()

set(faults)
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
    if(NOT header IN_LIST face)
      list(APPEND faults "${file}: includes ${header}, a header of the board (above platform/ only the program's face is included)")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  string(REPLACE ";" " " face_text "${face}")
  message(FATAL_ERROR "${text}\nThe program's face: ${face_text}")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
