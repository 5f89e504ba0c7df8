// The emulated PC, device by device: what the program above sees of it.
#pragma once
#include "platform/Adapter.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DosFiles.h"
#include "platform/DpmiHost.h"
#include "platform/Keyboard.h"
#include "platform/Machine.h"
#include "platform/RealMemory.h"
#include "platform/Runtime.h"
#include "platform/TextToInt.h"
#include "platform/VideoBios.h"
