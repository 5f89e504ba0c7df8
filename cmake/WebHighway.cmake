# SPDX-License-Identifier: MIT
# Header libraries of the host for the web builds (emscripten).
#
# emscripten compiles against a C library of its own: /usr/include, which
# holds the host's C library, must never be searched. A header-only library
# that Debian installs there is therefore copied, when the build is
# configured, into an include directory of its own in the build tree, and
# reached through an imported target of the name the native build uses.
#
#   vbebench_web_headers(FOLDER TARGET)
#     copies /usr/include/FOLDER to <build>/FOLDER-include/FOLDER and makes
#     TARGET (an INTERFACE IMPORTED target) whose users include from there.
#
# Included, this file does so for Highway (/usr/include/hwy): the target
# PkgConfig::HWY, as pkg-config's libhwy gives it natively. Only its headers
# are used: the library's compiled part (hwy::SupportedTargets and the
# dynamic dispatch) is not, since a WebAssembly module runs exactly the
# targets it was compiled for.

function(vbebench_web_headers folder target)
  set(source /usr/include/${folder})
  set(include_dir ${CMAKE_BINARY_DIR}/${folder}-include)
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} is missing: scripts/deps.sh installs the package that has it")
  endif()
  # Copied afresh at every configure, so that an upgraded package is seen.
  file(REMOVE_RECURSE ${include_dir})
  file(COPY ${source} DESTINATION ${include_dir})
  # Configure again when the package's headers change.
  file(GLOB_RECURSE headers ${source}/*)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
  endif()
  # SYSTEM: the library's own warnings are not ours to fix.
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${include_dir}
                                             INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endfunction()

vbebench_web_headers(hwy PkgConfig::HWY)
