// SPDX-License-Identifier: MIT
// The screenshot of a build without libpng (the web build): none is made,
// and the one line that tells a failed screenshot says why.
#include "platform/display/Screenshot.h"

namespace Platform::Screenshot {

bool Encode(const Display::Picture&, std::string& png, std::string& why) {
  png.clear();
  why = "this build writes no PNG file (it was built without libpng)";
  return false;
}

}  // namespace Platform::Screenshot
