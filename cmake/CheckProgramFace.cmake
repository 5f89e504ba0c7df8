# SPDX-License-Identifier: MIT
# The program's face: what the modules above platform/ may include of it.
# Power-on, shut-down, hooks and settings are the board's (platform/Machine.h,
# Settings.h, CommandLine.h, the devices' *Wiring.h and the rooms' inner
# headers); only platform/ itself, main.cpp, the test bench and the
# benchmarks' bench include those. A file above platform/ that includes any
# other header of platform/, or a tool or the page's entry that includes a
# *Wiring.h, fails the build.
#   cmake -DSOURCE_DIR=... [-DFILES=a.cpp;b.h] [-DSTAMP=...] -P CheckProgramFace.cmake
# Without FILES, every source of benchmark/, dpmi/, video13h/, video100h/ and
# literal/ is checked, main.cpp excepted, and tools/ and web/ for *Wiring.h.
cmake_minimum_required(VERSION 3.25)

# The face is platform/Platform.h and every header of platform/ that it
# includes, directly or through another one of them: it is listed once, in
# Platform.h.
set(face platform/Platform.h)
set(pending platform/Platform.h)
while(pending)
  list(POP_FRONT pending header)
  file(STRINGS "${SOURCE_DIR}/${header}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT included IN_LIST face)
      list(APPEND face ${included})
      list(APPEND pending ${included})
    endif()
  endforeach()
endwhile()
list(SORT face)

if(NOT DEFINED FILES)
  set(FILES)
  foreach(dir benchmark dpmi video13h video100h literal)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND FILES ${found})
  endforeach()
  list(REMOVE_ITEM FILES "${SOURCE_DIR}/benchmark/main.cpp")
  set(OTHER_FILES)
  foreach(dir tools web)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND OTHER_FILES ${found})
  endforeach()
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

foreach(file IN LISTS OTHER_FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/.*Wiring\\.h")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
    list(APPEND faults "${file}: includes ${header}, the wiring's side of a device (only platform/, the tests and the benchmarks include it)")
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
