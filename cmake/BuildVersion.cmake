# SPDX-License-Identifier: MIT
# Writes the build's version text into OUTPUT: the project version, plus what
# `git describe` says of the source tree when it is a git checkout and git is
# there; and the same text alone, one line, into VERSION_TEXT (the package's
# version). Run at every build; each file changes only when its text does.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION_TEXT=... -DPROJECT_VERSION=... -P BuildVersion.cmake
set(version "${PROJECT_VERSION}")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --always --dirty --tags
    OUTPUT_VARIABLE described
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed
    ERROR_QUIET)
  if(NOT failed AND described)
    set(version "${version}+${described}")
  endif()
endif()
set(text "// Made by cmake/BuildVersion.cmake at build time.\n#include \"platform/base/BuildVersion.h\"\n\nstd::string_view Platform::BuildVersion() { return \"${version}\"; }\n")
function(write_if_changed path text)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
write_if_changed("${OUTPUT}" "${text}")
write_if_changed("${VERSION_TEXT}" "${version}\n")
