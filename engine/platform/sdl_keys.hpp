// Internal to the SDL back end: SDL key codes and scan codes to the engine's Key numbers.
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace engine {

// The logical key SDL reports (after the keyboard layout).
int key_from_sdl_keycode(SDL_Keycode key);
// The key at that position on a US keyboard.
int key_from_sdl_scancode(SDL_Scancode code);

}  // namespace engine
