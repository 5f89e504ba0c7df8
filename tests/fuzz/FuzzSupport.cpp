#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>

#include "common/TestMachine.h"
#include "platform/Platform.h"

namespace FuzzSupport {

void RunOnFreshMachine(const std::function<void()>& body) {
  TestMachine::Fresh();
  try {
    body();
  } catch (const Platform::ProgramEnd&) {
  }
}

const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vbebench-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void WriteInput(const std::filesystem::path& relative, const uint8_t* data, std::size_t size) {
  const std::filesystem::path path = ScratchDir() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace FuzzSupport
