// SPDX-License-Identifier: MIT
// The wiring of the machine. Each device knows only the devices below it;
// whatever one device must tell another that it does not know goes through
// the callbacks set up here.
#include "platform/Machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/base/Printable.h"
#include "platform/display/Display.h"
#include "platform/dos/Console.h"
#include "platform/dos/ConsoleWiring.h"
#include "platform/dos/DosFiles.h"
#include "platform/dos/DosFilesWiring.h"
#include "platform/dos/Runtime.h"
#include "platform/dos/RuntimeWiring.h"
#include "platform/host/Hint.h"
#include "platform/host/OutputFailure.h"
#include "platform/host/Posix.h"
#include "platform/host/Signals.h"
#include "platform/host/StatusLine.h"
#include "platform/host/Terminal.h"
#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/keyboard/KeyScript.h"
#include "platform/keyboard/Keyboard.h"
#include "platform/keyboard/KeyboardWiring.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"
#include "platform/pc/Clock.h"
#include "platform/pc/ClockWiring.h"
#include "platform/pc/DpmiHost.h"
#include "platform/pc/DpmiHostWiring.h"
#include "platform/pc/RealMemory.h"
#include "platform/pc/RealMemoryWiring.h"
#include "platform/pc/VideoBios.h"
#include "platform/pc/VideoBiosWiring.h"
#include "platform/probe/FrameProbe.h"
#include "platform/probe/ResultFile.h"
#include "platform/probe/ResultFileWiring.h"
#include "platform/probe/SamplesLogWiring.h"
#include "platform/probe/TraceWiring.h"

namespace Platform {

namespace {

constexpr int Refused = 64;

// How far the shutdown has come: its steps in order. A call made while an
// earlier one is under way (a device ending the program on its way out) goes
// on with the next step, so every step runs once.
struct MachineState {
  bool Powered = false;
  bool Test = false;
  int ShutdownStep = 0;
  uint64_t Frames = 0;  // the frames ticked since power-on
};

MachineState machine;

// The shut-down order, on every way out: the samples log's last lines, the
// screenshot when a graphics mode is still set and the display, the trace,
// the status line and the terminal.
void Shutdown() {
  if (!machine.Powered) return;
  for (;;) {
    switch (machine.ShutdownStep++) {
      case 0:
        FrameProbeFinish();
        SamplesShutdown();
        break;
      case 1: DisplayShutdown(); break;
      case 2: TraceShutdown(); break;
      case 3:
        StatusLineErase();
        TerminalRestore();
        break;
      default: return;
    }
  }
}

// A pending break takes effect: the keyboard buffer is emptied, "^C" and a
// line break are written and the program ends with exit code 255.
[[noreturn]] void BreakTakesEffect() {
  KeyBufferForgetBreak();
  KeyboardEmpty();
  StatusLineErase();
  ConsoleOut("^C\n");
  Halt(255);
}

// Before the program writes to the console: a pending break, and the status
// line out of the way of the text.
void BeforeConsoleWrite() {
  if (KeyBufferBreakRequested()) BreakTakesEffect();
  StatusLineErase();
}

// The frame's tick, at each keyboard poll: the clock read once, and the tick
// handed to the probe, then to the display and the status line.
void TickFrame() {
  const FrameTick tick{MonotonicNs(), ++machine.Frames};
  FrameProbeTick(tick);
  DisplayTick(tick);
  StatusLineTick(tick.Time);
}

// The status line's figures: the probe's, since the run's first frame.
StatusFigures StatusFiguresOfProbe() {
  const FrameTick first = FrameProbeFirst();
  const FrameTick last = FrameProbeLast();
  return {.FramesPerSecond = FramesPerSecond(first, last),
          .Seconds = static_cast<double>(last.Time - first.Time) / Second,
          .Frames = last.Frame,
          .FrameUsP99 = static_cast<double>(HistogramPercentile(FrameProbeTimes(), 99)) / 1000};
}

// After a fault report: division by zero (run-time error 200) right after a
// key that was already waiting at the first poll is the run that ended after
// one frame, before the clock moved on. The hint says where such a key comes
// from.
void FaultReported(uint16_t code) {
  constexpr uint16_t DivisionByZero = 200;
  if (code != DivisionByZero || !KeyboardKeyAtFirstPoll()) return;
  ConsoleFlush();
  Hint(
      "a key was already waiting as the frames began, so no time passed (run-time error 200); keys typed "
      "ahead, or a standard input that is closed, empty or redirected, do this; VBEBENCH_SECONDS or "
      "VBEBENCH_FRAMES runs without keys");
}

// A result record that could not be appended: the console's text first, then
// the failure on standard error, and exit code 74.
void ResultWriteFailed(const std::string& line) {
  ConsoleFlush();
  std::fprintf(stderr, "%s\n", line.c_str());
  Halt(WriteFailed);
}

void ModeSet(uint16_t oldMode, uint16_t newMode) {
  DisplayModeSet(oldMode, newMode);
  KeyboardWindowShown(DisplayWindowShown());
}

// The signals' hooks: async-signal-safe. Before a signal ends the program,
// the samples log gathered so far is put in place, and the console's text
// goes out.
void EndingBySignal() {
  StatusLineErase();
  SamplesFlushFromSignal();
  ConsoleFlushFromSignal();
  TerminalRestore();
}

void Stopping() {
  StatusLineErase();
  TerminalSuspend();
}

void Continuing() { TerminalResume(); }

// Each of descriptors 0, 1 and 2 that is closed gets /dev/null, before the
// machine makes any descriptor of its own: a closed standard input then reads
// as ended, and no descriptor of the machine's is taken for a standard one.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// The devices in order. Under test, nothing of the host is touched but the
// trace file when one is set.
void PowerOn(const Settings& settings, bool test, std::string& refusal) {
  Shutdown();
  machine = MachineState{.Powered = true, .Test = test};
  RuntimePowerOn({.HeapSize = settings.HeapSize, .Test = test, .Shutdown = Shutdown, .FaultReported = FaultReported});
  OutputForgetFailures();

  const DisplayConfig display{.Kind = test ? DisplayKind::None : settings.Display,
                              .Screenshot = settings.Screenshot,
                              .Key = KeyBufferWindowKey,
                              .Break = KeyBufferRequestBreak};
  if (const std::string why = DisplayPowerOn(display); !why.empty()) {
    refusal = "vbebench: VBEBENCH_DISPLAY=window: no window can be opened: " + why;
    return;
  }
  // The output files are judged without being changed: a refusal leaves
  // them as they were.
  refusal = TracePowerOn({.Path = settings.Trace, .Keep = test});
  if (refusal.empty()) {
    refusal = ResultPowerOn({.Path = settings.Result,
                             .Window = DisplayHasWindow(),
                             .GranularityKb = settings.VbeGranularity,
                             .Span = ClockReadingMarks,
                             .WriteFailed = ResultWriteFailed});
  }
  if (refusal.empty()) refusal = SamplesPowerOn({.Path = settings.Samples});
  if (!refusal.empty()) return;
  FrameProbePowerOn(FrameProbeConfig{.Origin = [] { return ClockReadingMarks().FirstMonotonicNs; },
                                     .IntervalDone = SamplesKept() ? SamplesInterval : nullptr});
  ConsolePowerOn({.Capture = test, .BeforeWrite = BeforeConsoleWrite});
  const StatusEnd::Kind ends = settings.Frames != 0   ? StatusEnd::Frames
                               : settings.Seconds > 0 ? StatusEnd::Seconds
                               : isatty(0) != 0       ? StatusEnd::AnyKey
                                                      : StatusEnd::Input;
  StatusLinePowerOn({.Keep = !test && isatty(STDERR_FILENO) != 0 && !DisplayHasWindow(),
                     .Ends = ends,
                     .Frames = settings.Frames,
                     .Seconds = settings.Seconds,
                     .Figures = StatusFiguresOfProbe});

  KeyBufferPowerOn();
  KeyScriptPowerOn({.Frames = settings.Frames, .Seconds = settings.Seconds});
  const bool readInput = !test && !KeyScriptSet();
  const bool terminal = readInput && isatty(STDIN_FILENO) != 0;
  InputReaderPowerOn({.Fd = readInput ? STDIN_FILENO : -1, .Terminal = terminal});
  KeyboardPowerOn({.FrameTick = TickFrame, .Break = BreakTakesEffect});
  if (!test) {
    SignalsInstall({.Break = KeyBufferRequestBreak,
                    .BeforeEnd = EndingBySignal,
                    .BeforeStop = Stopping,
                    .AfterContinue = Continuing,
                    .Resized = StatusLineResized});
    if (terminal) TerminalMakeRaw(0);
  }

  ClockPowerOn({.Scripted = settings.Clock});
  DosFilesPowerOn();
  RealMemoryPowerOn({.DosMemory = settings.DosMemory});
  AdapterPowerOn({.ModeSet = ModeSet});
  VideoBiosPowerOn({.VbePresent = settings.VbePresent, .GranularityKb = settings.VbeGranularity});
  DpmiHostPowerOn({.Refusals = settings.DpmiRefuse});
}

}  // namespace

void Refuse(const std::string& line) {
  // A closed standard error must not turn the refusal into a SIGPIPE death.
  if (!machine.Test) std::signal(SIGPIPE, SIG_IGN);
  std::fprintf(stderr, "%s\n", line.c_str());
  if (machine.Test) throw ProgramEnd{Refused};
  // Ended as Halt ends it: no library's clean-up runs, so none can wait on a
  // window's connection that went away while it was being opened.
  Shutdown();
  std::fflush(nullptr);
  std::_Exit(Refused);
}

void Boot(const BootInputs& inputs) {
  OpenClosedStandardDescriptors();
  const ArgumentsOutcome arguments = JudgeArguments(inputs.Arguments, inputs.Usage);
  if (arguments.ExitCode == Refused) Refuse(arguments.Refusal);
  if (arguments.ExitCode >= 0) AnswerAndEnd(arguments.Out);
  Settings settings;
  std::string refusal = ParseSettings(inputs.Environment, settings);
  if (refusal.empty() && !settings.Screenshot.empty()) {
    OutputFile screenshot;
    refusal = OutputOpen(screenshot, "VBEBENCH_SCREENSHOT", settings.Screenshot, OutputUse::Replace);
  }
  // No two outputs may be one file, nor the file standard output writes to.
  if (refusal.empty()) {
    refusal = OutputsDistinct({{"VBEBENCH_RESULT", settings.Result},
                               {"VBEBENCH_TRACE", settings.Trace},
                               {"VBEBENCH_SAMPLES", settings.Samples},
                               {"VBEBENCH_SCREENSHOT", settings.Screenshot}},
                              true);
  }
  if (refusal.empty() && inputs.RowTransfer != nullptr) refusal = inputs.RowTransfer(settings.RowTransfer);
  if (!refusal.empty()) Refuse(refusal);
  // A return from main ends the program like Halt does.
  std::atexit([] {
    ConsoleFlush();
    std::fflush(stdout);
    Shutdown();
  });
  std::string refused;
  PowerOn(settings, false, refused);
  if (!refused.empty()) Refuse(refused);
}

void PowerOnForTest(const Settings& settings) {
  std::string refused;
  PowerOn(settings, true, refused);
  if (!refused.empty()) Refuse(refused);
}

}  // namespace Platform
