// SPDX-License-Identifier: MIT
// A module above platform/ that reaches into the board: the include check
// must refuse it. Never compiled.
#pragma once
#include "platform/Platform.h"
#include "platform/keyboard/KeyboardWiring.h"
