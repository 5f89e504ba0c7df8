#include "platform/Keyboard.h"

#include <deque>

#include "platform/Devices.h"

namespace Platform {

namespace {
std::deque<uint8_t> buffer;
}

void Devices::KeyboardPowerOn(bool) { buffer.clear(); }
void Devices::KeyboardShutdown() {}

bool KeyWaiting() {
  Devices::DisplayPoll();
  return !buffer.empty();
}

uint8_t ReadKeyChar() {
  if (buffer.empty()) return 13;
  const uint8_t code = buffer.front();
  buffer.pop_front();
  return code;
}

void RequestBreak() {}

void PushKeys(std::string_view codes) {
  for (char c : codes) buffer.push_back(static_cast<uint8_t>(c));
}

}  // namespace Platform
