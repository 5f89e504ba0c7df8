// SPDX-License-Identifier: MIT
// A chip that reaches up into dos/, a room above pc/.
#pragma once
#include "platform/dos/Disk.h"
