// The sdl and offscreen back ends: an SDL window (or SDL's offscreen video driver, which runs
// on EGL with no display) holding a GL ES 3 context, and SDL events turned into InputEvents.
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/finger_numbers.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl_keys.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/utf8.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {

// Runs the window and offscreen back ends on SDL2: it opens a window with a GL ES 3 context,
// starts the renderer on it and turns SDL's event queue into the engine's input and window events.
// A successful start() has to come before drawing; after that each poll() refreshes the scale from
// window to drawable pixels and passes the queued events one by one through translate(). Pads and
// fingers keep small numbers of their own between polls, so later events of the same pad or finger
// carry the same number. The offscreen variant shares this code but skips pads, swap interval,
// cursors and window control. make_platform() picks between this class and the headless one.
std::unique_ptr<Platform> make_headless_platform(const PlatformConfig& config);

namespace {

// Buttons other than these three, such as the side buttons, become MOUSE_BUTTON_NONE, which
// translate() tests as zero and drops.
int mouse_button_from_sdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MOUSE_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
      return MOUSE_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return MOUSE_BUTTON_MIDDLE;
    default:
      return MOUSE_BUTTON_NONE;
  }
}

// Builds the mask anew because SDL orders its bits left, middle, right. Here button n owns bit n -
// 1, so bits and the engine's button numbers agree.
int button_mask_from_sdl(Uint32 state) {
  int mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= 1 << (MOUSE_BUTTON_LEFT - 1);
  if (state & SDL_BUTTON_RMASK) mask |= 1 << (MOUSE_BUTTON_RIGHT - 1);
  if (state & SDL_BUTTON_MMASK) mask |= 1 << (MOUSE_BUTTON_MIDDLE - 1);
  return mask;
}

// Each KMOD mask covers the left and the right key, and either bit makes the flag true.
void set_modifiers(InputEvent& e, Uint16 mod) {
  e.shift = mod & KMOD_SHIFT;
  e.ctrl = mod & KMOD_CTRL;
  e.alt = mod & KMOD_ALT;
  e.meta = mod & KMOD_GUI;
}

// Owns the SDL session, the window, the context and the renderer. Most queries also work before a
// window exists and then answer from the configuration.
class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const PlatformConfig& config) : config_(config) {}
  // Also cleans up after a start() that stopped half way, so each handle is tested before it is
  // released. Pads, cursors, context and window must all go before SDL_Quit() shuts down the
  // subsystems they belong to.
  ~SdlPlatform() override {
    renderer_.reset();  // its GL objects go while the context is still current
    for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad.controller);
    for (SDL_Cursor* c : cursors_)
      if (c) SDL_FreeCursor(c);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
  }

  Backend backend() const override { return config_.backend; }

  // Each stage needs the one before it: SDL, window, context, renderer. A failure returns at once
  // and leaves what was made so far to the destructor.
  bool start(std::string* error) override {
    const bool offscreen = config_.backend == Backend::OFFSCREEN;
    // The driver is chosen inside SDL_Init(), so the hint has to be set before it.
    if (offscreen) {
      // Beats an SDL_VIDEODRIVER left in the environment: offscreen means no display, always.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // Without the controller subsystem an offscreen run gets no pad events, and pads_ stays empty.
    const Uint32 systems = SDL_INIT_VIDEO | (offscreen ? 0 : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(systems) != 0) return fail(error, "SDL could not start");
    started_ = true;

    // SDL reads these attributes when it creates the window and the context; set later, they would
    // have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, config_.width, config_.height, flags);
    if (!window_) return fail(error, "no window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(error, "no OpenGL ES 3 context");
    SDL_GL_MakeCurrent(window_, context_);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Compares the first 11 characters, so "OpenGL ES 3.2 Mesa" passes and "OpenGL ES 2.0" is
    // refused. The major version decides, and any 3.x will do.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
      return fail(error, std::string("the context is not OpenGL ES 3 but ") +
                             (version ? version : "unknown"));
    }
    if (!offscreen) SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
    log_info(std::string("PLATFORM ") + SDL_GetCurrentVideoDriver() + ", " + version + ", " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // The renderer makes GL objects, so it can start only now that the context is current.
    renderer_ = Renderer::start(error);
    if (!renderer_) return false;
    if (!offscreen) {
      // SDL knows most pads already; a newer community mapping file in the user folder wins.
      const std::string db = user_path("gamecontrollerdb.txt");
      // A missing file is normal and passes silently. A file that cannot be read is only logged,
      // and the start still succeeds.
      if (file_exists(db) && SDL_GameControllerAddMappingsFromFile(db.c_str()) < 0) {
        log_warning(std::string("PLATFORM ") + db + ": " + SDL_GetError());
      }
    }
    return true;
  }

  // Appends to both lists without clearing them. Order is kept within each list, but not between
  // input and window events.
  void poll(std::vector<InputEvent>& input, std::vector<WindowEvent>& window) override {
    const Size drawable = drawable_size(), points = window_size();
    // SDL gives mouse positions in window units. With a 1280x720 window and 2560x1440 drawable
    // pixels both scales are 2, so (100, 50) becomes (200, 100). A zero-sized window falls back to
    // 1 instead of dividing by zero.
    scale_x_ = points.width > 0 ? float(drawable.width) / points.width : 1.0f;
    scale_y_ = points.height > 0 ? float(drawable.height) / points.height : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, input, window);
  }

  bool quit_requested() const override { return quit_; }
  void request_quit() override { quit_ = true; }
  Renderer* renderer() override { return renderer_.get(); }
  void present() override {
    if (!window_) return;
    if (config_.backend == Backend::OFFSCREEN) {
      // SDL's offscreen driver draws into an EGL pbuffer, whose swap does nothing at all (EGL
      // says so): without this the frames' commands pile up in the GL driver, unsubmitted,
      // and take more memory every frame.
      glFlush();
      return;
    }
    SDL_GL_SwapWindow(window_);
  }

  Size screen_size() const override {
    if (config_.backend == Backend::OFFSCREEN || !window_) return {config_.width, config_.height};
    SDL_DisplayMode mode;
    // SDL answers a negative index when it cannot tell the display; max() then takes the first
    // one.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0) {
      return {config_.width, config_.height};
    }
    return {mode.w, mode.h};
  }
  Size window_size() const override {
    Size s{config_.width, config_.height};
    if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
  }
  Size drawable_size() const override {
    Size s{config_.width, config_.height};
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
  }
  bool touchscreen() const override {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
  }
  bool fullscreen() const override {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test holds for both
    // kinds.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  void set_fullscreen(bool on) override {
    if (window_ && config_.backend != Backend::OFFSCREEN)
      SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  void usable_area(int& x, int& y, int& width, int& height) const override {
    // Starts out as the whole screen, which stays the answer offscreen or without a window.
    SDL_Rect r{0, 0, screen_size().width, screen_size().height};
    if (window_ && config_.backend != Backend::OFFSCREEN)
      SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &r);
    x = r.x, y = r.y, width = r.w, height = r.h;
  }
  Size decorated_size() const override {
    Size s = window_size();
    int top = 0, left = 0, bottom = 0, right = 0;
    // The borders are added only when SDL can tell them. With 30 on top and 1 on the other sides,
    // 1280x720 becomes 1282x751.
    if (window_ && config_.backend != Backend::OFFSCREEN &&
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
      s.width += left + right;
      s.height += top + bottom;
    }
    return s;
  }
  void set_window_rect(int x, int y, int width, int height) override {
    if (!window_ || config_.backend == Backend::OFFSCREEN) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
  }
  void set_text_input(bool enabled) override {
    if (enabled) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

 protected:
  // SDL's system cursors, each made the first time it is asked for. The offscreen driver has
  // no pointer to shape.
  void _show_cursor(CursorShape shape) override {
    if (!window_ || config_.backend == Backend::OFFSCREEN) return;
    const auto i = static_cast<std::size_t>(shape);
    // A shape beyond the table leaves the pointer as it is.
    if (i >= cursors_.size()) return;
    if (!cursors_[i]) {
      cursors_[i] = SDL_CreateSystemCursor(
          shape == CursorShape::POINTING_HAND ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
      if (!cursors_[i]) return;
    }
    SDL_SetCursor(cursors_[i]);
  }

 private:
  // An open controller and the number its events carry. The handle is closed on removal or in the
  // destructor.
  struct Pad {
    SDL_GameController* controller = nullptr;
    int device = 0;
  };

  // Always false, so start() can return it directly. SDL's own reason is appended, and a null
  // `error` just drops the text.
  bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  }

  glm::vec2 pixels(float x, float y) const { return {x * scale_x_, y * scale_y_}; }

  int finger_index(SDL_FingerID id, bool allocate) { return fingers_.index(id, allocate); }

  // An added event carries a device index, which shifts as pads come and go. The pad is therefore
  // filed under its instance id, which the later button, axis and removal events carry.
  void pad_added(int device_index, std::vector<WindowEvent>& window) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a pad again only raises SDL's reference count, so this close leaves the first handle
    // valid.
    if (pads_.count(instance)) {
      SDL_GameControllerClose(controller);  // already open (reported twice at start-up)
      return;
    }
    // Takes the lowest number not in use: with pads 0 and 1 connected and 0 unplugged, the next
    // pad becomes 0 and pad 1 keeps its number.
    int device = 0;
    while (std::any_of(pads_.begin(), pads_.end(),
                       [&](const auto& p) { return p.second.device == device; })) {
      ++device;
    }
    pads_[instance] = {controller, device};
    const char* name = SDL_GameControllerName(controller);
    log_info("PLATFORM pad " + std::to_string(device) + " connected: " + (name ? name : "?"));
    window.push_back({WindowEvent::Kind::PAD_CONNECTED, device});
  }

  // Handles one SDL event, which may append no engine event, one or several. Types not listed are
  // ignored.
  void translate(const SDL_Event& e, std::vector<InputEvent>& input,
                 std::vector<WindowEvent>& window) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      // Phones and tablets send the application away and bring it back.
      case SDL_APP_WILLENTERBACKGROUND:
        window.push_back({WindowEvent::Kind::BACKGROUND, 0});
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        window.push_back({WindowEvent::Kind::FOREGROUND, 0});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          window.push_back({WindowEvent::Kind::FOCUS_IN, 0});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          window.push_back({WindowEvent::Kind::FOCUS_OUT, 0});
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          window.push_back({WindowEvent::Kind::RESIZED, 0});
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Carries both names of the key: the logical one after the layout, and the position as on
        // a US keyboard. Held keys repeat as further presses marked as echoes.
        InputEvent k = InputEvent::key(key_from_sdl_keycode(e.key.keysym.sym),
                                       e.type == SDL_KEYDOWN, e.key.repeat != 0);
        k.physical_keycode = key_from_sdl_scancode(e.key.keysym.scancode);
        set_modifiers(k, e.key.keysym.mod);
        input.push_back(k);
        break;
      }
      // Typed text comes apart from the key events, since an input method can deliver several
      // characters at once. Each character becomes a press with key 0 and its code point, and no
      // release follows.
      case SDL_TEXTINPUT: {
        const std::string_view text(e.text.text);
        // The loop has no step of its own: decode_utf8() moves `pos` past the character it read.
        for (std::size_t pos = 0; pos < text.size();) {
          InputEvent k = InputEvent::key(0, true);
          k.unicode = decode_utf8(text, pos);
          set_modifiers(k, SDL_GetModState());
          input.push_back(k);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        InputEvent m = InputEvent::mouse_motion(pixels(e.motion.x, e.motion.y),
                                                pixels(e.motion.xrel, e.motion.yrel));
        m.button_mask = button_mask_from_sdl(e.motion.state);
        // SDL also makes mouse events out of touches. Device -1 marks those, so they can be told
        // from a real mouse, which is 0.
        m.device = e.motion.which == SDL_TOUCH_MOUSEID ? -1 : 0;
        set_modifiers(m, SDL_GetModState());
        input.push_back(m);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = mouse_button_from_sdl(e.button.button);
        if (!button) break;
        InputEvent b = InputEvent::mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN,
                                                pixels(e.button.x, e.button.y));
        // SDL counts clicks in a row, so only the second press is a double click; a third is a
        // plain press again.
        b.double_click = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks == 2;
        // SDL's button event holds no mask, so the mouse's current state is asked for instead.
        b.button_mask = button_mask_from_sdl(SDL_GetMouseState(nullptr, nullptr));
        b.device = e.button.which == SDL_TOUCH_MOUSEID ? -1 : 0;
        set_modifiers(b, SDL_GetModState());
        input.push_back(b);
        break;
      }
      case SDL_MOUSEWHEEL: {
        // The pointer's position is asked for because the wheel's x and y are scroll amounts.
        int mx = 0, my = 0;
        const Uint32 state = SDL_GetMouseState(&mx, &my);
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        // With "natural" scrolling SDL reports the amounts negated; this turns them back.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        // The wheel acts as a button pressed and released at once, with the amount in `factor`,
        // which is positive in either direction. A preciseY of -1.5 gives WHEEL_DOWN pressed and
        // then released, both with 1.5.
        const auto notch = [&](int button, float amount) {
          for (bool pressed : {true, false}) {
            InputEvent w = InputEvent::mouse_button(button, pressed, pixels(mx, my));
            w.factor = amount;
            w.button_mask = button_mask_from_sdl(state);
            set_modifiers(w, SDL_GetModState());
            input.push_back(w);
          }
        };
        if (dy > 0) notch(MOUSE_BUTTON_WHEEL_UP, dy);
        if (dy < 0) notch(MOUSE_BUTTON_WHEEL_DOWN, -dy);
        if (dx > 0) notch(MOUSE_BUTTON_WHEEL_RIGHT, dx);
        if (dx < 0) notch(MOUSE_BUTTON_WHEEL_LEFT, -dx);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const Size d = drawable_size();
        // Finger positions run from 0 to 1 across the window, so they are scaled by the drawable
        // size and not through pixels().
        const glm::vec2 at{e.tfinger.x * d.width, e.tfinger.y * d.height};
        // Only a finger going down may take a new number. Moves and lifts of a finger without one
        // give a negative index and are dropped.
        const int index = finger_index(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (index < 0) break;
        if (e.type == SDL_FINGERMOTION) {
          input.push_back(
              InputEvent::drag(index, at, {e.tfinger.dx * d.width, e.tfinger.dy * d.height}));
        } else {
          input.push_back(InputEvent::touch(index, e.type == SDL_FINGERDOWN, at));
          // Released after the lift is recorded, so that event still carries the finger's number
          // and the number is free for the next touch.
          if (e.type == SDL_FINGERUP) fingers_.release(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        pad_added(e.cdevice.which, window);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) break;
        // The number is reported before the entry is erased, because the iterator is dead
        // afterwards.
        window.push_back({WindowEvent::Kind::PAD_DISCONNECTED, it->second.device});
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        if (it == pads_.end() || e.cbutton.button >= PAD_BUTTON_COUNT) break;
        input.push_back(InputEvent::pad_button(it->second.device, e.cbutton.button,
                                               e.type == SDL_CONTROLLERBUTTONDOWN));
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end() || e.caxis.axis >= PAD_AXIS_COUNT) break;
        // SDL's axis runs from -32768 to 32767, so the lowest value would come out just below -1
        // without the clamp.
        const float value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
        input.push_back(InputEvent::pad_axis(it->second.device, e.caxis.axis, value));
        break;
      }
      default:
        break;
    }
  }

  PlatformConfig config_;
  // `started_` is set once SDL_Init() succeeds and guards SDL_Quit(). `quit_` is never cleared, so
  // a request to quit stands.
  bool started_ = false, quit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  // Open pads by SDL's instance id; no two share a device number.
  std::map<SDL_JoystickID, Pad> pads_;
  std::array<SDL_Cursor*, 2> cursors_{};  // by CursorShape
  FingerNumbers<SDL_FingerID> fingers_;
  float scale_x_ = 1.0f, scale_y_ = 1.0f;
};

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformConfig& config) {
  if (config.backend == Backend::HEADLESS) return make_headless_platform(config);
  return std::make_unique<SdlPlatform>(config);
}

}  // namespace engine
