// SPDX-License-Identifier: MIT
// The emulated PC, device by device: what the program above sees of it (the
// program's face), with the byte and text helpers it shares. The headers
// included here, and what they include of platform/, are the whole face: the
// build refuses any other header of platform/ above it. The machine's
// power-on, shut-down and hooks are the board's: Machine.h and the devices'
// *Wiring.h headers.
#pragma once
#include "platform/base/Bytes.h"
#include "platform/base/Printable.h"
#include "platform/base/Text.h"
#include "platform/base/TextToInt.h"
#include "platform/dos/Console.h"
#include "platform/dos/DosFiles.h"
#include "platform/dos/Runtime.h"
#include "platform/host/Hint.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/Clock.h"
#include "platform/pc/DpmiHost.h"
#include "platform/pc/RealMemory.h"
#include "platform/pc/VideoBios.h"
#include "platform/probe/ResultFile.h"
