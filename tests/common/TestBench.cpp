#include "common/TestBench.h"

#include "platform/dos/Console.h"
#include "platform/keyboard/InputReader.h"
#include "platform/Machine.h"
#include "platform/pc/Trace.h"

namespace Platform {

void BootForTest(const Settings& settings) { PowerOnForTest(settings); }

std::string TakeConsole() { return ConsoleTakeCaptured(); }

std::string TakeTrace() { return TraceTakeKept(); }

void KeyboardReadFrom(int fd, bool terminal) { InputReaderPowerOn(fd, terminal); }

}  // namespace Platform
