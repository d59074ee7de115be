// The fishing panel's interface and rules of play: the column and its sizes, texts and sounds,
// the wait, the bite window and the reel game, the input that strikes and reels, and the end.
#include "game/vellmar/ui/fishing/fishing_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/vibration.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/fishing/fishing_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

constexpr std::string_view FLOAT_CLIP = "assets/vellmar/audio/fish_float.wav";
constexpr std::string_view TIGHTEN_CLIP = "assets/vellmar/audio/fish_tighten.wav";
constexpr std::string_view TICK_CLIP = "assets/vellmar/audio/fish_line_tick.wav";

// A child that shows one of the panel's drawings.
class Drawing : public ui::Control {
 public:
  Drawing(std::string name, std::function<void(ui::Canvas&, ui::vec2)> draw)
      : Control(std::move(name)), draw_(std::move(draw)) {
    // The drawings cover part of the column; ignoring the mouse keeps them from taking presses.
    set_mouse_filter(ui::MouseFilter::IGNORE);
  }

 protected:
  void _draw(ui::Canvas& canvas) override { draw_(canvas, size()); }

 private:
  std::function<void(ui::Canvas&, ui::vec2)> draw_;
};

// The round reel button: the panel draws its face.
class ReelButton : public ui::Button {
 public:
  explicit ReelButton(const FishingPanel& panel) : Button("Reel"), panel_(panel) {}

 protected:
  void _draw(ui::Canvas& canvas) override { panel_.draw_reel(canvas, size()); }

 private:
  // A plain reference is enough: the button sits in the panel's own column and is not used without
  // it.
  const FishingPanel& panel_;
};

// Moves by at most `step` and never past the goal: from 0.60 toward 0.68 with a step of 0.1 gives
// 0.68, not 0.70. A value already at the goal stays there.
double approach(double value, double goal, double step) {
  return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

}  // namespace

FishingPanel::Sizes FishingPanel::sizes(bool touch) {
  if (touch) return {{448, 270}, {400, 52}, {300, 12}, {96, 96}, {96, 48}, 94};
  return {{400, 232}, {360, 44}, {260, 8}, {76, 76}, {74, 38}, 84};
}

FishingPanel::FishingPanel() : Control("FishingPanel") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

FishingPanel::~FishingPanel() = default;

void FishingPanel::mount(Host host) {
  host_ = std::move(host);
  add_to_group(game::PAD_CONTEXT_GROUP);
  set_z_index(LAYER);
  build();
  // Watching starts after build(), so the labels exist when the callback rewrites their texts.
  Controls::watch(*this, [this] { refresh_hints(); });
  hide();
  set_process(false);
}

void FishingPanel::build() {
  column_ = add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column_->set_mouse_filter(ui::MouseFilter::IGNORE);
  column_->add_theme_constant_override("separation", 8);

  pill_ = column_->add_child(std::make_unique<ui::PanelContainer>("TitlePill"));
  pill_->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(engine::Color::rgba8(0x1d2a26d9), engine::Color::rgba8(0x0), 16,
                                  {18, 5}, 0));
  pill_->set_mouse_filter(ui::MouseFilter::IGNORE);
  pill_->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  title_ = SheetKit::label(pill_, "", 19, HudArt::PEARL);
  // The texts set here have already been through tr(); automatic translation would look them up a
  // second time.
  title_->set_auto_translate(false);

  gauge_ = column_->add_child(
      std::make_unique<Drawing>("Gauge", [this](ui::Canvas& c, vec2 s) { draw_gauge(c, s); }));
  gauge_->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  meter_bar_ = column_->add_child(std::make_unique<Drawing>("Meter", [this](ui::Canvas& c, vec2 s) {
    c.rect({{0, 0}, s}, engine::RectStyle{engine::Color::rgba8(0x1d2a26b3), s.y / 2, 0, {}});
    const float fill = float(std::clamp(meter_, 0.0, 1.0)) * s.x;
    // Less than half a pixel of fill is left out.
    if (fill > 0.5f)
      c.rect({{0, 0}, {fill, s.y}},
             engine::RectStyle{inside_ ? METER_IN : METER_OUT, s.y / 2, 0, {}});
  }));
  meter_bar_->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);

  hint_ = SheetKit::label(column_, "", 14, HudArt::PEARL);
  hint_->set_auto_translate(false);
  hint_->set_autowrap(true);
  hint_->set_horizontal_alignment(ui::HAlign::CENTER);
  hint_->add_theme_color_override("font_outline_color", engine::Color::rgba8(0x1d2a26e0));
  hint_->add_theme_constant_override("outline_size", 4);

  auto* row = column_->add_child(std::make_unique<ui::HBoxContainer>("Buttons"));
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  row->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  row->add_theme_constant_override("separation", 14);
  // An empty twin of the cancel button, given the same width in apply_sizes(), so the reel button
  // stays in the middle of the row. The two must be shown and hidden together, or the reel button
  // shifts sideways.
  spacer_ = row->add_child(std::make_unique<ui::Control>("Spacer"));
  spacer_->set_mouse_filter(ui::MouseFilter::IGNORE);
  reel_ = row->add_child(std::make_unique<ReelButton>(*this));
  reel_->set_mouse_filter(ui::MouseFilter::STOP);
  // Without focus neither button can be pressed by the accept key, which reels through _input()
  // and reeling() instead.
  reel_->set_focus_mode(ui::FocusMode::NONE);
  HudArt::pad_badge(reel_, "X");
  // Reeling depends on how long the button is held, so press and release are followed separately
  // instead of a finished click.
  reel_->button_down.connect(tracker(), [this] {
    if (reveal_age_ >= 0.0) return;
    held_ = true;
    strike();
  });
  reel_->button_up.connect(tracker(), [this] { held_ = false; });
  cancel_ = row->add_child(std::make_unique<ui::Button>("PutAway"));
  HudArt::dress_button(cancel_, true);
  cancel_->set_focus_mode(ui::FocusMode::NONE);
  cancel_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  HudArt::pad_badge(cancel_, "B");
  cancel_->pressed.connect(tracker(), [this] { finish(engine::tr("FISH_CANCELLED")); });
  apply_sizes();
}

void FishingPanel::apply_sizes() {
  const Sizes s = sizes(Controls::mode() == Controls::TOUCH);
  column_->set_anchors_preset(ui::LayoutPreset::CENTER_BOTTOM);
  column_->set_offset(ui::SIDE_LEFT, -s.column.x / 2);
  column_->set_offset(ui::SIDE_RIGHT, s.column.x / 2);
  // Offsets count from the bottom centre of the panel: with a bottom of 84 and a column 232 high,
  // the column runs from -316 to -84.
  column_->set_offset(ui::SIDE_TOP, -s.bottom - s.column.y);
  column_->set_offset(ui::SIDE_BOTTOM, -s.bottom);
  gauge_->set_custom_minimum_size(s.gauge);
  meter_bar_->set_custom_minimum_size(s.meter);
  hint_->set_custom_minimum_size({s.column.x, 0});
  reel_->set_custom_minimum_size(s.reel);
  cancel_->set_custom_minimum_size(s.cancel);
  spacer_->set_custom_minimum_size({s.cancel.x, 1});
}

void FishingPanel::refresh_hints() {
  // There is nothing to write to before build() has made the labels.
  if (!hint_) return;
  const Controls::Mode mode = Controls::mode();
  // Covers the moment when the delay has run out but _process() has not yet marked the bite.
  const bool due = !hooked_ && age_ >= engine::get_real(cast_, "delay");
  std::string key;
  if (hooked_) {
    key = mode == Controls::PAD     ? "FISH_HOLD_PAD_GUIDE"
          : mode == Controls::TOUCH ? "FISH_TOUCH_HINT"
                                    : "FISH_HOLD_MOUSE_GUIDE";
  } else if (due || bite_notified_) {
    key = mode == Controls::PAD ? "FISH_PAD_REEL" : "FISH_REEL";
  } else {
    key = mode == Controls::PAD ? "FISH_PAD_WAIT" : "FISH_ON_BITE";
  }
  hint_->set_text(engine::tr(key));
  cancel_->set_text(engine::tr("FISH_PUT_AWAY"));
  if (hooked_)
    title_->set_text(engine::tr("FISH_CATCH"));
  else if (bite_notified_)
    title_->set_text(engine::tr("FISH_BITE"));
  else
    title_->set_text(engine::tr("FISH_WAIT"));
}

void FishingPanel::play(std::string_view clip, double db, double pitch, std::optional<Vec3> at) {
  // Without an actor there is nothing to anchor the sound to, so the point is dropped and the
  // sound plays plain.
  if (host_.sound) host_.sound(clip, db, pitch, stage_.actor ? at : std::nullopt);
}

void FishingPanel::begin(const engine::Value& offer) { begin(offer, Stage{}, Vec3{}); }

void FishingPanel::begin(const engine::Value& offer, Stage stage, Vec3 water) {
  // An open panel keeps its running cast, and one that was never mounted has no column to show.
  if (visible() || !column_) return;
  cast_ = offer;
  stage_ = std::move(stage);
  // Must come before the swing sound below, since it sets the hand_ that the sound is anchored to.
  FishingScene::start(*this, water);
  column_->show();
  age_ = 0.0;
  // Input still marked as held from an earlier cast would reel in this one, so all of it is
  // cleared here, with the touch and pad sets.
  hooked_ = bite_notified_ = held_ = screen_mouse_held_ = false;
  touch_fingers_.clear();
  pad_buttons_.clear();
  position_ = 0.45;
  velocity_ = 0.0;
  fish_pos_ = 0.5;
  inside_ = false;
  good_time_ = played_ = 0.0;
  fight_phase_ = reel_beat_ = 0.0;
  // Negative means no reveal; from 0 up the reveal is running, and _process(), _input() and
  // strike() all branch on that.
  reveal_age_ = -1.0;
  handed_off_ = false;
  landed_message_.clear();
  play(game::SoundsModule::SWING, -21.0, 1.3, hand_);
  apply_sizes();
  cancel_->show();
  spacer_->show();
  meter_ = METER_START;
  meter_bar_->hide();
  title_->add_theme_color_override("font_color", HudArt::PEARL);
  refresh_hints();
  // Makes the panel its parent's last child, after all its siblings.
  if (Node* up = parent()) up->move_child(this, up->child_count() - 1);
  show();
  set_process(true);
}

void FishingPanel::strike() {
  if (!visible() || hooked_ || reveal_age_ >= 0.0) return;
  // An early press changes nothing. Because strike() runs on presses and not while input is held,
  // a button held since before the bite does not hook the fish; it takes a new press.
  if (age_ < engine::get_real(cast_, "delay")) return;
  hooked_ = true;
  meter_bar_->show();
  play(TIGHTEN_CLIP, -10.0, 1.0, hand_);
  // The bite hid the cancel button and its spacer; the fight brings both back.
  cancel_->show();
  spacer_->show();
  refresh_hints();
}

bool FishingPanel::reeling() const {
  // Each input source keeps its own record, so letting go of one does not stop the reel while
  // another is still held. The mouse button and the accept action are also read directly below.
  if (held_ || screen_mouse_held_ || !touch_fingers_.empty() || !pad_buttons_.empty()) return true;
  const engine::Input& input = engine::Input::current();
  return input.is_mouse_button_pressed(engine::MOUSE_BUTTON_LEFT) ||
         input.is_action_pressed("ui_accept");
}

bool FishingPanel::handle_pad_button(int button, bool pressed) {
  if (!visible() || !can_process()) return false;
  if (button == engine::PAD_BUTTON_B) {
    if (pressed) finish(engine::tr("FISH_CANCELLED"));
    // The release of B is claimed too, so it does not go on to another handler after its press was
    // used here.
    return true;
  }
  if (button != engine::PAD_BUTTON_X && button != engine::PAD_BUTTON_A) return false;
  if (pressed) {
    // A set and not a flag: with X and A both down, releasing one leaves the other reeling.
    pad_buttons_.insert(button);
    strike();
  } else {
    pad_buttons_.erase(button);
  }
  return true;
}

bool FishingPanel::near_cancel(vec2 point) const {
  // Between the bite and the strike the button is hidden, so it blocks no part of the screen while
  // the player has to be quick.
  if (!cancel_ || !cancel_->is_visible_in_tree()) return false;
  const ui::Rect2 r = cancel_->global_rect();
  return point.x >= r.position.x - CANCEL_MARGIN && point.y >= r.position.y - CANCEL_MARGIN &&
         point.x <= r.position.x + r.size.x + CANCEL_MARGIN &&
         point.y <= r.position.y + r.size.y + CANCEL_MARGIN;
}

void FishingPanel::_input(engine::InputEvent& event) {
  if (!visible() || reveal_age_ >= 0.0) return;
  const ui::Gui* gui = ui::Gui::of(tree());
  // cancel_'s rectangle is in canvas coordinates, so the event's position is converted before the
  // two are compared.
  const vec2 at = gui ? gui->to_canvas(event.position) : event.position;
  using engine::InputType;
  if (event.type == InputType::SCREEN_TOUCH) {
    // A touch on or near the cancel button is neither recorded nor marked as handled, so it can
    // still reach the button and does not strike.
    if (event.pressed && !near_cancel(at)) {
      touch_fingers_.insert(event.index);
      strike();
      if (tree()) tree()->set_input_as_handled();
    } else if (!event.pressed && touch_fingers_.erase(event.index) > 0) {
      if (tree()) tree()->set_input_as_handled();
    }
    return;
  }
  if (event.type == InputType::MOUSE_BUTTON && event.button == engine::MOUSE_BUTTON_LEFT) {
    // Mouse presses are not marked as handled, so a click on the reel button can arrive here and
    // through button_down. The second strike() then returns at once because hooked_ is set.
    if (event.pressed && !near_cancel(at)) {
      screen_mouse_held_ = true;
      strike();
    } else if (!event.pressed) {
      screen_mouse_held_ = false;
    }
    return;
  }
  // Needed only for the strike: once the fish is hooked, reeling() reads the accept action itself.
  if (!hooked_ && engine::Input::current().map().event_is_action_pressed(event, "ui_accept"))
    strike();
}

void FishingPanel::_process(double dt) {
  if (!visible()) return;
  if (reveal_age_ >= 0.0) {
    FishingScene::update_reveal(*this, dt);
    return;
  }
  // True only in the frame that crosses the landing time, so the splash plays once: with age_ 0.51
  // and dt 0.02 the step runs from 0.51 to 0.53 and passes 0.52.
  if (age_ < CAST_FLIGHT && age_ + dt >= CAST_FLIGHT) play(FLOAT_CLIP, -11.0, 1.0, target_);
  age_ += dt;
  FishingScene::follow_cast(*this, dt);
  // Seconds since the bite; negative while the float is still waiting.
  const double t = age_ - engine::get_real(cast_, "delay");
  if (t < 0.0) return;
  if (!hooked_) {
    if (!bite_notified_) {
      bite_notified_ = true;
      // Cancelling by button is not offered during the bite window, and the spacer goes with it to
      // keep the reel button centred.
      cancel_->hide();
      spacer_->hide();
      refresh_hints();
      engine::vibrate(45);
    }
    title_->set_text(engine::tr("FISH_BITE"));
    title_->add_theme_color_override("font_color", BITE_GOLD);
    if (t > BITE_WINDOW) finish(engine::tr("FISH_LATE"));
    return;
  }
  reel_frame(dt, t);
}

void FishingPanel::reel_frame(double dt, double t) {
  const bool touch = Controls::mode() == Controls::TOUCH;
  title_->set_text(engine::tr("FISH_CATCH"));
  title_->add_theme_color_override("font_color", HudArt::PEARL);
  played_ += dt;
  const Village* sim = host_.sim ? host_.sim() : nullptr;
  const int level = sim ? Skills::level(sim->player, "fish") : 1;
  // A share of the track. With mouse or pad, a level 1 rod and skill level 5 give 0.28 + 0.03 +
  // 0.06 = 0.37, and the wide float makes it 0.46. On touch the same sum comes to 0.56, which is
  // the cap.
  double reach = touch ? 0.38 : 0.28;
  if (engine::get_int(cast_, "rod_level", 1) <= 1) reach += 0.03;
  reach += 0.015 * double(level - 1);
  if (engine::get_text(cast_, "float") == "wide") reach += 0.09;
  zone_reach_ = std::min(0.56, reach);
  const double goal = (reeling() ? 0.68 : -0.52) * (touch ? 0.84 : 1.0);
  // The zone has momentum: input sets the speed it tends to, not its place. Without touch, turning
  // from full fall (-0.52) to full rise (0.68) takes 1.2 / 2.2, about 0.55 seconds.
  velocity_ = approach(velocity_, goal, (touch ? 3.8 : 2.2) * dt);
  // Keeps the whole zone on the track: with a reach of 0.31 its middle stays between 0.155 and
  // 0.845. The velocity is kept at the edge, so it must be turned round before the zone leaves it.
  position_ = std::clamp(position_ + velocity_ * dt, zone_reach_ / 2, 1.0 - zone_reach_ / 2);
  // Counted from the bite and not from the strike, so a late strike meets the fish further along
  // its path.
  const double m = t * engine::get_real(cast_, "speed") * (touch ? 0.85 : 1.0);
  // The two waves add up to at most 0.36, which keeps the fish between 0.14 and 0.86 of the track.
  fish_pos_ = 0.5 + 0.27 * engine::steady_sin(1.95 * m) + 0.09 * engine::steady_sin(3.4 * m);
  inside_ = std::abs(fish_pos_ - position_) <= zone_reach_ / 2;
  reel_beat_ += (inside_ ? 6.8 : 2.3) * dt;
  if (reel_beat_ >= 1.0) {
    // Drops all whole beats at once, so a long frame gives one tick and not a burst.
    reel_beat_ -= std::floor(reel_beat_);
    play(TICK_CLIP, inside_ ? -13.0 : -17.0, inside_ ? 1.13 : 0.87, hand_);
  }
  if (inside_) good_time_ += dt;
  const bool steady = engine::get_text(cast_, "float") == "steady";
  // From the start value of 0.28, about 1.9 seconds inside fill the meter. Outside it runs dry in
  // about 3.1 seconds, or 5.6 with the steady float.
  meter_ += inside_ ? 0.38 * dt : (steady ? -0.05 : -0.09) * dt;
  meter_ = std::clamp(meter_, 0.0, 1.0);
  // Tested first and returning, so a meter that fills in the very frame the time limit passes
  // still lands the fish.
  if (meter_ >= 1.0) return land();
  if (meter_ <= 0.0 || played_ > FIGHT_LIMIT) finish(engine::tr("FISH_ESCAPED"));
}

void FishingPanel::land() {
  Village* sim = host_.sim ? host_.sim() : nullptr;
  // The share of the fight spent with the fish in the zone, 0 to 1; the lower bound prevents a
  // division by zero.
  const double accuracy = good_time_ / std::max(0.1, played_);
  // The catch is settled before the reveal is shown, so cutting the reveal short changes only the
  // show.
  landed_message_ = sim ? Fishing::land_catch(*sim, cast_, accuracy) : std::string();
  if (!FishingScene::start_reveal(*this)) return finish(landed_message_);
  // Only the column goes. The panel itself has to stay visible, since _process() and finish() do
  // nothing on a hidden one.
  column_->hide();
}

void FishingPanel::finish(const std::string& message) {
  // Makes a second call harmless: the message is handed over once per cast.
  if (!visible()) return;
  std::string shown = message;
  // Whatever ends the reveal, even the pad's B with its cancel text, the player is told about the
  // fish that was landed.
  if (reveal_age_ >= 0.0) shown = landed_message_;
  // Needs the reveal state, so it has to run before reveal_age_ is reset.
  FishingScene::stop(*this, reveal_age_ >= 0.0);
  reveal_age_ = -1.0;
  held_ = screen_mouse_held_ = bite_notified_ = false;
  touch_fingers_.clear();
  pad_buttons_.clear();
  hide();
  set_process(false);
  // Comes last, when the panel is hidden and reset, so the host may begin a new cast from inside
  // the call. `shown` is a copy because `message` can refer to landed_message_, which begin()
  // clears.
  if (host_.show_tool_result) host_.show_tool_result(shown, true);
}

}  // namespace vellmar
