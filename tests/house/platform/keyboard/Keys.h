// SPDX-License-Identifier: MIT
// A device, its wiring header and its .cpp: one unit, no circle.
#pragma once
