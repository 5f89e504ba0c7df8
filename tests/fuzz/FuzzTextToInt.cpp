// The runtime's text-to-integer conversion on any text: a value within the
// signed 32-bit range or a failure position inside the text (1 for empty).
#include <cstdlib>
#include <string_view>

#include "platform/DosFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Platform::ValResult result = Platform::TextToInt(text);
  if (result.ErrorPos > text.size() + 1) std::abort();
  if (text.empty() && result.ErrorPos != 1) std::abort();
  return 0;
}
