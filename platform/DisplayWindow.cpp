#include "platform/DisplayWindow.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/Keyboard.h"

namespace Platform::DisplayWindow {

namespace {

bool videoUp = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<uint32_t> pixels(static_cast<std::size_t>(Display::Width) * Display::Height);

void Close() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  if (videoUp) SDL_Quit();
  videoUp = false;
}

bool Failed(std::string& why) {
  why = SDL_GetError();
  Close();
  return false;
}

// The window is made at once, hidden, so that a display that cannot show one
// is known at power-on.
bool Open(std::string& why) {
  // The break (SIGINT) and SIGTERM belong to the keyboard, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Only drivers that put a window in front of a person, and only those whose
  // display is announced (a Wayland probe without one writes to stderr); SDL
  // would otherwise fall back to its offscreen driver. SDL_VIDEODRIVER still
  // chooses any.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) drivers += "x11,";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed(why);
  videoUp = true;
  window = SDL_CreateWindow("vbebench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Display::Width,
                            Display::Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return Failed(why);
  renderer = SDL_CreateRenderer(window, -1, 0);  // no SDL_RENDERER_PRESENTVSYNC: never wait for the beam
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return Failed(why);
  // The logical size scales the picture to fit and keeps its aspect.
  if (SDL_RenderSetLogicalSize(renderer, Display::Width, Display::Height) != 0) return Failed(why);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Display::Width,
                              Display::Height);
  if (texture == nullptr) return Failed(why);
  return true;
}

void Show(const Display::Picture& picture) {
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0) SDL_ShowWindow(window);
  std::array<uint32_t, 256> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const Display::Rgb& c = picture.Palette[i];
    argb[i] = 0xFF000000u | (static_cast<uint32_t>(c.R) << 16) | (static_cast<uint32_t>(c.G) << 8) | c.B;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = argb[picture.Pixels[i]];
  SDL_UpdateTexture(texture, nullptr, pixels.data(), Display::Width * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

// The PC scan code of a key that has no character code, or 0.
uint8_t ExtendedScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_F1: return 0x3B;
    case SDLK_F2: return 0x3C;
    case SDLK_F3: return 0x3D;
    case SDLK_F4: return 0x3E;
    case SDLK_F5: return 0x3F;
    case SDLK_F6: return 0x40;
    case SDLK_F7: return 0x41;
    case SDLK_F8: return 0x42;
    case SDLK_F9: return 0x43;
    case SDLK_F10: return 0x44;
    case SDLK_F11: return 0x85;
    case SDLK_F12: return 0x86;
    case SDLK_HOME: return 0x47;
    case SDLK_UP: return 0x48;
    case SDLK_PAGEUP: return 0x49;
    case SDLK_LEFT: return 0x4B;
    case SDLK_RIGHT: return 0x4D;
    case SDLK_END: return 0x4F;
    case SDLK_DOWN: return 0x50;
    case SDLK_PAGEDOWN: return 0x51;
    case SDLK_INSERT: return 0x52;
    case SDLK_DELETE: return 0x53;
    default: return 0;
  }
}

void PushKey(uint8_t code) { PushKeys(std::string_view(reinterpret_cast<const char*>(&code), 1)); }

// Keys that the text input does not deliver: control keys, Ctrl+letter, and
// keys without a character code (0, then the scan code).
void KeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keycode key = event.keysym.sym;
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  if (key == SDLK_PAUSE && ctrl) {
    RequestBreak();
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
    const char codes[2] = {0, static_cast<char>(scan)};
    PushKeys(std::string_view(codes, 2));
  }
}

void Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN) {
      KeyDown(event.key);
    } else if (event.type == SDL_TEXTINPUT) {
      for (const char* c = event.text.text; *c != 0; ++c) {
        if (static_cast<unsigned char>(*c) < 0x80) PushKey(static_cast<uint8_t>(*c));
      }
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      PushKey(27);
    }
  }
}

void Title(const std::string& title) { SDL_SetWindowTitle(window, title.c_str()); }

void Hide() {
  SDL_HideWindow(window);
  SDL_PumpEvents();
}

}  // namespace

const Display::Driver Driver{Open, Show, Poll, Title, Hide, Close};

}  // namespace Platform::DisplayWindow
