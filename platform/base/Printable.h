// Text as a line on standard error shows it.
#pragma once
#include <string>
#include <string_view>

namespace Platform {

// A value as a refusal shows it: control and non-ASCII bytes, quotes and
// backslashes escaped, so that the refusal stays one line; a long text cut.
std::string Printable(std::string_view value);

}  // namespace Platform
