// Shared set-up of the fuzz targets: a headless machine in test mode, whose
// program end is an ordinary outcome, and a scratch directory for file input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace FuzzSupport {

// Powers a fresh test machine on and runs body; a program end inside it
// (a fatal message, a run-time error) is a normal outcome.
void RunOnFreshMachine(const std::function<void()>& body);

// A scratch directory for this process, made once and made current.
const std::filesystem::path& ScratchDir();

// Writes bytes to a file below the scratch directory.
void WriteInput(const std::filesystem::path& relative, const uint8_t* data, std::size_t size);

}  // namespace FuzzSupport
