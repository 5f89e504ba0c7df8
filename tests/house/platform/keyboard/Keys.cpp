// SPDX-License-Identifier: MIT
#include "platform/keyboard/Keys.h"

#include "platform/keyboard/KeysWiring.h"
