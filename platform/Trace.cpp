#include "platform/Trace.h"

#include "platform/Devices.h"
#include "platform/Machine.h"

namespace Platform {

namespace {
std::string kept;
}

void Devices::TracePowerOn(bool) { kept.clear(); }
void Devices::TraceShutdown() {}

bool TraceOn() { return false; }
void TraceLine(const std::string& line) { kept += line + "\n"; }

std::string TakeTrace() {
  std::string lines;
  lines.swap(kept);
  return lines;
}

}  // namespace Platform
