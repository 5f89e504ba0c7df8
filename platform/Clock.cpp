#include "platform/Clock.h"

#include "platform/Devices.h"

namespace Platform {

void Devices::ClockPowerOn() {}

ClockReading GetTime() { return ClockReading{}; }

}  // namespace Platform
