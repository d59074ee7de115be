// Platform back ends: a desktop window (sdl), the same renderer with no display (offscreen), or
// no renderer at all (headless). Everything above this layer sees only this interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/cursor_shape.hpp"
#include "engine/platform/launch_options.hpp"

namespace engine {

class Renderer;
struct InputEvent;

struct PlatformConfig {
  Backend backend = Backend::SDL;
  int width = 1280, height = 720;  // window size; offscreen: also the screen it reports
  std::string title = "村庄";
  bool vsync = true;
};

struct WindowEvent {
  // BACKGROUND and FOREGROUND: the application was sent away (a phone's home button, a hidden
  // browser tab) or came back.
  enum class Kind { FOCUS_IN, FOCUS_OUT, RESIZED, PAD_CONNECTED, PAD_DISCONNECTED, BACKGROUND, FOREGROUND };
  Kind kind = Kind::FOCUS_IN;
  int device = 0;  // PAD_*: the pad's device number as InputEvent carries it
};

struct Size {
  int width = 0, height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Backend backend() const = 0;

  // Opens the window and the GL ES 3 context (none headless) and makes the renderer.
  // False with a reason when that is impossible.
  virtual bool start(std::string* error) = 0;
  // Collects what happened since the last call, in order. Positions are drawable pixels.
  virtual void poll(std::vector<InputEvent>& input, std::vector<WindowEvent>& window) = 0;
  // The window was closed, the process was asked to stop, or request_quit() was called.
  virtual bool quit_requested() const = 0;
  virtual void request_quit() = 0;
  // nullptr when headless. Valid from a successful start() until the platform is destroyed.
  virtual Renderer* renderer() = 0;
  // Ends the frame drawn since the last present: a window shows it, the offscreen back end
  // hands it to the GL driver, a browser shows the canvas once the frame's callback returns.
  virtual void present() = 0;

  // The display the window is on (offscreen and headless: the size asked for).
  virtual Size screen_size() const = 0;
  // The window in screen coordinates, and the pixels drawn into (larger on high-DPI screens).
  virtual Size window_size() const = 0;
  virtual Size drawable_size() const = 0;
  // Turns the on-screen keyboard / input method on while a text field has focus.
  virtual void set_text_input(bool enabled) = 0;

  // Window control for the display settings. The defaults suit back ends without a desktop
  // window: the whole screen is usable, there are no decorations and nothing moves.
  virtual bool fullscreen() const { return false; }
  virtual void set_fullscreen(bool on) { (void)on; }
  // The usable part of the window's screen (less task bars), in screen coordinates.
  virtual void usable_area(int& x, int& y, int& width, int& height) const {
    x = y = 0;
    width = screen_size().width;
    height = screen_size().height;
  }
  // The window's size with its decorations.
  virtual Size decorated_size() const { return window_size(); }
  virtual void set_window_rect(int x, int y, int width, int height) {
    (void)x, (void)y, (void)width, (void)height;
  }
  // The display is a touch screen (a touch pad does not count).
  virtual bool touchscreen() const { return false; }

  // The mouse pointer's shape over the window; the program sets it every frame, and only a
  // change reaches the system. Back ends without a pointer (offscreen, headless) just keep it.
  void set_cursor(CursorShape shape) {
    if (shape == cursor_) return;
    cursor_ = shape;
    _show_cursor(shape);
  }
  CursorShape cursor() const { return cursor_; }

 protected:
  // Puts a new shape on the system's pointer.
  virtual void _show_cursor(CursorShape shape) { (void)shape; }

 private:
  CursorShape cursor_ = CursorShape::ARROW;
};

std::unique_ptr<Platform> make_platform(const PlatformConfig& config);

// The per-user data folder for this platform: "$XDG_DATA_HOME/village", else
// "~/.local/share/village" (what SDL's preference path gives on Linux); "/userfs" in a browser.
std::string default_user_data_dir();

}  // namespace engine
