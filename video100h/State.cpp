// SPDX-License-Identifier: MIT
#include "video100h/Video100h.h"

namespace Video100h {

VirtualScreenState Screen{};

void Reset() { Screen = VirtualScreenState{}; }

}  // namespace Video100h
