# SPDX-License-Identifier: MIT
# Writes the package's changelog, gzipped, as the only file of OUTPUT_DIR: one
# entry for the version in VERSION_TEXT, dated with the source's last commit
# (the time of the build outside a git checkout, or SOURCE_DATE_EPOCH when
# set). Debian names it changelog.gz for a version without a Debian revision
# (a native package, as this one is) and changelog.Debian.gz for one with it.
#   cmake -DVERSION_TEXT=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -DMAINTAINER=... -P DebianChangelog.cmake
# Run when the build is installed (and so when cpack makes the package).
file(STRINGS "${VERSION_TEXT}" version LIMIT_COUNT 1)
set(date "")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git" AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND "${GIT}" -C "${SOURCE_DIR}" log -1 --format=%aD
    OUTPUT_VARIABLE date
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
endif()
if(NOT date)
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
set(text "vbebench (${version}) unstable; urgency=medium

  * Packaged with cpack from the vbebench source.

 -- ${MAINTAINER}  ${date}
")
if(version MATCHES "-")
  set(name changelog.Debian.gz)
  set(other changelog.gz)
else()
  set(name changelog.gz)
  set(other changelog.Debian.gz)
endif()
# Written beside the folder and renamed into it, so that two installs at once
# (the tests run them side by side) never see a part-written file.
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
string(RANDOM LENGTH 10 tag)
set(scratch "${OUTPUT_DIR}.${tag}")
file(WRITE "${scratch}" "${text}")
# -n: no name or time stamp in the gzip header, so that the same text gives
# the same bytes.
execute_process(COMMAND gzip -9n "${scratch}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${scratch}")
  message(FATAL_ERROR "gzip failed on ${scratch}")
endif()
file(RENAME "${scratch}.gz" "${OUTPUT_DIR}/${name}")
file(REMOVE "${OUTPUT_DIR}/${other}")
