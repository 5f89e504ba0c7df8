// SPDX-License-Identifier: MIT
#include "platform/display/DisplayWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard/PcKeys.h"

namespace Platform::DisplayWindow {

namespace {

// The driver's state, used on the display's thread only.
struct WindowState {
  Display::Input Input;
  bool VideoUp = false;
  bool CloseSent = false;     // Escape was handed on for the window's closing
  bool Destroyed = false;     // another client destroyed the window: nothing is drawn into it again
  bool Mapped = false;        // shown by Show, and not hidden by Hide since
  unsigned long XWindow = 0;  // the window's X resource, when SDL's X11 driver made it
  std::string WaylandAbsent;  // why the Wayland display named is not there, when it is not
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(static_cast<std::size_t>(Display::Width) * Display::Height);
};

WindowState state;

void Close() {
  if (state.Texture != nullptr) SDL_DestroyTexture(state.Texture);
  if (state.Renderer != nullptr) SDL_DestroyRenderer(state.Renderer);
  if (state.Window != nullptr) SDL_DestroyWindow(state.Window);
  state.Texture = nullptr;
  state.Renderer = nullptr;
  state.Window = nullptr;
  if (state.VideoUp) SDL_Quit();
  state.VideoUp = false;
  // SDL keeps its error text per thread; the display's thread ends after this.
  SDL_TLSCleanup();
}

void WindowClosed();
void Poll();

// A host environment variable, or nullptr when it is unset or empty: an empty
// DISPLAY or WAYLAND_DISPLAY names no display, and is told as unset.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : nullptr;
}

// Xlib's answer to a lost connection (the X server killed, the client killed
// by the window manager) is its I/O error handler and then exit(), from the
// display's thread, in the middle of the frame loop. Instead, the loss is
// told as the window's closing, and the display's thread stays here for
// good: the connection is dead and Xlib may hold its lock, so nothing may
// touch it again.
int ConnectionLost(void*) {
  if (state.Input.Lost != nullptr) state.Input.Lost();
  for (;;) pause();  // the display's thread takes no signals: it sleeps for good
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's answer to a protocol error is a text on standard error and exit(),
// from the display's thread, under the frame loop's feet. An error about the
// window itself (another client destroyed it: xdotool windowclose, any
// XDestroyWindow) is the window lost, told as its closing; any other is let
// pass, since the display's thread must never end the process. Runs on the
// display's thread, which makes every Xlib call.
int ProtocolError(::Display*, ::XErrorEvent* error) {
  if (state.XWindow != 0 && error->resourceid == state.XWindow && !state.Destroyed) {
    state.Destroyed = true;
    WindowClosed();
  }
  return 0;
}
#endif

// SDL loads Xlib itself when it starts its X11 driver; Xlib is loaded here
// first (the same library, which SDL then finds loaded) so that the handlers
// are in place before the first connection is made (SDL's own handler hands
// an error on to the one it found). Kept loaded for good.
void CatchXErrors() {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
  if (xlib == nullptr) return;  // no Xlib: no X11 driver either
  using Handler = int (*)(void*);
  const auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(ConnectionLost);
#if defined(SDL_VIDEO_DRIVER_X11)
  using ErrorHandler = int (*)(::Display*, ::XErrorEvent*);
  const auto setErrorHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
  if (setErrorHandler != nullptr) setErrorHandler(ProtocolError);
#endif
}

// The X resource of the window, so that an error about it is known.
void TakeXWindow() {
  state.XWindow = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(state.Window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    state.XWindow = info.info.x11.window;
  }
#endif
}

// Why no window opens, in the user's terms: which display was asked for.
bool NoDisplay(std::string& why) {
  const char* x = Variable("DISPLAY");
  const char* wayland = Variable("WAYLAND_DISPLAY");
  if (x == nullptr && wayland == nullptr) {
    why = "DISPLAY and WAYLAND_DISPLAY are unset";
  } else {
    why = "the display \"";
    why += x != nullptr ? x : wayland;
    why += x != nullptr ? "\" named by DISPLAY cannot be opened" : "\" named by WAYLAND_DISPLAY cannot be opened";
    if (x == nullptr && !state.WaylandAbsent.empty()) {
      why += " (" + state.WaylandAbsent + ")";
    } else {
      why += " (SDL: ";
      why += SDL_GetError();
      why += ")";
    }
  }
  Close();
  return false;
}

// The Wayland display's socket is looked for before SDL is asked: the
// Wayland library's probe of one that is not there writes its own line on
// standard error. Empty when it is there, else why not.
std::string WaylandAbsent(const char* name) {
  std::string socket = name;
  if (socket.front() != '/') {
    const char* runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return "XDG_RUNTIME_DIR is unset";
    socket = std::string(runtime) + "/" + socket;
  }
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0) return "\"" + socket + "\": " + std::strerror(errno);
  if (!S_ISSOCK(info.st_mode)) return "\"" + socket + "\" is not a socket";
  return {};
}

// A window was made but cannot be drawn into.
bool Failed(std::string& why) {
  why = "the window cannot be drawn (SDL: ";
  why += SDL_GetError();
  why += ")";
  Close();
  return false;
}

// The window is made at once, hidden, so that a display that cannot show one
// is known at power-on.
bool Open(const Display::Input& handOn, std::string& why) {
  state.Input = handOn;
  state.CloseSent = false;
  state.Destroyed = false;
  state.Mapped = false;
  state.XWindow = 0;
  // The break (SIGINT) and SIGTERM belong to the keyboard, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Only drivers that put a window in front of a person, and only those whose
  // display is announced (a Wayland probe without one writes to stderr); SDL
  // would otherwise fall back to its offscreen driver. SDL_VIDEODRIVER still
  // chooses any.
  state.WaylandAbsent.clear();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::string drivers;
    if (Variable("DISPLAY") != nullptr) drivers += "x11,";
    if (const char* wayland = Variable("WAYLAND_DISPLAY"); wayland != nullptr) {
      state.WaylandAbsent = WaylandAbsent(wayland);
      if (state.WaylandAbsent.empty()) drivers += "wayland,";
    }
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (Variable("DISPLAY") != nullptr) CatchXErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDisplay(why);
  state.VideoUp = true;
  state.Window = SDL_CreateWindow("vbebench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Display::Width,
                                  Display::Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (state.Window == nullptr) return NoDisplay(why);
  state.Renderer = SDL_CreateRenderer(state.Window, -1, 0);  // no SDL_RENDERER_PRESENTVSYNC: never wait for the beam
  if (state.Renderer == nullptr) state.Renderer = SDL_CreateRenderer(state.Window, -1, SDL_RENDERER_SOFTWARE);
  if (state.Renderer == nullptr) return Failed(why);
  // The logical size scales the picture to fit and keeps its aspect.
  if (SDL_RenderSetLogicalSize(state.Renderer, Display::Width, Display::Height) != 0) return Failed(why);
  state.Texture = SDL_CreateTexture(state.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    Display::Width, Display::Height);
  if (state.Texture == nullptr) return Failed(why);
  // The window's X resource once the renderer is made: an OpenGL renderer
  // makes the window again.
  TakeXWindow();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

void Show(const Display::Picture& picture) {
  if (state.Destroyed) return;
  // Shown once: SDL's X11 driver waits for the window's mapping, which a
  // window destroyed meanwhile never gets, so a window unmapped by someone
  // else is not mapped again.
  if (!state.Mapped) {
    Poll();
    if (state.Destroyed) return;
    SDL_ShowWindow(state.Window);
    state.Mapped = true;
  }
  std::array<uint32_t, 256> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const Display::Rgb& c = picture.Palette[i];
    argb[i] = 0xFF000000u | (static_cast<uint32_t>(c.R) << 16) | (static_cast<uint32_t>(c.G) << 8) | c.B;
  }
  for (std::size_t i = 0; i < state.Pixels.size(); ++i) state.Pixels[i] = argb[picture.Pixels[i]];
  SDL_UpdateTexture(state.Texture, nullptr, state.Pixels.data(), Display::Width * 4);
  SDL_SetRenderDrawColor(state.Renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.Renderer);
  SDL_RenderCopy(state.Renderer, state.Texture, nullptr, nullptr);
  SDL_RenderPresent(state.Renderer);
}

// The PC scan code of a key that has no character code, or 0.
uint8_t ExtendedScanCode(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return PcKeys::Function(static_cast<int>(key - SDLK_F1) + 1);
  switch (key) {
    case SDLK_HOME: return PcKeys::Home;
    case SDLK_UP: return PcKeys::Up;
    case SDLK_PAGEUP: return PcKeys::PageUp;
    case SDLK_LEFT: return PcKeys::Left;
    case SDLK_RIGHT: return PcKeys::Right;
    case SDLK_END: return PcKeys::End;
    case SDLK_DOWN: return PcKeys::Down;
    case SDLK_PAGEDOWN: return PcKeys::PageDown;
    case SDLK_INSERT: return PcKeys::Insert;
    case SDLK_DELETE: return PcKeys::Delete;
    default: return 0;
  }
}

void PushKey(uint8_t code) {
  if (state.Input.Key != nullptr) state.Input.Key(code);
}

// The window closed, or its display went away (SDL's Wayland driver tells a
// lost connection as a quit): Escape, once.
void WindowClosed() {
  if (state.CloseSent) return;
  state.CloseSent = true;
  PushKey(27);
}

// Keys that the text input does not deliver: control keys, Ctrl+letter, and
// keys without a character code (0, then the scan code).
void KeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keycode key = event.keysym.sym;
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  if (key == SDLK_PAUSE && ctrl) {
    if (state.Input.Break != nullptr) state.Input.Break();
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    PushKey(13);
  } else if (key == SDLK_ESCAPE) {
    PushKey(27);
  } else if (key == SDLK_BACKSPACE) {
    PushKey(8);
  } else if (key == SDLK_TAB) {
    PushKey(9);
  } else if (ctrl && key >= SDLK_a && key <= SDLK_z) {
    PushKey(static_cast<uint8_t>(key - SDLK_a + 1));
  } else if (const uint8_t scan = ExtendedScanCode(key); scan != 0) {
    PushKey(0);
    PushKey(scan);
  }
}

// The window destroyed by another client: X tells it as an event before any
// error about a request on it.
bool DestroyedEvent([[maybe_unused]] const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  return message != nullptr && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == DestroyNotify &&
         state.XWindow != 0 && message->msg.x11.event.xdestroywindow.window == state.XWindow;
#else
  return false;
#endif
}

void Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_SYSWMEVENT) {
      if (!state.Destroyed && DestroyedEvent(event.syswm.msg)) {
        state.Destroyed = true;
        WindowClosed();
      }
    } else if (event.type == SDL_KEYDOWN) {
      KeyDown(event.key);
    } else if (event.type == SDL_TEXTINPUT) {
      for (const char* c = event.text.text; *c != 0; ++c) {
        if (static_cast<unsigned char>(*c) < 0x80) PushKey(static_cast<uint8_t>(*c));
      }
    } else if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
               event.type == SDL_QUIT) {
      WindowClosed();
    }
  }
}

void Title(const std::string& title) {
  if (!state.Destroyed) SDL_SetWindowTitle(state.Window, title.c_str());
}

void Hide() {
  Poll();
  if (state.Destroyed || !state.Mapped) return;
  state.Mapped = false;
  SDL_HideWindow(state.Window);
  SDL_PumpEvents();
}

}  // namespace

const Display::Driver Driver{Open, Show, Poll, Title, Hide, Close};

}  // namespace Platform::DisplayWindow
