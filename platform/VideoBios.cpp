/*
 * Takes the program's int 10h calls and does nothing with them.
 */
#include "platform/VideoBios.h"

namespace Platform {

void BiosVideoInterrupt(uint16_t) {}

}  // namespace Platform
