// The hardware trace: one line per event, nothing when it is off.
#pragma once
#include <string>

namespace Platform {

bool TraceOn();
void TraceLine(const std::string& line);

}  // namespace Platform
