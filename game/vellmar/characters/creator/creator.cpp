// The creator's opening, its screen parts and their layout on every size, the mirror scene of
// the first seconds and its single end.
#include "game/vellmar/characters/creator/creator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/scene/tween.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/characters/creator/mirror_glass.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::vec2;

namespace {

// Two phases share one stage, zoom and turntable, and the editing flag decides which of them a
// frame belongs to. First a timed scene derives the figure's pose, the glass and the camera shift
// from the elapsed time, while the editing controls exist but stay hidden. The scene ends by time
// or by the skip button, through one function that clears its poses, reveals the controls and
// builds the options. After that a frame advances zoom, turn and pose easing instead. The
// interface has to be built before the layout runs, because the layout places the widgets it
// creates.
float smoothstep(float a, float b, float t) {
  const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

constexpr float PI = std::numbers::pi_v<float>;

// A button that turns the figure while it is held.
void hold_to_turn(ui::Button* b, Turntable& turn, int direction, Workshop* owner) {
  // The turntable is captured by reference, so it must outlive the button. The direction stays set
  // until the release, and the frame step turns the figure by it meanwhile.
  b->button_down.connect(b->tracker(), [&turn, direction, owner] {
    turn.button_turn = direction;
    owner->set_process(true);
  });
  b->button_up.connect(b->tracker(), [&turn] { turn.button_turn = 0; });
}

}  // namespace

Creator::Creator(LookStore& store) : Workshop(store, "Creator") {
  turn_.button_speed = HOLD_TURN_SPEED;
}

Creator::~Creator() = default;

void Creator::_ready() {
  // The workshop's opening picks the workshop look or the legacy look first.
  open_workshop_look();
  presets_ = Presets::read(store_);
  // The latest named look is taken only when the presets were read and still contain that name.
  // Otherwise the look picked by the opening stays and the label stays empty.
  if (engine::Error(engine::get_int(presets_, "error")) == engine::Error::OK) {
    const std::string latest = engine::get_text(presets_, "latest");
    if (const engine::Value* looks = engine::find(presets_, "looks");
        looks && !latest.empty() && looks->contains(latest)) {
      appearance_ = Appearance::with_head((*looks)[latest]);
      label_ = latest;
    }
  }
  // Both copies are taken after a preset may have replaced the look, so they hold what the figure
  // really opens with.
  opening_look_ = appearance_;
  saved_look_ = appearance_;
  build_interface();
  // A button release can go missing while the window is in the background, which would leave the
  // figure turning, so losing the focus stops it.
  engine::Input::current().focus_changed.connect(tracker(), [this](bool focused) {
    if (!focused) turn_.stop();
  });
  // This needs the stage and its actor, so it comes after the interface is built.
  apply_appearance(appearance_);
  stage_->show_discs(false);
  mirror_ = std::make_shared<MirrorPose>();
  // The pose is shared with the animator: the intro steers it through mirror_ by changing its
  // influence, hold, gaze and greeting.
  stage_->actor().animator()->add_hook(mirror_);
  intro_time_ = 0.0f;
  layout();
  resized.connect(tracker(), [this] { layout(); });
  // A missing preset file is the normal state before anything was saved, so only other read errors
  // are reported.
  if (read_error_ != engine::Error::OK && read_error_ != engine::Error::ERR_FILE_NOT_FOUND)
    set_status("PRESET_READ_ERROR", {std::string(engine::error_name(read_error_))});
  set_process(true);
  // The skip button is the one button left visible during the intro, so keyboard and gamepad input
  // starts there.
  skip_->grab_focus();
}

// --- Screen parts -------------------------------------------------------------------------------

void Creator::build_interface() {
  auto* layout = add_child(std::make_unique<ui::Control>("Layout"));
  layout_ = layout;
  layout->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  layout->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* bank = layout->add_child(std::make_unique<ui::TextureRect>("Riverbank"));
  riverbank_ = bank;
  bank->set_texture(HudArt::texture(RIVERBANK));
  bank->set_stretch_mode(ui::StretchMode::COVER);
  bank->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  bank->set_mouse_filter(ui::MouseFilter::IGNORE);
  build_stage(layout);
  // The glass is given the stage it looks into, so build_stage has to come first.
  auto* glass = layout->add_child(
      std::make_unique<MirrorGlass>(stage_, HudArt::texture(MIRROR_FRAME),
                                    HudArt::texture(RIVERBANK), GLASS_CENTER, GLASS_RADIUS));
  glass_ = glass;

  // The side panel: the option form over the section bar.
  panel_ = layout->add_child(std::make_unique<ui::PanelContainer>("CreationPanel"));
  panel_->add_theme_stylebox_override("panel",
                                      SkinArt::sliced(SkinArt::SHEET, {14, 14, 14, 14}, {3, 3}));
  HudArt::attach_paper_grain(panel_, 0.85f);
  HudArt::floating_shadow(panel_, 12);
  auto* column = panel_->add_child(std::make_unique<ui::VBoxContainer>("PanelColumn"));
  column->add_theme_constant_override("separation", 0);
  scroll_ = column->add_child(std::make_unique<ui::FollowScrollContainer>("OptionsScroll"));
  scroll_->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  {
    ui::StyleBox margins;
    margins.draw_center = false;
    margins.content_margin = {17, 16, 12, 10};
    scroll_->add_theme_stylebox_override("panel", ui::make_style(margins));
  }
  form_ = scroll_->add_child(std::make_unique<ui::VBoxContainer>("Form"));
  form_->add_theme_constant_override("separation", 8);
  auto* bar = column->add_child(std::make_unique<ui::PanelContainer>("SectionBar"));
  section_bar_ = bar;
  bar->add_theme_stylebox_override("panel",
                                   SkinArt::sliced(SkinArt::SECTION_BAR, {20, 20, 20, 20}, {8, 6}));
  auto* tabs = bar->add_child(std::make_unique<ui::HBoxContainer>("Tabs"));
  tabs->add_theme_constant_override("separation", 4);
  tab_group_ = std::make_unique<ui::ButtonGroup>();
  for (int i = 0; i < 4; ++i) {
    auto* t = tabs->add_child(std::make_unique<GlyphTab>("Category" + std::to_string(i),
                                                         std::string(SECTIONS[std::size_t(i)])));
    t->add_theme_font_size_override("font_size", 16);
    t->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    t->set_focus_mode(ui::FocusMode::ALL);
    t->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    SkinArt::tab(t, i, i == section_);
    tab_group_->add(t);
    tabs_[std::size_t(i)] = t;
    // Neighbours are linked in pairs as the tabs appear, since a tab can only point to one that
    // already exists. The first tab gets no left link and the last no right link.
    if (i > 0) {
      t->set_focus_neighbor_control(ui::SIDE_LEFT, tabs_[std::size_t(i - 1)]);
      tabs_[std::size_t(i - 1)]->set_focus_neighbor_control(ui::SIDE_RIGHT, t);
    }
    t->pressed.connect(tracker(), [this, i] { select_section(i); });
  }

  // The header's back button.
  back_ = layout->add_child(std::make_unique<ui::Button>("BackButton", "NAV_BACK"));
  back_->set_tooltip_text("CREATOR_BACK");
  back_->set_custom_minimum_size({94, 42});
  SkinArt::button(back_);
  SkinArt::use_icon(back_, 8, 24);
  back_->set_focus_mode(ui::FocusMode::ALL);
  back_->pressed.connect(tracker(), [this] { close(); });

  // The action bar.
  action_bar_ = layout->add_child(std::make_unique<ui::PanelContainer>("ActionBar"));
  action_bar_->add_theme_stylebox_override(
      "panel", SkinArt::sliced(SkinArt::ACTION_BAR, {46, 9, 46, 13}, {22, 8}));
  auto* actions = action_bar_->add_child(std::make_unique<ui::HBoxContainer>("Actions"));
  actions->add_theme_constant_override("separation", 10);
  // Buttons join the bar in the order of the calls, so moving a call moves its button on screen.
  auto action = [&](const char* name, const char* text, int icon) {
    auto* b = actions->add_child(std::make_unique<ui::Button>(name, text));
    SkinArt::button(b);
    SkinArt::use_icon(b, icon, 24);
    b->add_theme_font_size_override("font_size", 16);
    b->set_focus_mode(ui::FocusMode::ALL);
    b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    return b;
  };
  ui::Button* undo_button = action("UndoButton", "LOOK_UNDO", 4);
  undo_button->pressed.connect(tracker(), [this] { undo(); });
  ui::Button* roll_button = action("RollButton", "LOOK_ROLL", 5);
  roll_button->pressed.connect(tracker(), [this] { roll(); });
  status_ = actions->add_child(std::make_unique<ui::Label>("Status"));
  status_->set_auto_translate(false);
  status_->add_theme_font_size_override("font_size", 14);
  status_->add_theme_color_override("font_color", MOSS);
  // Added between roll and save, the expanding label takes the spare width and pushes save and
  // confirm to the right end. Clipping keeps a long message from painting over them.
  status_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  status_->set_vertical_alignment(ui::VAlign::CENTER);
  status_->set_size_flags_vertical(ui::SIZE_FILL);
  status_->set_clip_contents(true);
  save_button_ = action("SavePresetButton", "CREATOR_SAVE_PRESET", 6);
  save_button_->pressed.connect(tracker(), [this] { open_save_prompt(); });
  confirm_ =
      actions->add_child(std::make_unique<ui::Button>("ConfirmAppearance", "CREATOR_CONFIRM"));
  HudArt::dress_gold_button(confirm_, {16, 6});
  confirm_->set_custom_minimum_size({170, 0});
  confirm_->add_theme_font_size_override("font_size", 20);
  confirm_->set_focus_mode(ui::FocusMode::ALL);
  confirm_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  confirm_->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  confirm_->pressed.connect(tracker(), [this] { confirmed.emit(); });
  // Along the bar, left and right step from one action to the next.
  const std::array<ui::Button*, 4> row{undo_button, roll_button, save_button_, confirm_};
  // Four buttons give three links. The status label is left out because it is no action, so right
  // from roll leads straight to save.
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    row[i]->set_focus_neighbor_control(ui::SIDE_RIGHT, row[i + 1]);
    row[i + 1]->set_focus_neighbor_control(ui::SIDE_LEFT, row[i]);
  }

  // The view dock and the hold-to-turn buttons.
  auto* dock = layout->add_child(std::make_unique<ui::HBoxContainer>("ViewDock"));
  dock_ = dock;
  dock->add_theme_constant_override("separation", 8);
  for (const auto& [text, tip, d] : {std::tuple{"LOOK_BODY_VIEW", "LOOK_SHOW_BODY", FULL_BODY_SIZE},
                                     {"LOOK_FACE_VIEW", "LOOK_SHOW_FACE", CREATOR_FACE_VIEW}}) {
    auto* b = dock->add_child(std::make_unique<ui::Button>(std::string("View_") + text, text));
    SkinArt::button(b);
    b->set_tooltip_text(tip);
    b->set_focus_mode(ui::FocusMode::ALL);
    b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    // The handler needs its own copy, because the list the loop runs over is gone by the time the
    // button is pressed.
    const float distance = d;
    b->pressed.connect(tracker(), [this, distance] { zoom_to(distance); });
  }
  // The first number is the slot that layout() reads: slot 0 stands left of the figure and turns
  // by -1, slot 1 stands right of it and turns by +1.
  for (const auto& [i, icon, tip, dir] :
       {std::tuple{0, 11, "LOOK_TURN_RIGHT", -1}, {1, 10, "LOOK_TURN_LEFT", 1}}) {
    auto* b = layout->add_child(std::make_unique<ui::Button>(std::string("Turn_") + tip));
    b->set_tooltip_text(tip);
    // The button shows only an icon, so the tip's text also serves as its accessible name.
    b->set_accessible_name(tip);
    SkinArt::use_icon(b, icon, 36);
    const auto face = SkinArt::flat({1.0f, 0.98f, 0.9f, 0.58f}, 16, {8, 8});
    // One face for all four states keeps the button from changing its look under the pointer or
    // while it is held.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed"})
      b->add_theme_stylebox_override(s, face);
    b->add_theme_stylebox_override("focus", HudArt::focus_ring());
    b->set_focus_mode(ui::FocusMode::ALL);
    b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    hold_to_turn(b, turn_, dir, this);
    turn_buttons_[std::size_t(i)] = b;
  }
  skip_ = layout->add_child(std::make_unique<ui::Button>("SkipMirror", "CREATOR_SKIP"));
  SkinArt::button(skip_);
  skip_->set_focus_mode(ui::FocusMode::ALL);
  skip_->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  skip_->pressed.connect(tracker(), [this] { skip_intro(); });

  picker_ = add_child(std::make_unique<ui::ColorPickerPopup>("ColorPicker"));
  picker_->color_changed.connect(tracker(), [this](Color c) {
    // The picker reports each colour passed over while dragging. Only the first change since it
    // opened records an undo step, so dragging through forty shades is undone at once; hiding the
    // popup clears the flag for the next round.
    if (!picker_pushed_) {
      push_undo();
      picker_pushed_ = true;
    }
    appearance_[picker_key_] = ui::to_hex(c);
    stage_->actor().apply_appearance(appearance_);
    reselect_chips(picker_key_);
  });
  picker_->popup_hidden.connect(tracker(), [this] {
    picker_pushed_ = false;
    // The button that opened the picker takes the focus back.
    if (ui::Control* opener = picker_opener_.get(); opener && opener->is_visible_in_tree())
      opener->grab_focus();
  });

  // Everything but the skip button waits for the intro to end.
  for (ui::Control* c :
       {static_cast<ui::Control*>(panel_), static_cast<ui::Control*>(back_),
        static_cast<ui::Control*>(action_bar_), dock_, static_cast<ui::Control*>(turn_buttons_[0]),
        static_cast<ui::Control*>(turn_buttons_[1])})
    c->hide();
}

// The base width fits five tiles into the panel less 87 px. At 1280 wide the panel is 558.08, so w
// is floor(94.2) = 94: outfits are 122 x 162, hair 94 x 120, the rest 94 x 86. The panel width
// repeats the formula in layout(), and the two must change together or the tiles no longer fit
// their rows.
vec2 Creator::tile_size(std::string_view group) const {
  const float W = size().x;
  const float panel = std::clamp(0.436f * W, 344.0f, 680.0f);
  const float w = std::clamp(std::floor((panel - 87.0f) / 5.0f), 49.0f, 110.0f);
  if (group == "outfit") return {std::round(1.3f * w), std::round(1.72f * w)};
  if (group == "hair") return {w, std::round(1.28f * w)};
  return {w, std::round(0.91f * w)};
}

void Creator::layout() {
  const vec2 s = size();
  // Without a real size or a built panel there is nothing to place; a later resize runs this
  // again.
  if (s.x <= 0 || s.y <= 0 || !panel_) return;
  const float W = s.x, H = s.y;
  const float gutter = std::clamp(0.018f * W, 12.0f, 28.0f);
  const float width = std::clamp(0.436f * W, 344.0f, 680.0f);
  const float action_h = std::clamp(0.096f * H, 63.0f, 87.0f);
  const float header_y = std::clamp(0.012f * H, 4.0f, 12.0f);
  // The anchors are set first, so that the position and size after them count from the top-left
  // corner.
  auto place = [](ui::Control* c, vec2 at, vec2 size) {
    c->set_anchors_preset(ui::LayoutPreset::TOP_LEFT);
    c->set_position(at);
    c->set_size(size);
  };
  place(back_, {gutter, header_y}, back_->combined_minimum_size());
  // The panel fills the height between the header and the action bar, with 10 px left above the
  // bar. On 1280 x 720 the header offset is 8.64 and the bar 69.12 high, so the panel starts at
  // 55.64 and is 585.24 high.
  place(panel_, {gutter, header_y + 47.0f}, {width, H - (action_h + 10.0f) - (header_y + 47.0f)});
  place(action_bar_, {gutter, H - action_h}, {W - 2.0f * gutter, action_h});
  const vec2 dock = dock_->combined_minimum_size();
  place(dock_, {W - gutter - dock.x, H - action_h - 12.0f - dock.y}, dock);
  const float reach = std::min(0.3f * H, 0.145f * W);
  for (int i = 0; i < 2; ++i) {
    ui::Button* b = turn_buttons_[std::size_t(i)];
    const vec2 m = b->combined_minimum_size();
    // The camera shift puts the figure 0.207 of the width right of the middle, hence 0.707. On
    // 1280 x 720 the reach is 185.6, so the buttons are centred at about 719 and 1091.
    const float x = 0.707f * W + (i == 0 ? -reach : reach);
    place(b, {x - m.x / 2, 0.64f * H - m.y / 2}, m);
  }
  const vec2 sk = skip_->combined_minimum_size();
  place(skip_, {W - 28.0f - sk.x, 24.0f}, sk);
  // place_glass reads this diameter, so it is set before the call at the end. On 1280 x 720 it is
  // 468.
  glass_diameter_ = std::min(0.65f * H, 0.68f * W);
  // A new tile width resizes every picture button.
  const float tile = tile_size("eyes").x;
  // Widths are whole pixels, so small resizes often leave the tile as it was and the form is kept.
  // During the intro only the width is remembered, because end_intro builds the options itself.
  if (tile != last_tile_) {
    last_tile_ = tile;
    if (editing_) rebuild_options();
  }
  last_size_ = s;
  // The glass is placed again for the current moment, so a resize during the intro does not leave
  // it at its old spot until the next frame.
  if (!editing_) place_glass(intro_time_);
}

// --- The intro ----------------------------------------------------------------------------------

void Creator::place_glass(float t) {
  if (!glass_ || !glass_->visible()) return;
  const float W = size().x, H = size().y;
  // This is the progress of the glass's fall: 0 up to 1.22 s, 0.5 at 1.53 s and 1 from 1.84 s. At
  // 1 its centre lies 1.05 of the height below its rest, fully under the bottom edge, just before
  // run_intro hides it at 1.85 s.
  const float u = smoothstep(1.22f, 1.84f, t);
  const float D = glass_diameter_;
  const vec2 rest{0.5f * W, 0.467f * H};
  const vec2 tremble{3.0f * std::sin(1.9f * t), 2.0f * std::cos(2.1f * t)};
  // Travel, rotation and scale are kept as members because run_intro moves the camera by them in
  // the same frame.
  glass_travel_ = tremble + vec2(0.045f * W, 1.05f * H) * u;
  glass_rotation_ = -0.045f + 0.01f * std::sin(2.3f * t) + 0.13f * u;
  glass_scale_ = {1.0f - 0.025f * u, 1.0f - 0.14f * u};
  // The glass is drawn in a square a little larger than the frame, so its turn stays inside.
  const float side = D * 1.18f;
  glass_->set_anchors_preset(ui::LayoutPreset::TOP_LEFT);
  glass_->set_position(rest + glass_travel_ - vec2(side / 2));
  glass_->set_size({side, side});
  glass_->rotation = glass_rotation_;
  // Dividing by 1.18 undoes the enlarged square, so the frame itself still measures the glass
  // diameter.
  glass_->squash = glass_scale_ / 1.18f;
  glass_->portrait_aspect = W / H;
  glass_->tilt = std::sin(2.1f * t) + 2.0f * u;
}

void Creator::run_intro(float dt) {
  intro_time_ += dt;
  const float t = intro_time_;
  // The end is checked before anything is posed, so the last frame does not write intro poses over
  // the state end_intro leaves.
  if (t >= INTRO_END) {
    end_intro();
    return;
  }
  Actor& actor = stage_->actor();
  // The mirror waits, frame after frame, until a picture renderer exists. Without a display none
  // is awaited, and the mirror is created with whatever the renderer call returns.
  if (!mirror_built_ && (game::picture_renderer() || !game::has_display())) {
    mirror_built_ = true;
    mirror_->create_mirror(actor, game::picture_renderer());
  }
  const float W = std::max(size().x, 1.0f), H = std::max(size().y, 1.0f);
  // The mirror is out from 2.2 s to 4.26 s, and its reflection is rendered only in that span. The
  // node lookup can come back null, so it is tested before use.
  const bool mirror_up = t >= 2.2f && t < MIRROR_DOWN;
  if (engine::Node3D* n = stage_->stage.node(mirror_->mirror())) n->visible = mirror_up;
  mirror_->set_reflection_update(mirror_up ? engine::TargetUpdate::ALWAYS
                                           : engine::TargetUpdate::DISABLED);
  if (mirror_up) mirror_->draw_reflection();
  // The mirror pose keeps its full weight until 4.52 s, after the mirror is gone, and fades to
  // nothing at 5.1 s, so the arm eases back instead of snapping.
  mirror_->influence = 1.0f - smoothstep(4.52f, IDLE_SETTLED, t);
  float shift_x = 0.0f, shift_y = 0.0f;
  if (t < 1.85f) {
    // Close up in the glass: the 3D view is seen only through it.
    zoom_.set(1.62f);
    stage_->set_self_modulate({1, 1, 1, 0});
    glass_->show();
    actor.position = {0, 0, 0};
    actor.yaw = 0.12f + 0.1f * std::sin(1.6f * t);
    actor.roll = 0.0f;
    mirror_->hold = 0.0f;
    mirror_->gaze = 0.12f;
    // One-time actions pair a flag with "at or past" a time, because a frame seldom falls exactly
    // on the moment and the test would otherwise fire again on each later frame.
    if (!blinked_ && t >= 0.96f) {
      blinked_ = true;
      actor.play_blink();
    }
    // This has to run before the lines below, which read the travel, rotation and scale it stores.
    place_glass(t);
    const OrbitFrame f = OrbitCamera::frame(turn_.yaw, zoom_.distance);
    // The view follows the glass's travel, turned back and unscaled.
    const float c = std::cos(-glass_rotation_), s = std::sin(-glass_rotation_);
    const vec2 back{(c * glass_travel_.x - s * glass_travel_.y) / glass_scale_.x,
                    (s * glass_travel_.x + c * glass_travel_.y) / glass_scale_.y};
    const float k = f.size / std::max(glass_diameter_, 1.0f) * 0.78f;
    // The factor k turns pixels of glass travel into units of the view. A negative shift moves the
    // figure right and a positive one down, so it stays with the glass as that falls.
    shift_x = -back.x * k;
    shift_y = back.y * k;
  } else {
    glass_->hide();
    stage_->set_self_modulate({1, 1, 1, 1});
    zoom_.set(FULL_BODY_SIZE);
    const float size = OrbitCamera::frame(turn_.yaw, zoom_.distance).size;
    if (t < 2.2f) {
      actor.position = {1e3f, 0, 0};  // the empty beat: nobody on the bank yet
    } else if (t < 3.7f) {
      // The walk starts once. The path begins a full view width to the right, beyond the edge, and
      // reaches the middle at 3.7 s; at 2.95 s half the way is done.
      if (!walking_) {
        walking_ = true;
        actor.play_motion("Walk");
      }
      // Idle is requested 0.2 s before the figure arrives, so the steps die out as it slows down.
      if (!settled_ && t >= 3.5f) {
        settled_ = true;
        actor.play_motion("Idle", 0.4f);
      }
      const float u = smoothstep(2.2f, 3.7f, t);
      actor.position = {(1.0f - u) * size * W / H, 0, 0};
      actor.yaw = -1.24f + (1.24f - 0.25f) * u;
      mirror_->hold = 0.95f;
      mirror_->gaze = 0.7f;
    } else {
      // A long frame can jump over the span from 3.5 s to 3.7 s. The shared flag then lets Idle
      // start here, and keeps it from starting twice.
      if (!settled_) {
        settled_ = true;
        actor.play_motion("Idle", 0.4f);
      }
      const float u = smoothstep(3.7f, 4.72f, t);
      actor.position = {0, 0, 0};
      mirror_->gaze = 1.0f - u;
      // The hold falls to 0 exactly at MIRROR_DOWN, when the mirror node is hidden, so it
      // disappears with the hand already lowered.
      mirror_->hold = 0.95f * (1.0f - smoothstep(3.7f, MIRROR_DOWN, t));
      // Half a sine wave makes the greeting rise and fall by itself: 0 at 4.12 s, 1 at 4.53 s and
      // 0 again at 4.94 s.
      mirror_->greeting = std::sin(smoothstep(4.12f, 4.94f, t) * PI);
      // The turn starts from -0.25, the angle the walk ended on, so there is no jump between the
      // two spans.
      actor.yaw = -0.25f * (1.0f - u);
      actor.roll = -0.075f * std::sin(u * PI);  // a small sway as the mirror comes down
      if (!winked_ && t >= 4.23f) {
        winked_ = true;
        actor.set_expression("left", "smile", 0.16f);
      }
      if (!unwinked_ && t >= 4.67f) {
        unwinked_ = true;
        actor.set_expression("open", "rest", 0.25f);
      }
    }
    // From 1.85 s the figure stands right of where the panel will be.
    const float fade = smoothstep(1.85f, 2.2f, t);
    // The shift grows while the bank is empty, so no figure is seen sliding. From 2.2 s it equals
    // the one in update_camera, and the picture does not jump when editing begins.
    shift_x = -0.207f * size * W / H * fade;
    shift_y = -0.035f * size * fade;
  }
  stage_->place_camera(turn_.yaw, zoom_.distance, shift_x, shift_y);
}

void Creator::skip_intro() {
  if (!editing_) end_intro();
}

void Creator::end_intro() {
  // Both the timer and the skip button can lead here; the guard makes the ending happen once.
  if (editing_) return;
  // The flag is set before the rest because update_camera, called below, does nothing while it is
  // false.
  editing_ = true;
  ++intro_endings_;
  glass_->hide();
  if (engine::Node3D* n = stage_->stage.node(mirror_->mirror())) n->visible = false;
  // The weight goes to 0 as well as the switch off, so no trace of the mirror pose is left on the
  // figure when the intro is skipped halfway.
  mirror_->influence = 0.0f;
  mirror_->active = false;
  mirror_->stop_reflection();
  stage_->set_self_modulate({1, 1, 1, 1});
  Actor& actor = stage_->actor();
  // A skip can come at any moment, even in the empty beat when the figure stands a thousand units
  // away, so position and angles are all reset.
  actor.position = {0, 0, 0};
  actor.yaw = 0.0f;
  actor.roll = 0.0f;
  actor.play_motion("Idle", 0.35f);
  motion_ = "Idle";
  refresh_display_pose();
  actor.set_expression("open", "rest", 0.2f);
  zoom_.set(FULL_BODY_SIZE);
  update_camera();
  for (ui::Control* c :
       {static_cast<ui::Control*>(back_), static_cast<ui::Control*>(action_bar_), dock_,
        static_cast<ui::Control*>(turn_buttons_[0]), static_cast<ui::Control*>(turn_buttons_[1])}) {
    c->show();
    c->set_modulate({1, 1, 1, 0});
    auto fade = c->create_tween();
    // The fade outlives this function, so it holds a checked reference and not the bare pointer;
    // it does nothing once the control is gone.
    ui::ControlRef ref(c);
    fade->tween_method(
        [ref](double a) {
          if (ui::Control* k = ref.get()) k->set_modulate({1, 1, 1, float(a)});
        },
        0.0, 1.0, 0.28);
  }
  skip_->hide();
  panel_->show();
  // The slide starts with the panel's right edge 12 px beyond the left border: at 1280 wide that
  // is -(23.04 + 558.08 + 12), about -593. Only the drawing offset moves, so the position set by
  // layout() stays true.
  const float from = -(panel_->position().x + panel_->size().x + 12.0f);
  panel_->set_draw_offset({from, 0});
  auto slide = panel_->create_tween();
  ui::ControlRef panel(panel_);
  slide
      ->tween_method(
          [panel](double x) {
            if (ui::Control* p = panel.get()) p->set_draw_offset({float(x), 0});
          },
          double(from), 0.0, 0.36)
      .set_trans(engine::TRANS_CUBIC)
      .set_ease(engine::EASE_OUT);
  rebuild_options();
  // The skip button that had the focus is hidden now, so the focus moves to the first tab.
  tabs_[0]->grab_focus();
}

void Creator::update_frame(float dt) {
  // A frame without elapsed time changes nothing in either phase.
  if (dt <= 0.0f) return;
  if (!editing_) {
    run_intro(dt);
    return;
  }
  bool moved = zoom_.advance(dt);
  // Zoom and turn are stepped in separate statements. Joined by "or", a moving zoom would keep the
  // turn from being stepped. The height is kept at 1 or more for a screen not yet sized.
  if (turn_.step(dt, std::max(size().y, 1.0f))) moved = true;
  // The pose easing does not move the camera, so it leaves the moved flag alone.
  if (display_ease_.running) stage_->display_pose().influence = display_ease_.advance(dt);
  if (moved) update_camera();
}

void Creator::update_camera() {
  if (!stage_) return;
  if (!editing_) return;  // the intro places its own camera
  const float W = std::max(size().x, 1.0f), H = std::max(size().y, 1.0f);
  const float s = OrbitCamera::frame(turn_.yaw, zoom_.distance).size;
  // The view is s high and s * W / H wide, so the figure stands 0.207 of the width right of the
  // middle, clear of the panel. The turn buttons in layout() and the last part of run_intro rely
  // on the same share.
  stage_->place_camera(turn_.yaw, zoom_.distance, -0.207f * s * W / H, -0.035f * s);
}

bool Creator::mirror_shown() const {
  if (!mirror_ || !stage_) return false;
  const engine::Node3D* n = stage_->stage.node(mirror_->mirror());
  return n && n->visible;
}

bool Creator::glass_shown() const { return glass_ && glass_->is_visible_in_tree(); }

// A reflection counts as running only when its target exists and is being updated; a target that
// was created and then disabled does not count.
bool Creator::reflection_running() const {
  return mirror_ && mirror_->reflection() != 0 &&
         mirror_->reflection_update() != engine::TargetUpdate::DISABLED;
}

}  // namespace vellmar
