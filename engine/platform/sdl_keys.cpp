// SDL key translation tables.
#include "engine/platform/sdl_keys.hpp"

#include "engine/input/keys.hpp"

namespace engine {

// Turns SDL's two ways of naming a key into the engine's key numbers: by keycode, which follows
// the keyboard layout, and by scancode, which names a position on the board. The position lookup
// settles letters, digits and punctuation itself and hands the remaining keys to the keycode
// lookup. Both are plain functions without state, and a keycode that has no counterpart gives
// KEY_NONE.
int key_from_sdl_keycode(SDL_Keycode k) {
  // SDL reports letters in lower case, while the engine's letter keys are the capitals: 'c' (99)
  // becomes 99 - 97 + 65 = 67, 'C'.
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  // Other printable ASCII keeps its own number. Space and Delete (127) fall outside the range on
  // purpose, since the switch below gives them named keys.
  if (k > ' ' && k < 127) return k;
  switch (k) {
    case SDLK_SPACE:
      return KEY_SPACE;
    case SDLK_ESCAPE:
      return KEY_ESCAPE;
    case SDLK_TAB:
      return KEY_TAB;
    case SDLK_BACKSPACE:
      return KEY_BACKSPACE;
    case SDLK_RETURN:
      return KEY_ENTER;
    case SDLK_RETURN2:
      return KEY_ENTER;
    case SDLK_KP_ENTER:
      return KEY_KP_ENTER;
    case SDLK_INSERT:
      return KEY_INSERT;
    case SDLK_DELETE:
      return KEY_DELETE;
    case SDLK_PAUSE:
      return KEY_PAUSE;
    case SDLK_PRINTSCREEN:
      return KEY_PRINT;
    case SDLK_HOME:
      return KEY_HOME;
    case SDLK_END:
      return KEY_END;
    case SDLK_LEFT:
      return KEY_LEFT;
    case SDLK_UP:
      return KEY_UP;
    case SDLK_RIGHT:
      return KEY_RIGHT;
    case SDLK_DOWN:
      return KEY_DOWN;
    case SDLK_PAGEUP:
      return KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
      return KEY_PAGE_DOWN;
    // Left and right modifiers share one key number, so the side is lost here.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
      return KEY_ALT;
    case SDLK_LGUI:
    case SDLK_RGUI:
      return KEY_META;
    case SDLK_CAPSLOCK:
      return KEY_CAPS_LOCK;
    case SDLK_NUMLOCKCLEAR:
      return KEY_NUM_LOCK;
    case SDLK_SCROLLLOCK:
      return KEY_SCROLL_LOCK;
    case SDLK_APPLICATION:
    case SDLK_MENU:
      return KEY_MENU;
    case SDLK_KP_MULTIPLY:
      return KEY_KP_MULTIPLY;
    case SDLK_KP_DIVIDE:
      return KEY_KP_DIVIDE;
    case SDLK_KP_MINUS:
      return KEY_KP_SUBTRACT;
    case SDLK_KP_PLUS:
      return KEY_KP_ADD;
    case SDLK_KP_PERIOD:
      return KEY_KP_PERIOD;
    case SDLK_KP_0:
      return KEY_KP_0;
    case SDLK_AC_BACK:
      return KEY_BACK;
    default:
      break;
  }
  // SDL numbers the keypad 1 to 9 and then 0, so 0 has its own case above. Keypad 5 gives KEY_KP_0
  // + 1 + 4.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KEY_KP_0 + 1 + (k - SDLK_KP_1);
  if (k >= SDLK_F1 && k <= SDLK_F12) return KEY_F1 + (k - SDLK_F1);
  // SDL's codes for F13 and up do not follow on from F12, hence a second range: F14 gives KEY_F1 +
  // 12 + 1.
  if (k >= SDLK_F13 && k <= SDLK_F24) return KEY_F1 + 12 + (k - SDLK_F13);
  // Keys of other layouts that type a character (é, ü, ...) are that character.
  if (k > 127 && !(k & SDLK_SCANCODE_MASK)) return k;
  return KEY_NONE;
}

int key_from_sdl_scancode(SDL_Scancode s) {
  // On a French layout the key right of Tab types 'a', but its scancode is SDL_SCANCODE_Q, so this
  // gives KEY_A + 16, the letter Q.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return KEY_A + (s - SDL_SCANCODE_A);
  // SDL orders the digit row 1 to 9 and then 0, so 0 is left to the switch.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  switch (s) {
    case SDL_SCANCODE_0:
      return KEY_0;
    case SDL_SCANCODE_MINUS:
      return KEY_MINUS;
    case SDL_SCANCODE_EQUALS:
      return KEY_EQUAL;
    case SDL_SCANCODE_LEFTBRACKET:
      return KEY_BRACKET_LEFT;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KEY_BRACKET_RIGHT;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return KEY_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
      return KEY_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return KEY_APOSTROPHE;
    case SDL_SCANCODE_GRAVE:
      return KEY_QUOTE_LEFT;
    case SDL_SCANCODE_COMMA:
      return KEY_COMMA;
    case SDL_SCANCODE_PERIOD:
      return KEY_PERIOD;
    case SDL_SCANCODE_SLASH:
      return KEY_SLASH;
    default:
      break;
  }
  // The rest (Escape, arrows, F keys, keypad, modifiers) do not depend on the layout.
  return key_from_sdl_keycode(SDL_GetKeyFromScancode(s));
}

}  // namespace engine
