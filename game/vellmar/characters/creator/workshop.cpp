// The workshop's opening, its layout, the stage with its camera and turntable, the motions and
// the display pose's fade, the random look, and closing.
#include "game/vellmar/characters/creator/workshop.hpp"

#include <cmath>
#include <tuple>

#include "engine/core/fresh_seed.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "framework/dialogue/ui_actions.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::vec2;

namespace {

// The gallery's backdrop: a soft radial wash behind the figure.
class StageWash : public ui::Control {
 public:
  // Ignores the pointer, so a press on the backdrop is left to the controls that share the stage
  // area with it.
  StageWash() : Control("StageWash") { set_mouse_filter(ui::MouseFilter::IGNORE); }

 protected:
  // Paints the wash as nested rounded rectangles, largest first, so each smaller one covers the
  // middle of the one before and leaves a thin band of it showing.
  void _draw(ui::Canvas& canvas) override {
    // Rings from the outer colour inward, blended at the stops 0, 0.56 and 1.
    const vec2 s = size();
    // The centre sits at 34% of the height. The reach is 0.72 of the width and 0.58 of the height,
    // so the largest ring runs from -0.22 to 1.22 across and from -0.24 to 0.92 down. Below 0.92
    // the plain fill shows.
    const vec2 centre{0.5f * s.x, 0.34f * s.y};
    const vec2 reach{(1.22f - 0.5f) * s.x, (0.92f - 0.34f) * s.y};
    const Color stops[3] = {Color::rgb8(0xC7C9B6), Color::rgb8(0x8F9E8E), Color::rgb8(0x566F66)};
    // The fill has the colour of the outermost ring (t = 1 gives k = 1, which is the last stop),
    // so no edge shows where that ring ends near the bottom.
    canvas.rect({{0, 0}, s}, stops[2]);
    // The outer rings are larger than the control and would paint over its neighbours without this
    // clip. It must be matched by the pop after the loop.
    canvas.push_clip({{0, 0}, s});
    constexpr int RINGS = 24;
    for (int i = RINGS; i >= 1; --i) {
      const float t = float(i) / RINGS;
      // Here k restarts from 0 in each of the two spans. Ring 12 has t = 0.5, so k is about 0.89
      // between the first two colours; ring 18 has t = 0.75, so k is about 0.43 between the last
      // two.
      const float k = t < 0.56f ? t / 0.56f : (t - 0.56f) / 0.44f;
      const Color a = t < 0.56f ? stops[0] : stops[1], b = t < 0.56f ? stops[1] : stops[2];
      const Color c{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
      engine::RectStyle st;
      st.fill = c;
      const vec2 half = reach * t;
      // Half the shorter side is the largest useful radius. It rounds the ends fully, so a ring is
      // a circle when both halves are equal and a capsule otherwise.
      st.corner_radius = std::min(half.x, half.y);
      canvas.rect({centre - half, half * 2.0f}, st);
    }
    canvas.pop_clip();
  }
};

// The 3D view's control: forwards the pointer to the screen's stage input.
class StageInput : public ui::Control {
 public:
  // Takes the pointer for the whole stage area. The owner is held as a plain pointer, which works
  // because this control is a descendant of the screen it points to.
  explicit StageInput(Workshop* owner) : Control("StageInput"), owner_(owner) {
    set_mouse_filter(ui::MouseFilter::STOP);
    set_cursor_shape(engine::CursorShape::POINTING_HAND);
  }

 protected:
  void _gui_input(engine::InputEvent& e) override { owner_->stage_input(e); }

 private:
  Workshop* owner_;
};

// Adds a label to the parent, which then owns it. The returned pointer is for further set-up and
// is valid as long as the label stays in the tree.
ui::Label* label(ui::Control* parent, std::string name, std::string text, float size, Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(std::move(name), std::move(text)));
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", ink);
  return l;
}

ui::ColorRect* rule(ui::Control* parent, Color c) {
  auto* r = parent->add_child(std::make_unique<ui::ColorRect>("Rule", c));
  r->set_custom_minimum_size({0, 1});
  r->set_mouse_filter(ui::MouseFilter::IGNORE);
  return r;
}

// An empty control that takes up the spare width of a row, which pushes what is added after it to
// the far end.
ui::Control* spring(ui::Control* parent) {
  auto* s = parent->add_child(std::make_unique<ui::Control>("Spring"));
  s->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  s->set_mouse_filter(ui::MouseFilter::IGNORE);
  return s;
}

}  // namespace

Workshop::Workshop(LookStore& store, std::string name) : Control(std::move(name)), store_(store) {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  // The seed is set at construction, so a caller who wants repeatable random looks can set another
  // one on the public rng before the first randomize().
  rng.set_seed(engine::fresh_seed());
}

Workshop::~Workshop() = default;

// Gives an empty string until build_interface() has made the label.
std::string Workshop::status() const { return status_ ? status_->text() : std::string(); }

// Writes the status line, or clears it for an empty key. Before the label exists the call is
// dropped, so a message meant for the opening has to come after build_interface().
void Workshop::set_status(std::string_view key, std::vector<std::string> args) {
  if (!status_) return;
  if (key.empty()) {
    status_->set_text("");
    return;
  }
  std::vector<engine::FormatArg> fa;
  for (const std::string& a : args) fa.emplace_back(a);
  status_->set_text(engine::format(engine::tr(key), std::span<const engine::FormatArg>(fa)));
}

// Chooses the look to open with: the workshop look in the presets, else the document under
// STORAGE_KEY, else the defaults. It also leaves in read_error_ what _ready() should report.
void Workshop::open_workshop_look() {
  const engine::Value presets = Presets::read(store_);
  read_error_ = engine::Error(engine::get_int(presets, "error"));
  const bool read_ok = read_error_ == engine::Error::OK;
  // A look applied before the screen was ready is kept. The presets are read before this check so
  // that read_error_ is set in that case too.
  if (has_look_) return;
  engine::Value look = Appearance::defaults();
  const engine::Value* workshop = engine::find(presets, "workshop");
  if (read_ok && workshop && workshop->is_object() && !workshop->empty()) {
    look = *workshop;
  } else {
    // Reached when the presets failed to read, or hold no workshop look or an empty one. Data of a
    // version outside 1 to 4, or that is not an object, is passed over and the defaults stay.
    const LookStore::Document legacy = store_.read(STORAGE_KEY);
    if (legacy.error == engine::Error::OK) {
      if (legacy.version >= 1 && legacy.version <= STORAGE_VERSION && legacy.data.is_object())
        look = legacy.data;
    } else if (read_ok) {
      // The second read's error is taken when the presets themselves read well. Otherwise the
      // first error stays, even if this read supplied a look.
      read_error_ = legacy.error;
    }
  }
  appearance_ = Appearance::with_head(look);
  has_look_ = true;
}

// The order matters: the look is chosen first, the interface then creates the stage and the status
// label, and applying the look fills both the actor and the option form.
void Workshop::_ready() {
  open_workshop_look();
  build_interface();
  // Losing the window's focus stops any turning, as a new press does.
  engine::Input::current().focus_changed.connect(tracker(), [this](bool focused) {
    if (!focused) turn_.stop();
  });
  apply_appearance(appearance_);
  // A missing file is normal when nothing has been saved yet, so it gives no message. This comes
  // after build_interface() because set_status() needs the label.
  if (read_error_ != engine::Error::OK && read_error_ != engine::Error::ERR_FILE_NOT_FOUND)
    set_status("PRESET_READ_ERROR", {std::string(engine::error_name(read_error_))});
  // A pad has no pointer to start from, so the first tab takes the focus.
  if (game::Controls::mode() == game::Controls::PAD && wardrobe_tab_) wardrobe_tab_->grab_focus();
}

void Workshop::apply_appearance(const engine::Value& look) {
  appearance_ = Appearance::with_head(look);
  has_look_ = true;
  // Before the stage exists the look is just stored. has_look_ then makes open_workshop_look()
  // keep it, and _ready() applies it again once there is an actor to show it.
  if (!stage_) return;
  stage_->actor().apply_appearance(appearance_);
  refresh_display_pose();
  update_camera();
  on_look_applied();
  rebuild_options();
}

// Works on a copy, so appearance_ changes only when the result goes through apply_appearance() and
// is normalised there.
AppearanceRecord Workshop::with_key(std::string_view key, const engine::Value& value) const {
  AppearanceRecord copy = appearance_;
  copy[std::string(key)] = value;
  return copy;
}

// --- Layout -----------------------------------------------------------------------------

void Workshop::build_interface() {
  auto* back = add_child(std::make_unique<ui::PanelContainer>("Layout"));
  layout_ = back;
  back->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  back->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {28, 18}));
  auto* column = back->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 12);

  auto* header = column->add_child(std::make_unique<ui::HBoxContainer>("Header"));
  auto* title = label(header, "Title", "LOOK_SHOP_TITLE", 33, PALE);
  title->add_theme_font_face_override("font", HudArt::HANDWRITING);
  spring(header);
  auto* leave = header->add_child(std::make_unique<ui::Button>("BackButton", "LOOK_BACK"));
  leave->add_theme_font_size_override("font_size", 16);
  leave->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  HudArt::dress_button(leave, true, {13, 5});
  leave->pressed.connect(tracker(), [this] { close(); });
  rule(column, Color::rgb8(0x807455));

  auto* content = column->add_child(std::make_unique<ui::HBoxContainer>("Content"));
  content->add_theme_constant_override("separation", 16);
  content->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);

  auto* gallery = content->add_child(std::make_unique<ui::PanelContainer>("Gallery"));
  gallery->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {10, 10}));
  gallery->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  gallery->set_stretch_ratio(1.32f);
  auto* gallery_column = gallery->add_child(std::make_unique<ui::VBoxContainer>("GalleryColumn"));
  auto* area = gallery_column->add_child(std::make_unique<ui::Control>("StageArea"));
  area->set_clip_contents(true);
  area->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  area->set_mouse_filter(ui::MouseFilter::IGNORE);
  // The wash is added before the stage and its input control, which puts it behind the figure.
  auto* wash = area->add_child(std::make_unique<StageWash>());
  wash->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  build_stage(area);

  auto* footer = gallery_column->add_child(std::make_unique<ui::HBoxContainer>("Footer"));
  footer->add_theme_constant_override("separation", 8);
  label(footer, "MotionTitle", "LOOK_MOTION", 15, PALE)->set_vertical_alignment(ui::VAlign::CENTER);
  // This list runs parallel to MOTIONS: choose_motion() restyles button i by comparing MOTIONS[i],
  // so buttons must be added in the table's order, one for each entry.
  motion_buttons_.clear();
  for (const auto& [id, key] : MOTIONS) {
    // The button comes back as a bare pointer and is handed to the footer at once, which makes the
    // footer its owner. The pointer stays usable for the calls that follow.
    ui::Button* b = make_button(std::string(key), id == motion_);
    footer->add_child(std::unique_ptr<ui::Button>(b));
    b->set_name("Motion_" + std::string(id));
    b->set_tooltip_text(engine::tr("WORKSHOP_PLAY") + engine::tr(key));
    const std::string motion(id);
    b->pressed.connect(tracker(), [this, motion] { choose_motion(motion); });
    motion_buttons_.push_back(b);
  }
  spring(footer);
  for (const auto& [key, distance] : {std::pair{"LOOK_BODY_VIEW", OrbitCamera::BODY_VIEW},
                                      {"LOOK_FACE_VIEW", OrbitCamera::FACE_VIEW}}) {
    // The view buttons are not marked active, since the wheel or a pinch can leave the zoom at
    // some other distance.
    ui::Button* b = make_button(key, false);
    footer->add_child(std::unique_ptr<ui::Button>(b));
    const float d = distance;
    b->pressed.connect(tracker(), [this, d] { zoom_to(d); });
  }
  auto* hint = label(gallery_column, "RotateHint", "LOOK_ROTATE_HINT", 14, Color::rgb8(0xC7C7AD));
  hint->set_horizontal_alignment(ui::HAlign::CENTER);

  auto* side = content->add_child(std::make_unique<ui::PanelContainer>("SidePanel"));
  side->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {22, 16}));
  side->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  HudArt::attach_paper_grain(side, 0.85f);
  HudArt::floating_shadow(side, 12);
  auto* side_column = side->add_child(std::make_unique<ui::VBoxContainer>("SideColumn"));
  side_column->add_theme_constant_override("separation", 8);
  auto* tabs = side_column->add_child(std::make_unique<ui::HBoxContainer>("Tabs"));
  wardrobe_tab_ = make_button("LOOK_APPEARANCE", true);
  tabs->add_child(std::unique_ptr<ui::Button>(wardrobe_tab_));
  wardrobe_tab_->set_name("WardrobeTab");
  wardrobe_tab_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  wardrobe_tab_->pressed.connect(tracker(), [this] { set_tab(false); });
  expression_tab_ = make_button("LOOK_EXPRESSION", false);
  tabs->add_child(std::unique_ptr<ui::Button>(expression_tab_));
  expression_tab_->set_name("ExpressionTab");
  expression_tab_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  expression_tab_->pressed.connect(tracker(), [this] { set_tab(true); });
  rule(side_column, Color::rgb8(0xC4B185));
  scroll_ = side_column->add_child(std::make_unique<ui::FollowScrollContainer>("OptionsScroll"));
  scroll_->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll_);
  form_ = scroll_->add_child(std::make_unique<ui::VBoxContainer>("Form"));
  form_->add_theme_constant_override("separation", 8);
  rule(side_column, Color::rgb8(0xC4B185));
  auto* commands = side_column->add_child(std::make_unique<ui::HBoxContainer>("Commands"));
  commands->add_theme_constant_override("separation", 8);
  status_ = label(commands, "Status", "", 14, MOSS);
  // set_status() has already translated and formatted the text, so the label must not look it up
  // as a key again.
  status_->set_auto_translate(false);
  status_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  status_->set_vertical_alignment(ui::VAlign::CENTER);
  status_->set_clip_contents(true);
  for (const auto& [key, dark, save] : {std::tuple{"LOOK_MANAGE", false, false},
                                        {"LOOK_RANDOMIZE", false, false},
                                        {"LOOK_SAVE", true, true}}) {
    ui::Button* b = make_button(key, dark);
    commands->add_child(std::unique_ptr<ui::Button>(b));
    const std::string k = key;
    // Random needs no modal. The other two open the same presets modal, with the flag false for
    // managing and true for saving.
    if (k == "LOOK_RANDOMIZE")
      b->pressed.connect(tracker(), [this] { randomize(); });
    else
      b->pressed.connect(tracker(), [this, saving = save] { open_presets(saving); });
  }
}

// Lays the input control over the stage with the same full rectangle, so pointer positions are in
// the stage's own local pixels. The start angle and distance are set here, but the camera is first
// placed when _ready() applies the look.
void Workshop::build_stage(ui::Control* parent) {
  auto* s = parent->add_child(std::make_unique<LookStage>());
  stage_ = s;
  s->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  auto* input = parent->add_child(std::make_unique<StageInput>(this));
  input->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  turn_.yaw = 0.13f;
  zoom_.set(OrbitCamera::FAR);
}

// Returns a button that nobody owns yet and that has no name. The caller must wrap it in a
// unique_ptr and add it to the tree, and set a name if it is to be found later.
ui::Button* Workshop::make_button(std::string text, bool active) {
  auto* b = new ui::Button({}, std::move(text));
  b->add_theme_font_size_override("font_size", 16);
  b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  b->set_focus_mode(ui::FocusMode::ALL);
  HudArt::dress_button(b, active, {13, 5});
  return b;
}

// --- The stage ------------------------------------------------------------------------------

void Workshop::update_camera() {
  if (stage_) stage_->place_camera(turn_.yaw, zoom_.distance);
}

// Requests a distance and leaves the movement to the frame update, which has to be woken because
// it switches itself off when everything is at rest.
void Workshop::zoom_to(float distance) {
  zoom_.request(distance);
  set_process(true);
}

void Workshop::stage_input(engine::InputEvent& e) {
  if (e.type == engine::InputType::MOUSE_BUTTON) {
    if (e.button == engine::MOUSE_BUTTON_LEFT) {
      // A press catches a figure that is still turning. The release skips this and just ends the
      // drag.
      if (e.pressed) turn_.stop();
      turn_.dragging = e.pressed;
      stage_->accept_event();
    } else if (e.pressed && (e.button == engine::MOUSE_BUTTON_WHEEL_UP ||
                             e.button == engine::MOUSE_BUTTON_WHEEL_DOWN)) {
      // A notch counts on its press event, so a matching release cannot zoom a second time.
      zoom_.wheel(e.button == engine::MOUSE_BUTTON_WHEEL_UP);
      set_process(true);
      stage_->accept_event();
    }
  } else if (e.type == engine::InputType::MOUSE_MOTION && turn_.dragging) {
    // Sideways movement is added up here and turned into rotation in Turntable::step(). Two events
    // of 3 and 4 pixels before a frame add 7 in all.
    turn_.gathered += e.relative.x;
    set_process(true);
    stage_->accept_event();
  } else if (e.type == engine::InputType::SCREEN_TOUCH ||
             e.type == engine::InputType::SCREEN_DRAG) {
    // The pinch tracker sees each touch event but returns a factor for some of them; the others
    // change nothing and are not accepted.
    if (auto f = pinch_.feed(e)) {
      zoom_.pinch(*f);
      set_process(true);
      stage_->accept_event();
    }
  }
}

void Workshop::_process(double dt) { update_frame(float(dt)); }

// Advances zoom, turntable and pose fade by one frame. Zoom and turn are tested separately so that
// both advance in the same frame, and the camera is then placed once for the two.
void Workshop::update_frame(float dt) {
  if (dt <= 0.0f) return;
  bool moved = false;
  if (zoom_.advance(dt)) moved = true;
  if (turn_.step(dt, stage_ ? stage_->size().y : 1.0f)) moved = true;
  // A running fade implies a stage, because refresh_display_pose() returns before starting one
  // when there is none.
  if (display_ease_.running) stage_->display_pose().influence = display_ease_.advance(dt);
  if (moved) update_camera();
  // The update runs only while something moves.
  if (!zoom_.ease.running && !turn_.moving() && !display_ease_.running) set_process(false);
}

// --- Motions and the display pose -----------------------------------------------------------

void Workshop::choose_motion(std::string_view motion) {
  motion_ = std::string(motion);
  stage_->actor().play_motion(motion_);
  refresh_display_pose();
  for (std::size_t i = 0; i < motion_buttons_.size(); ++i)
    HudArt::dress_button(motion_buttons_[i], MOTIONS[i].first == motion_, {13, 5});
}

// Fits the pose to the current look on each call, but starts a fade only when the pose must appear
// or disappear. It shows for the Idle motion while in_display_mode() allows it.
void Workshop::refresh_display_pose() {
  if (!stage_) return;
  stage_->display_pose().fit_appearance(appearance_);
  const bool show = motion_ == "Idle" && in_display_mode();
  if (show == display_shown_) return;
  display_shown_ = show;
  // Starts from the present influence, not from 0 or 1. Choosing Walk when the pose has faded in
  // to 0.4 takes it from 0.4 down to 0 without a jump.
  display_ease_.start(stage_->display_pose().influence, show ? 1.0f : 0.0f, DISPLAY_EASE);
  set_process(true);
}

float Workshop::display_influence() const {
  return stage_ ? stage_->display_pose().influence : 0.0f;
}

// --- Commands -------------------------------------------------------------------------------

void Workshop::randomize() {
  set_status("");
  // The mask drops the top bit, so the seed lies between 0 and 2147483647; a draw of 0x80000005
  // gives 5.
  const auto seed = std::int64_t(rng.next_u32() & 0x7fffffff);
  apply_appearance(Appearance::random_for_seed(seed));
}

// Closes one layer at a time: the first cancel shuts an open presets modal, the next leaves the
// screen. True means the press was used up; an override may return false to let it travel on.
bool Workshop::cancel_input() {
  if (preset_modal_open()) {
    close_presets();
    return true;
  }
  close();
  return true;
}

void Workshop::_unhandled_input(engine::InputEvent& e) {
  // A hidden screen must not react to a cancel press meant for whatever is showing.
  if (!is_visible_in_tree() || !framework::is_cancel_press(e)) return;
  if (cancel_input()) accept_event();
}

// A listener on closed takes precedence over leave_to_menu. With neither set, the call does
// nothing.
void Workshop::close() {
  if (closed.size() > 0) {
    closed.emit();
  } else if (leave_to_menu) {
    leave_to_menu();
  }
}

}  // namespace vellmar
