// SPDX-License-Identifier: MIT
// Two headers that include each other.
#pragma once
#include "platform/host/Right.h"
