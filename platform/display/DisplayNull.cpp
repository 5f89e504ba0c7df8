// SPDX-License-Identifier: MIT
#include "platform/display/DisplayNull.h"

namespace Platform::DisplayNull {

namespace {
bool Open(const Display::Input&, std::string&) { return true; }
void Show(const Display::Picture&) {}
void Poll() {}
void Title(const std::string&) {}
void Hide() {}
void Close() {}
}  // namespace

// Every call succeeds and does nothing, so when auto falls through to this last entry, power-on
// always opens a driver.
const Display::Driver Driver{Open, Show, Poll, Title, Hide, Close};

}  // namespace Platform::DisplayNull
