// SPDX-License-Identifier: MIT
// The build's version: the project version, plus `git describe` of the source
// tree when the build had one ("0.1+c34a86d-dirty"). Made at build time.
#pragma once
#include <string_view>

namespace Platform {

std::string_view BuildVersion();

}  // namespace Platform
