// The touch state asked of the scene, the button layouts per context, their sizes, actions and
// drawing, the touch-stick settings, and the safe rectangle with its silk backdrop.
#include "game/presentation/touch_controls.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/theme.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/presentation/mobile_safe_area.hpp"
#include "game/presentation/scene_controls.hpp"
#include "game/presentation/silk_backdrop.hpp"

namespace game {

using engine::ui::Rect2;

// Turns the scene's answers into on-screen buttons and finger presses into keys or scene calls.
// refresh_touch_context copies the answers into members, and buttons() works out the layout from
// those members, the safe rectangle and the stick scale whenever it is called. Captions serve as
// button identities: the key, radius, colours and pressed look are looked up by them, so a renamed
// caption must change in all these places. A change of menu state or safe rectangle first calls
// reset().
const std::array<std::pair<const char*, int>, 11> TouchControls::TOUCH_KEYS = {{
    {"INPUT_PANEL", engine::KEY_ESCAPE},
    {"INPUT_CANCEL_BUTTON", engine::KEY_ESCAPE},
    {"INPUT_INTERACT_BUTTON", engine::KEY_X},
    {"INPUT_PICKUP_BUTTON", engine::KEY_F},
    {"INPUT_CRAFT_BUTTON", engine::KEY_F},
    {"INPUT_FLIP_BUTTON", engine::KEY_F},
    {"INPUT_TOOL_BUTTON", engine::KEY_C},
    {"INPUT_ATTACK_BUTTON", engine::KEY_C},
    {"INPUT_CAST_BUTTON", engine::KEY_C},
    {"INPUT_EAT_MEAL", engine::KEY_C},
    {"INPUT_ROLL", engine::KEY_SPACE},
}};
// Pressing one of these also raises touch_facing_aim in the shared control state. The meal button
// uses the same key but is left out.
const std::array<const char*, 3> TouchControls::FACING_TOOL_BUTTONS = {
    "INPUT_TOOL_BUTTON", "INPUT_ATTACK_BUTTON", "INPUT_CAST_BUTTON"};
// Indexed by style_index_. Neither name has an entry in TOUCH_KEYS, which is how press_button gets
// past the key branch and toggles the style.
const std::array<const char*, 2> TouchControls::BUILD_STYLE = {"INPUT_TAP", "INPUT_PAN_MODE"};

namespace {

// Returns 0 for a caption without a key; press_button uses that as false.
int touch_key(const std::string& caption) {
  for (const auto& [name, key] : TouchControls::TOUCH_KEYS)
    if (caption == name) return key;
  return 0;
}

bool facing_tool(const std::string& caption) {
  for (const char* name : TouchControls::FACING_TOOL_BUTTONS)
    if (caption == name) return true;
  return false;
}

// A square of side 2 * radius whose corners are rounded by the full radius, which makes a circle.
void disc(engine::ui::Canvas& canvas, glm::vec2 centre, float radius, engine::Color color) {
  engine::RectStyle style;
  style.fill = color;
  style.corner_radius = radius;
  canvas.rect({centre - glm::vec2(radius), glm::vec2(2.0f * radius)}, style);
}

engine::Color with_alpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

// Either pointer may be null, and sync_silk_backdrop then does nothing. Both objects must live as
// long as the bounds can be refreshed.
TouchControls::TouchControls(engine::ui::CanvasLayer* silk_layer, SilkMaterial* silk_mat)
    : silk_layer_(silk_layer), silk_mat_(silk_mat) {}

TouchControls::~TouchControls() = default;

// --- Life in the tree -----------------------------------------------------------------------

void TouchControls::_enter_tree() {
  ControlsOverlay::_enter_tree();
  // The layer owns every finger; popups get the platform's emulated mouse instead.
  if (engine::ui::Gui* g = gui()) g->set_touch_as_mouse(false);
  // Stored before the first refresh so that the next _process does not take the initial size for a
  // resize and refresh again.
  seen_view_ = view_size();
  safe_timer_ = SAFE_REFRESH;
  refresh_safe_bounds();
}

void TouchControls::_exit_tree() {
  // Switches the emulation off only if this object's own flag says it is on, so a setting made
  // elsewhere is left alone.
  if (popup_emulation_) {
    popup_emulation_ = false;
    engine::Input::current().set_emulate_mouse_from_touch(false);
  }
  if (engine::ui::Gui* g = gui()) g->set_touch_as_mouse(true);
  ControlsOverlay::_exit_tree();
}

void TouchControls::_process(double dt) {
  ControlsOverlay::_process(dt);
  if (view_size() != seen_view_) {
    seen_view_ = view_size();
    refresh_safe_bounds();
  }
  // A platform that reports a safe area may move it without resizing the view (a rotation
  // by half a turn, a cutout shown or hidden): read it again every quarter second.
  if (SafeArea::reports_safe_area()) {
    safe_timer_ -= dt;
    if (safe_timer_ <= 0.0) {
      // Starts a full interval instead of adding to what is left, so one long frame causes one
      // read and not a burst of them.
      safe_timer_ = SAFE_REFRESH;
      refresh_safe_bounds();
    }
  }
  _sync_popup_touch_emulation();
}

// --- The scene's answers --------------------------------------------------------------------

SceneControls* TouchControls::scene() const {
  // Null when there is no current scene or when it does not implement SceneControls, so callers
  // must check the result.
  return dynamic_cast<SceneControls*>(current_scene());
}

// Gathers the answers in locals before touching the members, because the comparisons further down
// need the previous menu state and context.
void TouchControls::refresh_touch_context() {
  SceneControls* sc = scene();
  const bool menu = sc && sc->pointer_only_menu();
  std::string context = VILLAGE;
  if (!menu && sc) context = sc->touch_context().value_or(VILLAGE);
  // Zoom skips the menu test that the other answers go through, so touch_camera_ can be true under
  // a menu.
  const bool zoom = sc && sc->touch_has_zoom().value_or(false);
  // A menu turns the answer into false; otherwise a missing answer becomes the given default. The
  // scene is still asked under a menu, since the argument is evaluated before this runs.
  const auto ask = [&](std::optional<bool> answer, bool absent) {
    return !menu && answer.value_or(absent);
  };
  const bool roll = sc && ask(sc->touch_has_roll(), false);
  const bool flip = sc && ask(sc->touch_has_flip(), false);
  const bool cast = sc && ask(sc->touch_has_cast(), false);
  const bool craft = sc && ask(sc->touch_has_craft(), false);
  // The panel defaults to true, even without a scene.
  const bool panel = !menu && (!sc || sc->touch_has_menu().value_or(true));
  std::string caption = context == EXPEDITION ? "INPUT_ATTACK_BUTTON" : "INPUT_TOOL_BUTTON";
  // Build keeps the default caption. In roam this answer also decides whether the meal button is
  // listed.
  if (!menu && sc && context != BUILD) {
    if (auto answer = sc->touch_tool_caption()) caption = *answer;
  }

  if (menu != menu_only_) {
    // Runs while the members still hold the old answers, before the new menu state is stored.
    reset();
    menu_only_ = menu;
    style_index_ = 0;
  }
  // Must come before the assignment below, or the two would be equal and the build style would
  // never go back to tap on a context change.
  if (context != touch_mode_) style_index_ = 0;
  touch_mode_ = context;
  touch_camera_ = zoom;
  roll_ = roll;
  flip_ = flip;
  cast_ = cast;
  craft_ = craft;
  menu_ = panel;
  tool_caption_ = caption;
}

// --- Layout ---------------------------------------------------------------------------------

float TouchControls::expedition_button_limit(float height) {
  // Linear between heights of about 340 and 486, flat outside them: 360 gives 176 / 252, about
  // 0.698, and 720 is clamped to 1.2.
  return std::clamp((height - 184.0f) / 252.0f, 0.62f, 1.2f);
}

float TouchControls::button_scale() const {
  // Buttons take on 55% of the stick's growth: a stick scale of 1.5 gives 1.275. On an expedition
  // with a safe height of 720 that is then cut to 1.2.
  float bs = 1.0f + 0.55f * (stick_scale_ - 1.0f);
  if (touch_mode_ == EXPEDITION) bs = std::min(bs, expedition_button_limit(safe_bounds_.size.y));
  return bs;
}

float TouchControls::button_radius(const std::string& caption) const {
  const float bs = button_scale();
  // The panel button keeps its size at every scale, as its position does.
  if (caption == "INPUT_PANEL") return 34.0f;
  if (caption == "INPUT_TOOL_BUTTON" || caption == "INPUT_ATTACK_BUTTON") return 54.0f * bs;
  if (caption == "INPUT_INTERACT_BUTTON") return (touch_mode_ == ROAM ? 52.0f : 46.0f) * bs;
  if (caption == "INPUT_CANCEL_BUTTON") return 48.0f * bs;
  if (caption == "INPUT_ROLL") return 46.0f * bs;
  if (caption == ZOOM_OUT || caption == ZOOM_IN) return 36.0f * bs;
  // Captions not named above, such as cast, pickup, craft, flip, meal and the build styles, share
  // this radius.
  return 42.0f * bs;
}

// Builds a fresh list on each call. Order matters: where buttons overlap, the earlier one gets the
// finger, so roll is added before zoom out.
std::vector<TouchControls::ButtonPlace> TouchControls::buttons() const {
  std::vector<ButtonPlace> out;
  if (menu_only_) return out;
  const Rect2& s = safe_bounds_;
  const float bs = button_scale();
  glm::vec2 anchor = s.end() - glm::vec2(104.0f, 114.0f) * bs;
  glm::vec2 panel{s.end().x - 332.0f, s.position.y + 52.0f};
  // Captures the anchor by reference, so the expedition's later change to anchor.y moves the
  // buttons placed through this lambda as well.
  const auto at = [&](float x, float y) { return anchor + glm::vec2(x, y) * bs; };
  const auto add = [&](std::string caption, glm::vec2 centre) {
    out.push_back({std::move(caption), centre});
  };

  if (touch_mode_ == BUILD) {
    add("INPUT_CANCEL_BUTTON", anchor);
    add(BUILD_STYLE[std::clamp(style_index_, 0, 1)], at(-108, -68));
    add(ZOOM_OUT, at(-38, -146));
    add(ZOOM_IN, at(42, -146));
    if (flip_) add("INPUT_FLIP_BUTTON", at(-128, 28));
  } else if (touch_mode_ == EXPEDITION) {
    // On a short safe rectangle the cluster sits further up. At scale 1 the anchor is 88 + 74 =
    // 162 units above the bottom edge instead of 114.
    if (s.size.y < 640.0f) {
      anchor.y = s.end().y - 88.0f - 74.0f * bs;
      panel.x = s.end().x - 346.0f;
    }
    add(cast_ ? "INPUT_CAST_BUTTON" : "INPUT_ATTACK_BUTTON", anchor);
    add("INPUT_ROLL", at(-128, 24));
    add("INPUT_INTERACT_BUTTON", at(-102, -88));
    add("INPUT_PICKUP_BUTTON", at(12, -124));
    if (menu_) add("INPUT_PANEL", panel);
  } else if (touch_mode_ == ROAM) {
    add("INPUT_INTERACT_BUTTON", anchor);
    if (menu_) add("INPUT_PANEL", panel);
    // Cast and meal use the same place, so at most one of them may be added.
    if (cast_) {
      add("INPUT_CAST_BUTTON", at(-126, 20));
    } else if (tool_caption_ == "INPUT_EAT_MEAL") {
      add("INPUT_EAT_MEAL", at(-126, 20));
    }
    if (touch_camera_) {
      add(ZOOM_OUT, at(-38, -124));
      add(ZOOM_IN, at(42, -124));
    }
  } else {
    // Any context not matched above gets the village layout.
    add(cast_ ? "INPUT_CAST_BUTTON" : "INPUT_TOOL_BUTTON", anchor);
    add("INPUT_INTERACT_BUTTON", at(-106, -68));
    add(craft_ ? "INPUT_CRAFT_BUTTON" : "INPUT_PICKUP_BUTTON", at(-128, 30));
    if (menu_) add("INPUT_PANEL", panel);
    if (roll_) add("INPUT_ROLL", at(12, -124));
    if (touch_camera_) {
      add(ZOOM_OUT, at(-38, -148));
      add(ZOOM_IN, at(42, -148));
    }
  }
  return out;
}

// --- Button actions -------------------------------------------------------------------------

void TouchControls::press_button(int finger, const std::string& caption) {
  // Stored under the finger before anything else, so style and zoom presses are tracked and drawn
  // as pressed although they send no key.
  pressed_[finger] = caption;
  if (const int key = touch_key(caption)) {
    // Set before the key goes out, so whatever reacts to the key already sees the flag.
    if (facing_tool(caption)) Controls::state().touch_facing_aim = true;
    send_key(std::to_string(finger), key, true);
    return;
  }
  if (caption == BUILD_STYLE[0] || caption == BUILD_STYLE[1]) {
    style_index_ = 1 - std::clamp(style_index_, 0, 1);
    return;
  }
  // Build lists the zoom buttons even when the scene offers no zoom; such a press is recorded but
  // goes no further.
  if ((caption == ZOOM_OUT || caption == ZOOM_IN) && touch_camera_) {
    if (SceneControls* sc = scene()) sc->touch_zoom(caption == ZOOM_IN);
  }
}

// --- Settings -------------------------------------------------------------------------------

void TouchControls::touch_stick_setting(const std::string& key, const nlohmann::json& value) {
  namespace menu = framework::MenuSettings;
  if (key == "joystick_size") {
    stick_scale_ = float(menu::JOYSTICK_SCALES[std::size_t(menu::joystick_size_index(value))]);
  } else if (key == "virtual_joystick") {
    // Accepts a boolean or a number, where nonzero means on. Other JSON types, text included, turn
    // the stick off.
    show_touch_stick_ = value.is_boolean() ? value.get<bool>() : bool(value.is_number() && value != 0);
    if (!show_touch_stick_) {
      // A finger may be dragging right now. Clearing the shared stick as well keeps its last tilt
      // from staying in effect.
      stick_finger_ = -1;
      stick_dragged_ = false;
      Controls::state().stick = glm::vec2(0.0f);
    }
  }
}

// --- Safe rectangle and backdrop ------------------------------------------------------------

void TouchControls::refresh_safe_bounds() {
  if (const engine::ui::Gui* g = gui()) {
    const Rect2 next = SafeArea::read(*g);
    // The layout hangs on this rectangle, so held input is reset before the buttons move. An
    // unchanged rectangle leaves held fingers alone.
    if (!SafeArea::same_rect(next, safe_bounds_)) {
      reset();
      safe_bounds_ = next;
    }
  }
  // Runs even if the safe rectangle is unchanged, because the visible rectangle it is compared
  // with may have changed.
  sync_silk_backdrop();
}

void TouchControls::sync_silk_backdrop() {
  if (!silk_layer_ || !silk_mat_) return;
  const engine::ui::Gui* g = gui();
  const Rect2 full = g ? SafeArea::visible_rect(*g) : Rect2{};
  // The size test also protects the divisions below from a zero width or height. With no cutout
  // the two rectangles match and the backdrop stays hidden.
  const bool show = full.size.x > 0.0f && full.size.y > 0.0f &&
                    !SafeArea::same_rect(safe_bounds_, full);
  silk_layer_->set_visible(show);
  if (show) {
    const Rect2& s = safe_bounds_;
    // Left, top, right and bottom as fractions of the full size: a 90 unit notch on the left of a
    // 1280 x 720 view gives about (0.07, 0, 1, 1).
    silk_mat_->safe_uv = {s.position.x / full.size.x, s.position.y / full.size.y,
                          s.end().x / full.size.x, s.end().y / full.size.y};
  }
}

// --- Drawing --------------------------------------------------------------------------------

void TouchControls::_draw(engine::ui::Canvas& canvas) {
  ControlsOverlay::_draw(canvas);
  if (Controls::mode() != Controls::TOUCH || menu_only_) return;
  // Button and stick positions are in view coordinates; the draw helpers subtract this origin to
  // get canvas coordinates.
  const glm::vec2 origin = global_drawn_rect().position;
  if (show_touch_stick_ && stick_finger_ >= 0 && stick_dragged_) draw_stick(canvas, origin);
  for (const ButtonPlace& b : buttons()) draw_button(canvas, origin, b);
}

void TouchControls::draw_stick(engine::ui::Canvas& canvas, glm::vec2 origin) const {
  const float k = stick_scale_;
  const glm::vec2 c = stick_origin_ - origin;
  disc(canvas, c, 60.0f * k, INK);
  canvas.ring(c, 60.0f * k, 2.0f * k, BRASS);
  const engine::Color dot = with_alpha(BRASS, 0.55f);
  for (glm::vec2 d : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(1, 0)})
    disc(canvas, c + d * 44.0f * k, 2.5f * k, dot);
  const glm::vec2 stick = Controls::state().stick;
  // At full tilt the knob's centre is 38 units out at scale 1 and its edge 61, one unit past the
  // base disc's radius of 60.
  const glm::vec2 knob = c + stick * 38.0f * k;
  disc(canvas, knob, 23.0f * k, {0.31f, 0.44f, 0.4f, 0.92f});
  const bool full = std::hypot(stick.x, stick.y) >= Controls::FULL_TILT;
  canvas.ring(knob, 23.0f * k, 1.8f * k, full ? GOLD : BRASS);
  disc(canvas, knob, 8.0f * k, {0.99f, 0.96f, 0.86f, 0.75f});
}

void TouchControls::draw_button(engine::ui::Canvas& canvas, glm::vec2 origin,
                                const ButtonPlace& b) const {
  const std::string& cap = b.caption;
  const bool pressed = std::any_of(pressed_.begin(), pressed_.end(),
                                   [&](const auto& p) { return p.second == cap; });
  // Cast is left out here: it keeps its own caption and the plain ring, though it stands in the
  // tool's place.
  const bool tool = cap == "INPUT_TOOL_BUTTON" || cap == "INPUT_ATTACK_BUTTON";
  const bool primary = tool || (cap == "INPUT_INTERACT_BUTTON" && touch_mode_ == ROAM);
  const bool jade = cap == "INPUT_PAN_MODE" || cap == "INPUT_CRAFT_BUTTON";
  // The pressed look shrinks the drawn disc by 6%, 54 to about 50.8, without changing what
  // button_radius returns.
  const float radius = button_radius(cap) * (pressed ? 0.94f : 1.0f);
  const glm::vec2 c = b.centre - origin;
  disc(canvas, c, radius, pressed ? INK_PRESSED : INK);
  const float width = (primary || pressed || cap == "INPUT_CRAFT_BUTTON") ? 2.2f : 1.5f;
  canvas.ring(c, radius, width, jade ? JADE : (primary ? GOLD : BRASS));

  const float bs = button_scale();
  float size = 18.0f;
  if (primary) size = 21.0f;
  if (cap == ZOOM_OUT || cap == ZOOM_IN) size = 24.0f;
  if (cap == "INPUT_PANEL") {
    size = 16.0f;
  } else {
    // Rounded to whole sizes: 21 * 1.275 = 26.775 becomes 27. The panel keeps 16 because its disc
    // does not scale.
    size = std::round(size * bs);
  }
  // The scene's caption replaces just the text; cap stays the identity used for the pressed look,
  // radius and colours.
  const std::string text = tool ? tool_caption_ : cap;
  draw_caption(canvas, c, engine::tr(text), size, jade ? GOLD : PAPER);
}

void TouchControls::draw_caption(engine::ui::Canvas& canvas, glm::vec2 centre,
                                 const std::string& caption, float font_size,
                                 engine::Color color) const {
  const engine::FontFace face = engine::ui::default_theme()->default_font_face;
  engine::Font* font = engine::fonts().font(face, font_size);
  if (!font) return;
  const float span = std::max(84.0f, std::round(84.0f * button_scale()));
  // Centres the line vertically: with ascent 15 and descent 5 the baseline is 5 below the centre,
  // and the text's top, one ascent higher, is 10 above it.
  const float baseline = centre.y + (font->ascent() - font->descent()) * 0.5f;
  const float width = font->measure(caption).width;
  const float left = centre.x - span * 0.5f + (span - width) * 0.5f;
  engine::TextStyle style;
  style.face = face;
  style.size = font_size;
  style.color = color;
  style.outline_width = 3.0f;
  style.outline_color = INK;
  canvas.text({left, baseline - font->ascent()}, caption, style);
}

}  // namespace game
