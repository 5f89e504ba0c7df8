# Writes the build's version text into OUTPUT: the project version, plus what
# `git describe` says of the source tree when it is a git checkout and git is
# there. Run at every build; the file changes only when the text does.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DPROJECT_VERSION=... -P BuildVersion.cmake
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
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
