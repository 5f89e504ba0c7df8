// SPDX-License-Identifier: MIT
// Shared set-up of the fuzz targets: a headless machine in test mode, whose
// program end is an ordinary outcome, and a scratch directory for file input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace FuzzSupport {

// Powers a fresh test machine on and runs body with the scratch directory as
// the current directory. A program end inside body (a fatal message, a
// run-time error) is a normal outcome: its exit code is returned, -1 when body
// returned. The current directory is put back afterwards, so that libFuzzer's
// own relative paths (corpus, artifacts) keep their meaning.
int RunOnFreshMachine(const std::function<void()>& body);

// A scratch directory for this process, made once, removed at exit.
const std::filesystem::path& ScratchDir();

// Writes bytes to a file below the scratch directory (relative to it).
void WriteInput(const std::filesystem::path& relative, const uint8_t* data, std::size_t size);
void WriteInput(const std::filesystem::path& relative, std::string_view bytes);

// Ends the process as a finding, with a line saying what went wrong.
[[noreturn]] void Finding(const char* what);

}  // namespace FuzzSupport
