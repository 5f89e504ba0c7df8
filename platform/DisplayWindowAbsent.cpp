// The window of a build without SDL2: it never opens.
#include "platform/DisplayWindow.h"

namespace Platform::DisplayWindow {

namespace {
bool Open(const Display::Input&, std::string& why) {
  why = "this build has no window (it was built without SDL2)";
  return false;
}
void Show(const Display::Picture&) {}
void Poll() {}
void Title(const std::string&) {}
void Hide() {}
void Close() {}
}  // namespace

const Display::Driver Driver{Open, Show, Poll, Title, Hide, Close};

}  // namespace Platform::DisplayWindow
