// SPDX-License-Identifier: MIT
#pragma once
#include "platform/host/Left.h"
