// SPDX-License-Identifier: MIT
// destroy-x-window PREFIX: destroys, from a client of its own, each top-level
// window on $DISPLAY whose name starts with PREFIX (XDestroyWindow, as
// `xdotool windowclose` does). Exit code 0 when one was destroyed, 1 when
// none has that name, 2 when the display cannot be opened.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int destroyed = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) == 0 || name == nullptr) continue;
      if (std::strncmp(name, argv[1], std::strlen(argv[1])) == 0) {
        XDestroyWindow(display, children[i]);
        ++destroyed;
      }
      XFree(name);
    }
    if (children != nullptr) XFree(children);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return destroyed > 0 ? 0 : 1;
}
