// The emulated PC, device by device.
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
#include "platform/Settings.h"
#include "platform/Trace.h"
#include "platform/VideoBios.h"
