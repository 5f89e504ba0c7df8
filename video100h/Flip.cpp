#include "platform/Platform.h"
#include "video100h/Video100h.h"

namespace Video100h {

void SetBank(uint8_t) {}
void CopyRowPairs(const uint8_t*, const uint8_t*, uint16_t, uint8_t) {}
void CopySpan(uint16_t, const uint8_t*, uint16_t) {}
void ShowVirtualPage(const VirtualPage&) {}

}  // namespace Video100h
