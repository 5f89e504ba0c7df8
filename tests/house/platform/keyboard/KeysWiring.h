// SPDX-License-Identifier: MIT
#pragma once
#include "platform/keyboard/Keys.h"
