// SPDX-License-Identifier: MIT
#include <string>
#include <utility>
#include <vector>

#include "benchmark/Benchmark.h"
#include "platform/Machine.h"

// The process environment, declared by POSIX, not by a C++ header; each entry reads "NAME=value".
extern char** environ;

namespace {

// What the program says of itself in --help, around the machine's settings.
constexpr Platform::ProgramUsage Usage{
    .About =
        "A graphics throughput benchmark on a small emulated PC: VBE mode 100h\n"
        "(640 x 400, 256 colours), four scrolling title strips and 50 sprites drawn\n"
        "into an off-screen page and copied into banked video memory, frame after\n"
        "frame, until a key is pressed. Then it prints frames per second and KBytes\n"
        "per second.\n"
        "\n"
        "It takes no other arguments. It reads its scene from the current directory:\n"
        "PAL\\QUILX.PAL, TITLE\\TITLE1.CLB..TITLE4.CLB and GFX\\QUILX1-1.CLB..QUILX1-4.CLB\n"
        "(vbebench-scene DIR writes them). The files must be writable by the user:\n"
        "they are opened for reading and writing, as DOS opens them.\n",
    .ExitCodes =
        "  0    a completed run (also after a real-mode call that the DPMI host refused)\n"
        "  1    no VBE, or a video error written on the console: a scene file missing,\n"
        "       refused (read-only too) or malformed ends so\n"
        "  2    the heap does not balance at the end\n"
        "  64   a bad argument or setting; nothing was run\n"
        "  74   an output could not be written (result file, samples log, trace,\n"
        "       screenshot, standard output); the line on standard error says which\n"
        "  100  run-time error: a scene image file shorter than its trailer says\n"
        "  200  run-time error: no time passed between the clock readings (a division by 0)\n"
        "  203  run-time error: the heap cannot supply a block (VBEBENCH_HEAP)\n"
        "  204  run-time error: a heap block released that is not held\n"
        "  255  a break (Ctrl-Break, or SIGINT)\n"};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> environment;
  // Copies every entry up to the null that ends the list, and copies nothing when environ itself
  // is null.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // Hands the machine the arguments (the program's name first), the environment, the handler for
  // the row-transfer setting and the usage text.
  Platform::Boot({.Arguments = {argv, argv + argc},
                  .Environment = std::move(environment),
                  .RowTransfer = Benchmark::TakeRowTransferSetting,
                  .Usage = Usage});
  // Runs before the scene is loaded, so the hint comes out ahead of the failure that a missing
  // palette causes in Run.
  Benchmark::HintWhenNoScene();
  // Run ends the program and never returns, so main needs no return statement.
  Benchmark::Run();
}
