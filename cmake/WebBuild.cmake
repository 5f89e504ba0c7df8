# SPDX-License-Identifier: MIT
# The page's build: Debian's emscripten, nothing fetched (no ports, so no SDL2
# and no libpng). Every object is built for threads (the program runs on a
# worker, beside the page), and with WebAssembly SIMD unless this is the build
# for browsers without it (VBEBENCH_WEB_SIMD=OFF, the page's second module).
option(VBEBENCH_WEB_SIMD "Build the page's module with WebAssembly SIMD" ON)
add_compile_options(-pthread)
add_link_options(-pthread)
if(VBEBENCH_WEB_SIMD)
  add_compile_options(-msimd128)
endif()

# Header-only libraries from the host's packages, copied into a directory of
# their own: the host's /usr/include would bring its C library's headers.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

include(${CMAKE_CURRENT_LIST_DIR}/WebHighway.cmake)
