// The real-time clock: the host's local time of day, or the scripted list.
#pragma once
#include "platform/Settings.h"

namespace Platform {

// The time of day: the next scripted reading while any is left, else the host's.
ClockReading GetTime();

}  // namespace Platform
