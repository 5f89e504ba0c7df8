# SPDX-License-Identifier: MIT
# Highway for WebAssembly: a copy of the host's headers in a directory of its
# own, and the one function of Highway's library that the row transfers call.
# A module runs only where it loads, so the targets it was compiled for are
# the ones that run. The target is named as the native build's pkg-config one.
file(COPY /usr/include/hwy DESTINATION ${CMAKE_BINARY_DIR}/hwy-include)
set(web_highway_targets ${CMAKE_BINARY_DIR}/generated/WebHighwayTargets.cpp)
file(WRITE ${web_highway_targets} [=[
// Made by cmake/WebHighway.cmake.
#include <hwy/targets.h>

namespace hwy {
int64_t SupportedTargets() { return HWY_TARGETS; }
}  // namespace hwy
]=])
add_library(web_highway STATIC ${web_highway_targets})
target_include_directories(web_highway SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/hwy-include)
add_library(PkgConfig::HWY ALIAS web_highway)
