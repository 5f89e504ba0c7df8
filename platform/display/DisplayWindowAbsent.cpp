// SPDX-License-Identifier: MIT
// The window of a build without SDL2: it never opens, and otherwise does what
// the null display does.
#include "platform/display/DisplayNull.h"
#include "platform/display/DisplayWindow.h"

namespace Platform::DisplayWindow {

namespace {
bool Open(const Display::Input&, std::string& why) {
  why = "this build has no window (it was built without SDL2)";
  return false;
}
}  // namespace

// The null driver is constant-initialised, so it is complete before this copy.
const Display::Driver Driver{Open,
                             DisplayNull::Driver.Show,
                             DisplayNull::Driver.Poll,
                             DisplayNull::Driver.Title,
                             DisplayNull::Driver.Hide,
                             DisplayNull::Driver.Close};

}  // namespace Platform::DisplayWindow
