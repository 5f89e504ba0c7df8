// SPDX-License-Identifier: MIT
#include "platform/Platform.h"
#include "platform/base/Text.h"
#include "video100h/Video100h.h"

namespace Video100h {

// Goes back to text mode before reporting anything. It returns quietly when the free heap still
// equals the amount InitVesa recorded; otherwise it prints the shortfall and halts with code 2.
void CheckMemory() {
  SetVesaMode(Video13h::TextMode);
  if (Platform::MemAvail() == FreeHeapAtStart) return;
  Platform::ConsoleWriteLine("MemoryManagement-error detected:");
  // Start minus now: 1000 bytes at start and 900 now gives 100.
  const int32_t difference =
      static_cast<int32_t>(static_cast<uint32_t>(FreeHeapAtStart) - static_cast<uint32_t>(Platform::MemAvail()));
  std::string line = "We have a memory-difference of totally " + DpmiServices::IntToStr(difference) + " bytes!\a";
  Platform::ConsoleWriteLine(Platform::AsText(line));
  Platform::Halt(2);
}

// Shows the message in text mode and halts with code 1, so it never returns to its caller.
void SystemError(std::string_view message) {
  SetVesaMode(Video13h::TextMode);
  Platform::ConsoleWriteLine("Video100hSystemError at: ");
  Platform::ConsoleWriteLine(Platform::AsText(message));
  Platform::Halt(1);
}

}  // namespace Video100h
