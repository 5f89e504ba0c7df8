#include "platform/DpmiHost.h"

namespace Platform {

bool SimulateRealModeInterrupt(uint8_t, uint8_t*, uint16_t& errorCode) {
  errorCode = 0x8001;
  return false;
}

}  // namespace Platform
