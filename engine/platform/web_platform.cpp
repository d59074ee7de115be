// The browser back end: a WebGL 2 context on the page's canvas for the same GL ES 3 renderer, and
// the html5 API's keyboard, mouse, touch, gamepad, focus and size changes turned into InputEvents.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/dom_input.hpp"
#include "engine/platform/finger_numbers.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/web.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/input_event.hpp"

namespace engine {

std::unique_ptr<Platform> make_headless_platform(const PlatformConfig& config);

namespace {

constexpr const char* CANVAS = "#canvas";
// Two presses of a button this close in time (seconds) and place (CSS pixels) are a double click.
constexpr double DOUBLE_CLICK_SECONDS = 0.5;
constexpr double DOUBLE_CLICK_DISTANCE = 5.0;
// Sticks move less than this are at rest (pads drift a little).
constexpr double PAD_DEAD_ZONE = 0.08;

// Where the canvas lies in the page, for pointer positions relative to it.
EM_JS(double, village_canvas_left, (const char* canvas),
      { return document.querySelector(UTF8ToString(canvas)).getBoundingClientRect().left; });
EM_JS(double, village_canvas_top, (const char* canvas),
      { return document.querySelector(UTF8ToString(canvas)).getBoundingClientRect().top; });
// No right-click menu over the game.
EM_JS(void, village_canvas_no_menu, (const char* canvas), {
  document.querySelector(UTF8ToString(canvas))
      .addEventListener(
          'contextmenu', function(e) { e.preventDefault(); });
});

// The pointer's shape over the canvas is its CSS cursor.
EM_JS(void, village_canvas_cursor, (const char* canvas, const char* cursor),
      { document.querySelector(UTF8ToString(canvas)).style.cursor = UTF8ToString(cursor); });

int mouse_button_from_dom(int b) {
  switch (b) {
    case 0:
      return MOUSE_BUTTON_LEFT;
    case 1:
      return MOUSE_BUTTON_MIDDLE;
    case 2:
      return MOUSE_BUTTON_RIGHT;
    default:
      return MOUSE_BUTTON_NONE;
  }
}

template <typename Event>
void set_modifiers(InputEvent& e, const Event& from) {
  e.shift = from.shiftKey;
  e.ctrl = from.ctrlKey;
  e.alt = from.altKey;
  e.meta = from.metaKey;
}

class WebPlatform final : public Platform {
 public:
  explicit WebPlatform(const PlatformConfig& config) : config_(config) {}
  ~WebPlatform() override {
    emscripten_html5_remove_all_event_listeners();
    renderer_.reset();  // its GL objects go while the context is still current
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
  }

  Backend backend() const override { return config_.backend; }

  bool start(std::string* error) override {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;  // the renderer multisamples its own targets where wanted
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    context_ = emscripten_webgl_create_context(CANVAS, &attrs);
    if (context_ <= 0) {
      if (error) *error = "no WebGL 2 context on the page's canvas";
      return false;
    }
    emscripten_webgl_make_context_current(context_);
    fit_canvas();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* by = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    log_info(std::string("PLATFORM web, ") + (version ? version : "?") + ", " + (by ? by : "?"));

    renderer_ = Renderer::start(error);
    if (!renderer_) return false;
    listen();
    return true;
  }

  void poll(std::vector<InputEvent>& input, std::vector<WindowEvent>& window) override {
    if (fit_canvas()) pending_window_.push_back({WindowEvent::Kind::RESIZED, 0});
    poll_pads();
    for (auto& e : pending_window_) window.push_back(e);
    for (auto& e : pending_input_) input.push_back(e);
    pending_window_.clear();
    pending_input_.clear();
    flush_user_storage_writes();
  }

  bool quit_requested() const override { return quit_; }
  void request_quit() override { quit_ = true; }
  Renderer* renderer() override { return renderer_.get(); }
  // The browser shows the canvas when the animation frame's callback returns.
  void present() override {}

  Size screen_size() const override {
    int w = 0, h = 0;
    emscripten_get_screen_size(&w, &h);
    return {w, h};
  }
  Size window_size() const override { return css_; }
  Size drawable_size() const override { return drawable_; }
  // Desktop browsers deliver typed text through key events; an on-screen keyboard would need a
  // focused text field of the page, which the game does not use yet.
  void set_text_input(bool) override {}

 protected:
  void _show_cursor(CursorShape shape) override {
    village_canvas_cursor(CANVAS, shape == CursorShape::POINTING_HAND ? "pointer" : "default");
  }

 private:
  // Sizes the canvas's pixels to its CSS size times the device pixel ratio, so text is drawn at
  // the screen's real resolution. True when that changed anything.
  bool fit_canvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(CANVAS, &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const Size css{std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h)))};
    const Size pixels{std::max(1, int(std::lround(w * ratio))),
                      std::max(1, int(std::lround(h * ratio)))};
    origin_x_ = village_canvas_left(CANVAS);
    origin_y_ = village_canvas_top(CANVAS);
    scale_ = w > 0 ? pixels.width / w : 1.0;
    if (pixels.width == drawable_.width && pixels.height == drawable_.height &&
        css.width == css_.width && css.height == css_.height)
      return false;
    emscripten_set_canvas_element_size(CANVAS, pixels.width, pixels.height);
    drawable_ = pixels;
    css_ = css;
    return true;
  }

  glm::vec2 at(long client_x, long client_y) const {
    return {float((client_x - origin_x_) * scale_), float((client_y - origin_y_) * scale_)};
  }

  void listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, &WebPlatform::on_key);
    emscripten_set_keyup_callback(window, this, EM_TRUE, &WebPlatform::on_key);
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_mouse);
    // Releases and moves outside the canvas still belong to a press that began on it.
    emscripten_set_mouseup_callback(window, this, EM_TRUE, &WebPlatform::on_mouse);
    emscripten_set_mousemove_callback(window, this, EM_TRUE, &WebPlatform::on_mouse);
    emscripten_set_wheel_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_wheel);
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, &WebPlatform::on_touch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebPlatform::on_visibility);
    emscripten_set_focus_callback(window, this, EM_TRUE, &WebPlatform::on_focus);
    emscripten_set_blur_callback(window, this, EM_TRUE, &WebPlatform::on_focus);
    village_canvas_no_menu(CANVAS);
  }

  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const int logical = key_from_dom_key(e->key);
    const int physical = key_from_dom_code(e->code);
    if (logical != KEY_NONE || physical != KEY_NONE) {
      InputEvent k =
          InputEvent::key(logical != KEY_NONE ? logical : physical, down, down && e->repeat);
      k.physical_keycode = physical != KEY_NONE ? physical : logical;
      set_modifiers(k, *e);
      self->pending_input_.push_back(k);
    }
    const bool shortcut = e->ctrlKey || e->metaKey;
    if (down && !shortcut) {
      if (const std::uint32_t c = typed_character(e->key)) {
        InputEvent t = InputEvent::key(0, true);
        t.unicode = c;
        set_modifiers(t, *e);
        self->pending_input_.push_back(t);
      }
    }
    // The browser keeps its own shortcuts (reload, developer tools, full screen, copy, paste).
    const bool browser_key = shortcut || (logical >= KEY_F1 && logical <= KEY_F24);
    return browser_key ? EM_FALSE : EM_TRUE;
  }

  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const glm::vec2 pos = self->at(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      InputEvent m = InputEvent::mouse_motion(
          pos, {float(e->movementX * self->scale_), float(e->movementY * self->scale_)});
      m.button_mask = e->buttons;  // DOM and engine share the bit order: left, right, middle
      set_modifiers(m, *e);
      self->pending_input_.push_back(m);
      return EM_FALSE;
    }
    const int button = mouse_button_from_dom(e->button);
    if (!button) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (!down && !(self->pressed_ & (1 << (button - 1)))) return EM_FALSE;  // pressed elsewhere
    InputEvent b = InputEvent::mouse_button(button, down, pos);
    if (down) {
      self->pressed_ |= 1 << (button - 1);
      const double now = emscripten_get_now() / 1000.0;
      const double dx = e->clientX - self->last_click_x_, dy = e->clientY - self->last_click_y_;
      b.double_click = button == self->last_click_button_ &&
                       now - self->last_click_time_ <= DOUBLE_CLICK_SECONDS &&
                       std::hypot(dx, dy) <= DOUBLE_CLICK_DISTANCE;
      self->last_click_button_ = b.double_click ? 0 : button;
      self->last_click_time_ = now;
      self->last_click_x_ = e->clientX;
      self->last_click_y_ = e->clientY;
    } else {
      self->pressed_ &= ~(1 << (button - 1));
    }
    b.button_mask = e->buttons;
    set_modifiers(b, *e);
    self->pending_input_.push_back(b);
    return down ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const glm::vec2 pos = self->at(e->mouse.clientX, e->mouse.clientY);
    const auto notch = [&](int button, double amount) {
      for (bool pressed : {true, false}) {
        InputEvent w = InputEvent::mouse_button(button, pressed, pos);
        w.factor = float(amount);
        w.button_mask = e->mouse.buttons;
        set_modifiers(w, e->mouse);
        self->pending_input_.push_back(w);
      }
    };
    // DOM deltas grow downwards and to the right.
    const double dy = -wheel_notches(e->deltaY, int(e->deltaMode));
    const double dx = wheel_notches(e->deltaX, int(e->deltaMode));
    if (dy > 0) notch(MOUSE_BUTTON_WHEEL_UP, dy);
    if (dy < 0) notch(MOUSE_BUTTON_WHEEL_DOWN, -dy);
    if (dx > 0) notch(MOUSE_BUTTON_WHEEL_RIGHT, dx);
    if (dx < 0) notch(MOUSE_BUTTON_WHEEL_LEFT, -dx);
    return EM_TRUE;
  }

  // Fingers get the lowest free number, as touch screens count them; the first finger also moves
  // and presses the mouse (device -1), as the desktop back end's touch screens do.
  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const glm::vec2 pos = self->at(t.clientX, t.clientY);
      const bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
      const int index = self->finger_index(t.identifier, start);
      if (index < 0) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        const glm::vec2 rel = pos - self->finger_at_[t.identifier];
        self->pending_input_.push_back(InputEvent::drag(index, pos, rel));
        if (index == 0) {
          InputEvent m = InputEvent::mouse_motion(pos, rel);
          m.button_mask = 1;
          m.device = -1;
          self->pending_input_.push_back(m);
        }
        self->finger_at_[t.identifier] = pos;
        continue;
      }
      InputEvent touch = InputEvent::touch(index, start, pos);
      touch.canceled = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      self->pending_input_.push_back(touch);
      if (index == 0) {
        InputEvent b = InputEvent::mouse_button(MOUSE_BUTTON_LEFT, start, pos);
        b.button_mask = start ? 1 : 0;
        b.device = -1;
        self->pending_input_.push_back(b);
      }
      if (start) {
        self->finger_at_[t.identifier] = pos;
      } else {
        self->fingers_.release(t.identifier);
        self->finger_at_.erase(t.identifier);
      }
    }
    return EM_TRUE;  // no emulated mouse events and no page scrolling on top of these
  }

  static EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    self->pending_window_.push_back({type == EMSCRIPTEN_EVENT_FOCUS ? WindowEvent::Kind::FOCUS_IN
                                                                    : WindowEvent::Kind::FOCUS_OUT,
                                     0});
    return EM_FALSE;
  }

  // A hidden page is the browser's background: the tab was switched away or minimised.
  static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    self->pending_window_.push_back(
        {e->hidden ? WindowEvent::Kind::BACKGROUND : WindowEvent::Kind::FOREGROUND, 0});
    return EM_FALSE;
  }

  int finger_index(long id, bool allocate) { return fingers_.index(id, allocate); }

  // Pads are read once a frame; changes since the last frame become events.
  void poll_pads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
      EmscriptenGamepadEvent state;
      const bool connected =
          emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected;
      auto it = pads_.find(i);
      if (!connected) {
        if (it != pads_.end()) {
          pending_window_.push_back({WindowEvent::Kind::PAD_DISCONNECTED, it->second.device});
          pads_.erase(it);
        }
        continue;
      }
      if (it == pads_.end()) {
        int device = 0;
        while (std::any_of(pads_.begin(), pads_.end(),
                           [&](const auto& p) { return p.second.device == device; })) {
          ++device;
        }
        it = pads_.emplace(i, Pad{device}).first;
        log_info("PLATFORM pad " + std::to_string(device) + " connected: " + state.id);
        pending_window_.push_back({WindowEvent::Kind::PAD_CONNECTED, device});
      }
      pad_changes(it->second, state);
    }
  }

  struct Pad {
    int device = 0;
    bool buttons[PAD_BUTTON_COUNT] = {};
    float axes[PAD_AXIS_COUNT] = {};
  };

  void pad_changes(Pad& pad, const EmscriptenGamepadEvent& s) {
    for (int b = 0; b < s.numButtons && b < 64; ++b) {
      const int button = pad_button_from_standard(b);
      if (button < 0) continue;
      const bool down = s.digitalButton[b];
      if (down == pad.buttons[button]) continue;
      pad.buttons[button] = down;
      InputEvent e = InputEvent::pad_button(pad.device, button, down);
      e.pressure = down ? float(std::clamp(s.analogButton[b], 0.0, 1.0)) : 0.0f;
      if (down && e.pressure <= 0.0f) e.pressure = 1.0f;
      pending_input_.push_back(e);
    }
    const auto axis = [&](int a, double value) {
      float v = float(std::fabs(value) < PAD_DEAD_ZONE ? 0.0 : std::clamp(value, -1.0, 1.0));
      if (v == pad.axes[a]) return;
      pad.axes[a] = v;
      pending_input_.push_back(InputEvent::pad_axis(pad.device, a, v));
    };
    for (int a = 0; a < s.numAxes && a < 64; ++a) {
      const int mapped = pad_axis_from_standard(a);
      if (mapped >= 0) axis(mapped, s.axis[a]);
    }
    if (s.numButtons > STANDARD_RIGHT_TRIGGER) {
      axis(PAD_AXIS_TRIGGER_LEFT, s.analogButton[STANDARD_LEFT_TRIGGER]);
      axis(PAD_AXIS_TRIGGER_RIGHT, s.analogButton[STANDARD_RIGHT_TRIGGER]);
    }
  }

  PlatformConfig config_;
  bool quit_ = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<Renderer> renderer_;
  Size css_, drawable_;
  double origin_x_ = 0.0, origin_y_ = 0.0, scale_ = 1.0;
  std::vector<InputEvent> pending_input_;
  std::vector<WindowEvent> pending_window_;
  int pressed_ = 0;
  int last_click_button_ = 0;
  double last_click_time_ = -1.0;
  long last_click_x_ = 0, last_click_y_ = 0;
  FingerNumbers<long> fingers_;
  std::map<long, glm::vec2> finger_at_;
  std::map<int, Pad> pads_;
};

struct AnimationFrames {
  std::function<bool()> frame;
};

void animation_frame(void* arg) {
  auto* frames = static_cast<AnimationFrames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  delete frames;
}

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformConfig& config) {
  if (config.backend == Backend::HEADLESS) return make_headless_platform(config);
  return std::make_unique<WebPlatform>(config);
}

void run_on_animation_frames(std::function<bool()> frame) {
  // Frame rate 0: the browser's animation frames; no simulated endless loop, so the caller
  // returns and its stack is given back (nothing the frames use may live there).
  emscripten_set_main_loop_arg(&animation_frame, new AnimationFrames{std::move(frame)}, 0,
                               EM_FALSE);
}

}  // namespace engine
