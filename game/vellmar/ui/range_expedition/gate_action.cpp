// The gate and chest buttons: availability, label, size, the pair's layout and the note under
// them, activation and their drawn icons.
#include "game/vellmar/ui/range_expedition/gate_action.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/touch_controls.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using game::Controls;

namespace {

constexpr Color GOLD_FACE = Color::rgb8(0xE2B45A);
constexpr Color CREAM_FACE = Color::rgb8(0xF4E8CC);
constexpr Color RIM = Color::rgba8(0xFFF6DCC0);

// The wide left margin keeps the text clear of the icon that _draw() paints around ICON_X: the
// chest is 22 wide and centred on 28, so it ends at 39, and the text starts at 47.
ui::StyleBoxRef pill(Color fill) {
  ui::StyleBox box;
  box.bg_color = fill;
  box.border_width = 1.5f;
  box.border_color = RIM;
  box.corner_radius = 40.0f;  // more than half of any height: fully round ends
  box.content_margin = {GateAction::LEFT_MARGIN, 6.0f, 18.0f, 6.0f};
  HudArt::shade_box(box, 8.0f, 3.0f, 0.22f);
  return ui::make_style(box);
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

GateAction::GateAction() : Button("GateAction") {}

// Wires the button to the screen and leaves it hidden; sync() shows it. Both buttons, the note and
// the dialogue must already be in the screen's fields, as open() arranges: whatever is null here
// is skipped and gets no connection later.
void GateAction::setup(RangeExpedition& owner_stage, bool for_reward) {
  stage = &owner_stage;
  reward = for_reward;
  set_name(reward ? "ChestAction" : "GateAction");
  set_focus_mode(ui::FocusMode::NONE);
  set_cursor_shape(engine::CursorShape::POINTING_HAND);
  // sync() sets text that has already been through tr(), so it must not be looked up again.
  set_auto_translate(false);
  const Color face = reward ? CREAM_FACE : GOLD_FACE;
  add_theme_stylebox_override("normal", pill(face));
  add_theme_stylebox_override("hover", pill(reward ? face : scaled(face, 1.08f)));
  add_theme_stylebox_override("pressed", pill(reward ? scaled(face, 0.94f) : scaled(face, 0.86f)));
  add_theme_stylebox_override("hover_pressed",
                              pill(reward ? scaled(face, 0.94f) : scaled(face, 0.86f)));
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                        "font_hover_pressed_color", "font_focus_color"})
    add_theme_color_override(c, HudArt::INK);
  add_theme_font_size_override("font_size", 19);
  badge = ShortcutBadge::mount(this);
  pressed.connect(tracker(), [this] { activate(); });
  // A finger counts on lifting, and only if it lifts inside the button: sliding off before letting
  // go drops the press.
  game::set_direct_touch(*this, [this](engine::InputEvent& e) {
    if (e.type != engine::InputType::SCREEN_TOUCH || e.pressed || e.canceled) return;
    if (!ui::Rect2{{0.0f, 0.0f}, size()}.has_point(e.position)) return;
    activate();
  });
  stage->resized.connect(tracker(), [this] { layout(); });
  // When this button hides, the note has to fall back to its resting height or move to the
  // partner's.
  visibility_changed.connect(tracker(), [this] { place_note(); });
  if (stage->note) stage->note->resized.connect(tracker(), [this] { place_note(); });
  // The pair stands side by side: when the other one shows, hides or grows, this one moves.
  if (GateAction* other = partner()) {
    other->visibility_changed.connect(tracker(), [this] {
      if (visible()) layout();
    });
    other->resized.connect(tracker(), [this] {
      if (visible()) layout();
    });
  }
  // What covers the field takes the buttons away at once, not at the next refresh.
  const auto follow = [this](engine::ui::Control* cover) {
    if (cover) cover->visibility_changed.connect(tracker(), [this] { sync(); });
  };
  follow(stage->dialogue);
  if (stage->game) {
    follow(stage->game->travel_fan);
    follow(stage->game->fishing_panel);
  }
  // A change of input mode alters the key hint and the least size, so the face is worked out anew.
  Controls::watch(*this, [this] { sync(); });
  hide();
}

GateAction* GateAction::partner() const {
  if (!stage) return nullptr;
  return reward ? stage->gate_action : stage->chest_action;
}

bool GateAction::available() const {
  if (!stage || stage->disabled) return false;
  if (!reward) return stage->can_offer_gate();
  return stage->can_process() && !stage->dialogue_visible() && stage->can_open_chest();
}

// Brings the button in line with the screen's state. It can be called often: a visible button
// whose face is unchanged returns before any layout work.
void GateAction::sync() {
  if (!available()) {
    hide();
    return;
  }
  // Remembers the floor this offer belongs to; activate() refuses the press once the depth
  // differs.
  origin = stage->depth;
  fork = !reward && stage->needs_route();
  std::string label, cap;
  if (reward) {
    label = engine::tr("RANGE_CHEST_OPEN");
    cap = Controls::hint(Controls::key_label(engine::KEY_F), "Y", "");
  } else {
    // The prompt names the floor ahead: at depth 4 it shows 5.
    label = fork ? engine::tr("MINE_PICK_NEXT_ROUTE")
                 : engine::format(engine::tr("RANGE_PROMPT_NEXT"), {stage->depth + 1});
    cap = Controls::hint(Controls::key_label(engine::KEY_X), "A", "");
  }
  const bool touch = Controls::mode() == Controls::TOUCH;
  const bool small = touch && stage->size().y < COMPACT_HEIGHT;
  const ui::vec2 least = small ? ui::vec2{132.0f, 52.0f} : ui::vec2{156.0f, touch ? 62.0f : 54.0f};
  // A hidden button must pass this test even with the same face, since show() comes further down.
  if (visible() && label == text() && cap == cap_ && small == compact &&
      custom_minimum_size() == least)
    return;
  set_text(label);
  cap_ = cap;
  if (badge) badge->set_key(cap);
  compact = small;
  set_custom_minimum_size(least);
  add_theme_font_size_override("font_size", small ? 16 : 19);
  set_size(combined_minimum_size());
  show();
  // Comes after show(), whose note placement still used the old position; this sets the new one
  // and places the note again.
  layout();
  ++redraws;
}

// Centres the button, or its half of the pair, then shifts it for touch and sets the height. Both
// buttons compute the same pair edges independently, so they agree whichever runs first.
void GateAction::layout() {
  // Each button's move tells the other; one pass is enough.
  if (!stage || laying_out_) return;
  // set_size() can emit resized, which makes the partner lay out and call back here; the flag ends
  // that loop.
  laying_out_ = true;
  const float W = stage->size().x, H = stage->size().y;
  ui::vec2 s = combined_minimum_size();
  set_size(s);
  GateAction* other = partner();
  const bool pair = other && other->visible();
  float x = std::round(0.5f * (W - s.x));
  float pair_left = x, pair_right = x + s.x;
  if (pair) {
    // Example with W 1280, gate 200 and chest 160 wide: the gate moves from 540 by 86 to 626, the
    // chest from 560 by 106 back to 454. The chest ends at 614, which leaves the gap of 12.
    const float ow = other->combined_minimum_size().x;
    const float shift = 0.5f * (ow + PAIR_GAP);
    x += reward ? -shift : shift;
    const float total = s.x + ow + PAIR_GAP;
    pair_left = std::round(0.5f * (W - total));
    pair_right = pair_left + total;
  }
  if (Controls::mode() == Controls::TOUCH) {
    // Clear of the round touch buttons down the right edge.
    const float limit = W - TOUCH_RESERVE * game::TouchControls::expedition_button_limit(H) - 9.0f;
    // Measured on the pair's edges, not this button's, so both shift equally and keep their gap.
    // The shift stops 8 from the left edge, even if the right side then still passes the limit.
    const float over = std::max(0.0f, pair_right - limit);
    const float room = std::max(0.0f, pair_left - 8.0f);
    x -= std::min(over, room);
  }
  // At H 720 and height 54 the share gives 462.6, well above the lower bound of 574. On a very low
  // field, such as H 300, the bound of 154 wins over 177 and keeps the bottom strip free.
  const float y = std::min(CENTRE_SHARE * H - 0.5f * s.y, H - BOTTOM_CLEAR - s.y);
  set_position({std::round(x), std::round(y)});
  place_note();
  laying_out_ = false;
}

// Only a visible button decides the note's place; a hidden one hands over to a visible partner, so
// the call goes one step at most.
void GateAction::place_note() {
  if (!stage || !stage->note) return;
  GateAction* other = partner();
  if (!visible() && other && other->visible()) {
    other->place_note();
    return;
  }
  ui::Label* note = stage->note;
  const float H = stage->size().y;
  const float h = note->size().y;
  float bottom = H - 138.0f;
  if (visible()) {
    const float top = position().y;
    bottom = H - 90.0f;
    // Lifts the note above the button only if they would meet. At H 720 a note 30 high spans 600
    // to 630, below a button ending at 517, and stays. At H 420 with a compact button at 260 to
    // 312, it would start at 300, so its bottom goes to 250.
    if (bottom - h < top + size().y + 10.0f && bottom > top - 10.0f) bottom = top - 10.0f;
  }
  // The note is anchored to the bottom edge, so offsets are negative: a bottom at 630 of 720
  // becomes -90.
  note->set_offset(ui::SIDE_TOP, bottom - H - h);
  note->set_offset(ui::SIDE_BOTTOM, bottom - H);
}

void GateAction::activate() {
  // State may have changed since the last sync, so availability is asked again at the moment of
  // the press.
  if (!visible() || !stage || stage->depth != origin || !available()) return;
  if (stage->game) stage->game->cancel_atlas_trip();
  if (reward) {
    if (stage->trail_action) stage->trail_action->open_chest();
  } else {
    stage->pass_gate();
  }
}

void GateAction::_gui_input(engine::InputEvent& event) {
  // The right button presses too; the left is the button's own.
  if (event.type == engine::InputType::MOUSE_BUTTON && event.button == engine::MOUSE_BUTTON_RIGHT) {
    // Acts on release, like the finger; the press and a cancelled release are swallowed without
    // effect.
    if (!event.pressed && !event.canceled) activate();
    accept_event();
    return;
  }
  Button::_gui_input(event);
}

// The icon goes over the base button's face and follows reward and fork, so it matches the label
// of the last sync.
void GateAction::_draw(ui::Canvas& c) {
  Button::_draw(c);
  const Color ink = HudArt::INK;
  const float cy = 0.5f * size().y, cx = ICON_X;
  if (reward) {
    // A chest: box, lid line, two straps and a lock.
    const float w = 22.0f, h = 17.0f, l = cx - 0.5f * w, t = cy - 0.5f * h;
    c.polyline({{l, t}, {l + w, t}, {l + w, t + h}, {l, t + h}}, ink, 2.0f, true);
    c.polyline({{l, t + 6.0f}, {l + w, t + 6.0f}}, ink, 1.6f);
    c.polyline({{l + 5.0f, t}, {l + 5.0f, t + h}}, ink, 1.4f);
    c.polyline({{l + w - 5.0f, t}, {l + w - 5.0f, t + h}}, ink, 1.4f);
    c.rect({{cx - 2.5f, t + 4.0f}, {5.0f, 6.0f}}, ink);
  } else if (fork) {
    // A path rising from below that splits left and right, each branch ending in an arrowhead.
    const ui::vec2 base{cx, cy + 10.0f}, split{cx, cy + 1.0f};
    const ui::vec2 left{cx - 8.0f, cy - 7.0f}, right{cx + 8.0f, cy - 7.0f};
    // The stem and left branch are one line; the right branch starts again from the split point.
    c.polyline({base, split, left}, ink, 2.2f);
    c.polyline({split, right}, ink, 2.2f);
    c.triangle({left.x - 3.5f, left.y - 3.5f}, {left.x + 2.5f, left.y - 1.0f},
               {left.x - 1.0f, left.y + 2.5f}, ink);
    c.triangle({right.x + 3.5f, right.y - 3.5f}, {right.x - 2.5f, right.y - 1.0f},
               {right.x + 1.0f, right.y + 2.5f}, ink);
  } else {
    // Two stacked chevrons pointing up.
    for (float dy : {-3.0f, 4.0f})
      c.polyline({{cx - 7.0f, cy + dy + 4.0f}, {cx, cy + dy - 3.0f}, {cx + 7.0f, cy + dy + 4.0f}},
                 ink, 2.4f);
  }
}

}  // namespace vellmar
