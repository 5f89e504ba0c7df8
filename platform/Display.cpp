#include "platform/Devices.h"

namespace Platform {

void Devices::DisplayPowerOn(bool) {}
void Devices::DisplayShutdown() {}
void Devices::DisplayModeChanged(uint16_t, uint16_t) {}
void Devices::DisplayPoll() {}
bool Devices::DisplayWindowShown() { return false; }

}  // namespace Platform
