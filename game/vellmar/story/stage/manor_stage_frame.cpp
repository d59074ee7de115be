// The story stage's frame: the dispatch by mode, the shot frame with its curtain, the cut-aways
// and sun shafts after it, the input the stage takes before the village does, and its clicks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/story/stage/manor_room_lighting.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::InputEvent;
using engine::InputType;

namespace {

// A smoothstep: 0 up to e0, 1 from e1 on, level at both ends. For e0 = 0, e1 = 2, x = 0.5, t is
// 0.25 and the result 0.0625 * 2.5 = 0.156. The division needs e0 and e1 to differ.
double ease_step(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Only the first press counts; the repeats of a held key are dropped, so holding a key acts once.
bool key_press(const InputEvent& e) { return e.type == InputType::KEY && e.pressed && !e.echo; }

// Unlike key_press this lets repeats through, and it asks the input map, so it follows whatever
// keys are bound to the action.
bool cancel_action(const InputEvent& e) {
  return e.type == InputType::KEY && e.pressed &&
         engine::Input::current().map().event_is_action(e, "ui_cancel");
}

}  // namespace

// A shot without a listed length gets 0, which _shot_frame treats as already over. The rescue's
// index is checked against the table before it is read.
double ManorStage::shot_length() const {
  if (mode == "intro") {
    if (shot == 1) return WOODS_SHOT;
    if (shot == 2) return RIVER_SHOT;
    if (shot == 3) return ARRIVAL_SHOT;
  } else if (mode == "rescue" && shot >= 0 && shot < int(RESCUE_LENGTHS.size())) {
    return RESCUE_LENGTHS[std::size_t(shot)];
  }
  return 0.0;
}

void ManorStage::advance_stage(double dt) {
  // The caption's and hint's slide runs on its own clock.
  if (hud_t_ >= 0.0) {
    // A negative hud_t_ means that no slide is running. This part stands before the visibility
    // test below, so a slide finishes even when the stage is hidden or paused.
    hud_t_ += dt;
    const double u = std::min(1.0, hud_t_ / HUD_SLIDE);
    const double k = std::sin(u * 3.14159265358979 / 2.0);  // a sine ease-out
    // Entering, the travel shrinks to 0 while alpha rises; leaving, both run the other way.
    // Halfway in, k = sin(45°) = 0.71, so 29% of HUD_TRAVEL is left and alpha is 0.71.
    const double travel = HUD_TRAVEL * (hud_entering_ ? 1.0 - k : k);
    const float alpha = float(hud_entering_ ? k : 1.0 - k);
    // Top and bottom move by the same amount, so the labels keep their height. The hint is
    // displaced upward and the caption downward.
    hint->set_offset(ui::SIDE_TOP, float(HINT_TOP - travel));
    hint->set_offset(ui::SIDE_BOTTOM, float(HINT_BOTTOM - travel));
    caption->set_offset(ui::SIDE_TOP, float(CAPTION_TOP + travel));
    caption->set_offset(ui::SIDE_BOTTOM, float(CAPTION_BOTTOM + travel));
    hint->set_modulate({1, 1, 1, alpha});
    caption->set_modulate({1, 1, 1, alpha});
    if (u >= 1.0) {
      hud_t_ = -1.0;
      // The labels are hidden only after a leaving slide; after an entering one they stay at their
      // resting offsets.
      if (!hud_entering_) {
        hint->hide();
        caption->hide();
      }
    }
  }
  // 1. to 2. Nothing while closed, hidden, saving the dawn, or under the fan.
  if (!visible() || mode.empty()) return;
  // A pause stops only the mode's own clock and logic. The figures, the room light and the
  // cut-aways below still run.
  const bool paused = waiting_for_checkpoint || (fan && fan->visible());
  if (!paused) {
    // 3. The woods' footfalls.
    if (mode == "intro" && shot == 1 && hero) hero->sync_footfalls();
    if (mode == "birth" && loading_cover_shown && loading_cover_shown()) {
      // 4. The birth waits for the loading cover.
    } else if (mode == "birth" || mode == "court") {
      prologue.tick(*this, dt);  // 5.
    } else if (mode == "field_visit") {
      seconds += dt;  // 6.
      tick_field_visit(dt);
    } else if (mode == "home") {
      home_camera();  // 7.
      // The step is capped, so a long frame of 0.5 s moves the home on by only 0.1 s.
      tick_home(std::min(dt, 0.1));
    } else {
      // The clock moves before the mode's frame runs, because the shot functions work out their
      // positions from seconds rather than from dt.
      seconds += dt;  // 8.
      if (mode == "bed_rest") {
        _rest_frame(dt);
      } else if (mode == "bed_cancel" || mode == "waking") {
        _wake_frame(dt);
      } else if (mode == "intro" || mode == "rescue") {
        _shot_frame(dt);
      }
    }
  }
  if (mode.empty()) return;  // a frame may close the stage
  // The figures step before the cut-aways, which read the positions of their roots and would
  // otherwise open round the previous frame's places.
  _sync_hero(dt);
  _after_dispatch();
}

void ManorStage::_sync_hero(double dt) {
  if (room_lighting) room_lighting->process(dt);
  // The scene's other figures: the travellers, the guide of a visit or the arrival, the bearers.
  std::vector<Actor*> cast{visit.guide.get(), arrival.guide.get(), rescue.guide.get(),
                           rescue.villager.get()};
  for (const std::unique_ptr<Actor>& a : travel_party) cast.push_back(a.get());
  for (Actor* a : cast)
    if (a && a->entered()) a->process(float(dt));
  if (!hero || !hero->entered()) return;
  hero->process(float(dt));
  // The gear follows after the hero has been processed, so that it takes this frame's pose.
  if (gear_) gear_->follow();
}

void ManorStage::_enter_shot(int next) {
  shot = next;
  // The clock must be zero before _shot_work runs, since the set-up functions call their own frame
  // function, which reads seconds. The dt of 0.0 is what marks the call as a set-up.
  seconds = 0.0;
  shot_black->set_color({0, 0, 0, 1});
  // An intro shot opens fully black, and _shot_frame then fades it in. The rescue has no such
  // curtain; the travel fan covers its changes.
  shot_black->set_visible(mode == "intro");
  _shot_work(0.0);
}

void ManorStage::_shot_frame(double dt) {
  const double length = shot_length();
  if (mode == "intro") {
    double black = 0.0;
    // Shots 1 to 3 fade in, but only 1 and 2 fade out; shot 3 ends in the hand-over to the village
    // with the picture clear. Taking the larger value lets the darker fade win where the two
    // overlap.
    if (shot >= 1 && shot <= 3) black = 1.0 - ease_step(0.0, SHOT_FADE, seconds);
    if (shot == 1 || shot == 2)
      black = std::max(black, ease_step(length - SHOT_FADE, length, seconds));
    shot_black->set_color({0, 0, 0, float(black)});
    shot_black->set_visible(black > 0.0);
  }
  if (seconds < length) {
    _shot_work(dt);
    return;
  }
  // The clock is held at the end, so while nothing changes the shot each further frame comes back
  // here. The tests for a visible fan keep a journey from being started twice.
  seconds = length;
  if (mode == "rescue" && shot == 0) {
    if (fan && !fan->visible())
      fan->travel(
          "home", [this] { start_litter(); }, FAN_HOLD);
  } else if (mode == "rescue" && shot == 1) {
    if (fan && !fan->visible())
      fan->travel(
          "room", [this] { arrive_at_bed(); }, FAN_HOLD);
  } else if (mode == "intro" && shot == 2) {
    // The owner may take over after the river through this callback; without one the stage closes.
    if (approach_coast) {
      approach_coast();
    } else {
      close_stage();
    }
  } else if (mode == "intro" && shot == 3) {
    end_arrival_shot();
  } else {
    _enter_shot(shot + 1);
  }
}

// A shot's set-up (dt 0, on entering it) or one frame of it.
void ManorStage::_shot_work(double dt) {
  const bool starting = dt <= 0.0;
  if (mode == "intro") {
    if (shot == 1) return starting ? start_woods_shot() : woods_frame();
    if (shot == 2) return starting ? start_river_shot() : river_frame();
    if (shot == 3) {
      if (!starting) return arrival_frame(dt);
      caption->hide();
      return start_arrival_shot();
    }
  } else if (mode == "rescue") {
    if (shot == 0) return starting ? start_collapse_shot() : collapse_frame();
    if (shot == 1) return starting ? _set_up_litter() : litter_frame(dt);
  }
}

std::vector<engine::Vec3> ManorStage::_people_centres(engine::World& w) const {
  // Everyone the scene stages: the hero, then on the stage's own sets the court's people and
  // the travellers, in the village's world the guide and the litter's second bearer.
  std::vector<const Actor*> people{hero.get()};
  if (outdoor) {
    people.insert(people.end(), {visit.guide.get(), arrival.guide.get(), rescue.guide.get(),
                                 rescue.villager.get()});
  } else {
    people.insert(people.end(),
                  {prologue.guard.get(), prologue.secretary.get(), prologue.minister});
    for (const std::unique_ptr<Actor>& a : travel_party) people.push_back(a.get());
  }
  std::vector<engine::Vec3> out;
  for (std::size_t i = 0; i < people.size(); ++i) {
    const Actor* a = people[i];
    // The order matters: the pointer, the entry and the node are checked before the tree is asked
    // about visibility. Hidden figures get no opening.
    if (!a || !a->entered() || !w.alive(a->root()) || !w.visible_in_tree(a->root())) continue;
    // The minister is the guard once in the hall: one opening each.
    if (std::find(people.begin(), people.begin() + std::ptrdiff_t(i), a) !=
        people.begin() + std::ptrdiff_t(i))
      continue;
    // The opening is centred 0.22 above the root: a root at {1, 0, 2} gives {1, 0.22, 2}.
    out.push_back(engine::translation_of(w.global_transform(a->root())) +
                  engine::Vec3{0.0f, 0.22f, 0.0f});
  }
  return out;
}

void ManorStage::_after_dispatch() {
  engine::World* w = world();
  if (!w || !scene) return;
  const ui::vec2 s = scene->picture_size();
  const engine::Vec3 hero_at = hero && hero->entered()
                                   ? engine::translation_of(w->global_transform(hero->root()))
                                   : engine::Vec3{};
  if (!outdoor && (mode == "court" || mode == "intro")) {
    leaf_cutaway_.update(lens, s.x, s.y, _people_centres(*w));
  }
  // Without a village view, or before the panel has a height, the shafts are switched off and the
  // scene's effect is dropped, so none lingers from an earlier frame.
  if (!outdoor || viewport_panel->size().y <= 0.0f) {
    scene->effect.reset();
    shafts_on_ = false;
    return;
  }
  std::vector<engine::Vec3> centres = outdoor->figure_centres();
  // The village's own figures and the staged ones go in as one list, so a single cut-away pass
  // serves both.
  for (const engine::Vec3& c : _people_centres(*w)) centres.push_back(c);
  outdoor->cut_away_for(lens, s.x, s.y, centres);
  // Without a sim the test stops at once and the light is not updated.
  shafts_on_ = sim && shafts_.update_light(sim->clock, precipitation_strength(*sim));
  if (shafts_on_ && shaft_paint_) {
    // The camera is aligned before view_center and view_span are read below. The height is kept at
    // 1 or more for the division.
    shafts_.align_camera(lens, s.x / std::max(1.0f, s.y), hero_at);
    shaft_paint_->set("shaft_strength", engine::ShaderParam::real(shafts_.strength));
    shaft_paint_->set("shaft_direction", engine::ShaderParam::vec2(shafts_.direction));
    shaft_paint_->set("view_center", engine::ShaderParam::vec2(shafts_.view_center));
    shaft_paint_->set("view_span", engine::ShaderParam::vec2(shafts_.view_span));
    scene->effect = shaft_paint_;
  } else {
    scene->effect.reset();
  }
}

// --- Input ------------------------------------------------------------------------------------

void ManorStage::_input(InputEvent& e) {
  const bool key = key_press(e);
  const bool right_press =
      e.type == InputType::MOUSE_BUTTON && e.pressed && e.button == engine::MOUSE_BUTTON_RIGHT;
  auto consume = [this] {
    if (tree()) tree()->set_input_as_handled();
  };
  // The dawn save's question is the village scene's to answer, over the frozen stage.
  if (!visible() || mode.empty() || waiting_for_checkpoint) return;
  // Zero stands for no fresh key press, so releases and repeats carry no command.
  const int command = key ? game::Controls::command_key(e) : 0;
  // 1. The court's inspection.
  if (mode == "court" && (right_press || (key && command == engine::KEY_X))) {
    prologue.inspect(*this);
    return consume();
  }
  // 2. A field visit's line reads on with E, Enter or Space.
  if (speech->visible() && mode == "field_visit" && visit.line_index >= 0 && !visit.returning &&
      !(fan && fan->visible())) {
    if (key && (command == engine::KEY_E || command == engine::KEY_ENTER ||
                command == engine::KEY_KP_ENTER || command == engine::KEY_SPACE)) {
      // One press does one thing: select("next") runs only when finish_reveal returns false. The
      // key is consumed either way, even while the box is closing.
      if (!speech->closing() && !speech->finish_reveal()) speech->select("next");
      return consume();
    }
  }
  // 3.
  if (!controls_enabled || mode == "birth" || mode == "court" || mode == "intro" ||
      mode == "field_visit")
    return;
  // Releases and repeats count here too, so a mode that keeps the input swallows both halves of a
  // key press.
  const bool any = e.type == InputType::KEY || e.type == InputType::MOUSE_BUTTON;
  if (mode == "bed_rest") {
    // 4. Getting up again while the eyes are not yet shut.
    if (cancel_action(e) ||
        (key && (command == engine::KEY_E || command == engine::KEY_W || command == engine::KEY_A ||
                 command == engine::KEY_S || command == engine::KEY_D))) {
      // Once closure reaches 1 the key is still swallowed but no longer cancels the rest.
      if (closure < 1.0) cancel_bed_rest();
      return consume();
    }
  } else if (mode == "home") {
    // 5. Interact at the mark.
    if ((key && command == engine::KEY_X) || right_press) {
      interact();
      return consume();
    }
    // At home whatever is not the interact command is left unconsumed and passes on to later
    // handlers.
    return;
  }
  // 6. Every other mode keeps the input.
  if (any) consume();
}

// Asked at the press and again at the release, so a click is dropped if the mode changes or a line
// of speech opens in between.
bool ManorStage::_mouse_is_mine() const {
  if (mode == "court") return prologue.can_walk() && !speech->visible();
  return mode == "home" && controls_enabled;
}

void ManorStage::_gui_input(InputEvent& e) {
  if (e.type != InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_LEFT) return;
  // Every left-button event is accepted, even when the stage then makes no use of it.
  accept_event();
  const ui::vec2 at{e.position.x, e.position.y};
  if (e.pressed) {
    press_at(at);
  } else {
    release_at(at, e.canceled);
  }
}

void ManorStage::press_at(ui::vec2 point) {
  if (!_mouse_is_mine()) return;
  walk_press = point;
}

void ManorStage::release_at(ui::vec2 point, bool cancelled) {
  if (!walk_press) return;
  const ui::vec2 from = *walk_press;
  // The stored press is cleared before the tests, so a cancelled release leaves nothing behind for
  // the next one to pair with.
  walk_press.reset();
  if (cancelled || !_mouse_is_mine()) return;
  const float dx = point.x - from.x, dy = point.y - from.y;
  // Squared lengths spare a root: a drag of (3, 4) gives 25 and counts as a click only if
  // CLICK_SLOP is at least 5.
  if (dx * dx + dy * dy > CLICK_SLOP * CLICK_SLOP) return;
  _click(point);
}

void ManorStage::_click(ui::vec2 point) {
  // From the panel's pixels to the render view's.
  ui::vec2 px = point;
  if (scene) {
    // With a panel of 1200 x 600 and a view of 600 x 300, the point (400, 100) becomes (200, 50).
    // A panel without size leaves the point unscaled.
    const ui::vec2 panel = viewport_panel->size(), view = scene->picture_size();
    if (panel.x > 0.0f && panel.y > 0.0f)
      px = {point.x * view.x / panel.x, point.y * view.y / panel.y};
  }
  ++clicks;
  if (mode == "court") {
    prologue.tap_floor(*this, {px.x, px.y});
    return;
  }
  if (!scene) return;
  const ui::vec2 view = scene->picture_size();
  const engine::Ray ray = engine::screen_ray(lens, {px.x, px.y}, view.x, view.y);
  // Onto the floor plane.
  const float floor = BEDSIDE.y;
  if (std::abs(ray.direction.y) < 1e-6f) return;
  // For an origin 4 above the floor and a direction with y = -0.5, t is 8. A level ray was turned
  // away above, as it would divide by almost zero.
  const float t = (floor - ray.origin.y) / ray.direction.y;
  // Written as a negation so that a NaN is refused along with floors behind the camera.
  if (!(t > 0.0f)) return;
  const engine::Vec3 hit = ray.origin + ray.direction * t;
  // A trip under way is cancelled before the new walk is ordered.
  if (cancel_trip) cancel_trip();
  walk_to({hit.x, hit.z});
}

}  // namespace vellmar
