/*
 * Forwards a test's calls: a power-on for test, the captured console and kept trace taken as text,
 * and a keyboard reader started on fd.
 */
#include "platform/TestBench.h"

#include "platform/Console.h"
#include "platform/InputReader.h"
#include "platform/Machine.h"
#include "platform/Trace.h"

namespace Platform {

void BootForTest(const Settings& settings) { PowerOnForTest(settings); }

std::string TakeConsole() { return ConsoleTakeCaptured(); }

std::string TakeTrace() { return TraceTakeKept(); }

void KeyboardReadFrom(int fd, bool terminal) { InputReaderPowerOn(fd, terminal); }

}  // namespace Platform
