// SPDX-License-Identifier: MIT
// The window's keys, fed to the window driver as SDL events. SDL's dummy video
// driver stands in for a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display/DisplayWindow.h"

namespace {

std::vector<int> keys;
int breaks = 0;

void PushKey(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

TEST(DisplayWindow, KeysGiveCharacterCodesOrZeroAndScanCode) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const Platform::Display::Input input{[](uint8_t code) { keys.push_back(code); }, [] { ++breaks; }};
  std::string why;
  const bool opened = Platform::DisplayWindow::Driver.Open(input, why);
  if (previous != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  if (!opened) GTEST_SKIP() << "SDL's dummy driver is not there: " << why;

  PushText("a");
  PushKey(SDLK_a);  // its character comes as text input, not twice
  PushKey(SDLK_RETURN);
  PushKey(SDLK_F1);
  PushKey(SDLK_F12);
  PushKey(SDLK_c, KMOD_LCTRL);
  PushKey(SDLK_LEFT);
  PushText("\xC3\xA9");  // no character code of its own here
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  Platform::DisplayWindow::Driver.Poll();
  EXPECT_EQ(keys, (std::vector<int>{'a', 13, 0, 0x3B, 0, 0x86, 3, 0, 0x4B, 27}));

  EXPECT_EQ(breaks, 0);
  PushKey(SDLK_PAUSE, KMOD_RCTRL);
  Platform::DisplayWindow::Driver.Poll();
  EXPECT_EQ(breaks, 1);
  Platform::DisplayWindow::Driver.Close();
}

}  // namespace
