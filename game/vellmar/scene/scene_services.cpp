// The stand-ins of the other subsystems' services to the village scene.
#include "game/vellmar/scene/scene_services.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/player/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

bool is_cancel_command(const engine::InputEvent& event) {
  return event.type == engine::InputType::KEY && event.pressed &&
         engine::Input::current().map().event_is_action(event, "ui_cancel");
}

// --- VillageClick: click-walk (subsystem 7)
// -------------------------------------------------------

void VillageClick::mount(engine::ui::Control& map_frame) {
  auto m = std::make_unique<engine::ui::Control>("ClickWalkMarker");
  m->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  m->set_z_index(7);
  m->hide();
  marker = map_frame.add_child(std::move(m));
  auto t = std::make_unique<engine::ui::Label>("ClickWalkTip");
  t->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  t->set_z_index(8);
  t->hide();
  tip = VillageScene::decorate(map_frame.add_child(std::move(t)), 15.0f);
}

bool VillageClick::walk_to(int cell) {
  cancel();
  if (route_to(cell)) return true;
  if (toolbar) toolbar->show_tip(engine::tr("CLICK_UNREACHABLE"));
  return false;
}

bool VillageClick::route_to(int cell) {
  if (!sim || cell < 0) return false;
  const Cell from{int(std::lround(engine::get_real(sim->player, "x"))),
                  int(std::lround(engine::get_real(sim->player, "y")))};
  const int start = Land::index(from);
  const std::vector<Cell>& route =
      start >= 0 ? cached_route(*sim, start, cell, false) : std::vector<Cell>{};
  if (route.empty()) return false;
  route_ = route;
  next_ = 0;
  return true;
}

engine::Value VillageClick::pending() const {
  if (!job_.empty()) return job_;
  if (route_.empty()) return engine::Value::object();
  return {{"kind", "walk"}, {"cell", Land::index(route_.back())}};
}

void VillageClick::press(engine::ui::vec2 at) {
  pressed_at = at;
  pressed_cell = cell_at ? cell_at(at) : -1;
  preview_tile = pressed_cell;
  preview_valid = pressed_cell >= 0;
  ++presses;
  if (!tip) return;
  if (pressed_cell < 0) return tip->hide();  // nothing to do there
  tip->set_position(at + engine::ui::vec2{12.0f, -28.0f});
  show_tip(engine::tr("CLICK_WALK"));
}

void VillageClick::show_tip(const std::string& text) {
  if (!tip) return;
  tip->set_text(text);
  tip->show();
}

void VillageClick::input(const engine::InputEvent& e, engine::ui::vec2 at) {
  constexpr float SLOP = 10.0f;
  const bool far = tracks_press() && glm::length(at - pressed_at) > SLOP;
  if (e.type == engine::InputType::MOUSE_MOTION) {
    if (far) {
      pressed_at = engine::ui::vec2{std::numeric_limits<float>::infinity()};
      if (tip) tip->hide();
    }
    return;
  }
  if (e.type != engine::InputType::MOUSE_BUTTON || e.button != engine::MOUSE_BUTTON_LEFT) return;
  if (e.pressed) {
    press(at);
    return;
  }
  const int cell = pressed_cell;
  const bool taken = tracks_press() && !far && !e.canceled;
  pressed_at = engine::ui::vec2{std::numeric_limits<float>::infinity()};
  pressed_cell = -1;
  if (tip) tip->hide();
  if (taken && cell >= 0) walk_to(cell);
}

void VillageClick::cancel() {
  pressed_at = engine::ui::vec2{std::numeric_limits<float>::infinity()};
  pressed_cell = -1;
  stop_job();
  if (tip) tip->hide();
}

void VillageClick::stop_job() {
  route_.clear();
  next_ = 0;
  finish_.reset();
  job_ = engine::Value::object();
  if (marker) marker->hide();
}

double VillageClick::walk_route(double budget) {
  while (budget > 0 && next_ < route_.size()) {
    const MapPoint at{engine::get_real(sim->player, "x"), engine::get_real(sim->player, "y")};
    const MapPoint goal{double(route_[next_].x), double(route_[next_].y)};
    const double d = std::hypot(goal.x - at.x, goal.y - at.y);
    if (d <= budget) {
      sim->player["x"] = goal.x;
      sim->player["y"] = goal.y;
      budget -= d;
      ++next_;
      continue;
    }
    sim->player["x"] = at.x + (goal.x - at.x) * budget / d;
    sim->player["y"] = at.y + (goal.y - at.y) * budget / d;
    sim->player["facing"] = std::atan2(goal.x - at.x, goal.y - at.y);
    budget = 0;
  }
  return budget;
}

// --- StreetPet (subsystem 14)
// ---------------------------------------------------------------------

StreetPet::StreetPet() : Control("StreetPet") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

void StreetPet::setup(bool cat, MapPoint anchor, std::function<bool(MapPoint)> walkable_test,
                      std::function<double(MapPoint)> height, int slot, std::int64_t day) {
  is_cat = cat;
  home = position = target = anchor;
  walkable = std::move(walkable_test);
  ground_height = std::move(height);
  coat_slot = slot;
  coat_day = day;
  set_name(cat ? "StreetCat" : "StreetDog");
  rng_.seed(cat ? 11u : 23u);
}

void StreetPet::roam(double dt) {
  if (walking_) {
    const double d = std::hypot(target.x - position.x, target.y - position.y);
    const double step = 0.6 * dt;
    if (d <= step) {
      position = target;
      walking_ = false;
      rest_ = std::uniform_real_distribution<double>(2.0, 6.0)(rng_);
    } else {
      position = {position.x + (target.x - position.x) * step / d,
                  position.y + (target.y - position.y) * step / d};
    }
    return;
  }
  rest_ -= dt;
  if (rest_ > 0) return;
  std::uniform_real_distribution<double> radius(0.4, 2.6), angle(0.0, 6.283185307179586);
  for (int i = 0; i < 8; ++i) {
    const double r = radius(rng_), a = angle(rng_);
    const MapPoint p{home.x + r * std::cos(a), home.y + r * std::sin(a)};
    if (!walkable || walkable(p)) {
      target = p;
      walking_ = true;
      return;
    }
  }
  rest_ = 1.0;
}

void StreetPet::_draw(engine::ui::Canvas& c) {
  if (!view) return;
  const double h = ground_height ? ground_height(position) : 0.0;
  const auto at = view->project({position.x, std::max(0.0, h), position.y});
  if (!at) return;
  const Color coat = is_cat ? Color::rgb8(0xC98B4A) : Color::rgb8(0x7A6244);
  c.rect({{at->x - 6, at->y - 6}, {12, 6}}, engine::RectStyle{coat, 3.0f});
}

// --- Hidden screens
// -------------------------------------------------------------------------------

StandInScreen::StandInScreen(std::string name) : Control(std::move(name)) {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  hide();
}

// --- Story director and system stories (subsystem 12)
// ---------------------------------------------

void VillageStoryDirector::start_turnback(const std::string& exit_kind,
                                          const engine::Value& record) {
  if (active || !record.is_object() || record.empty() || !sim) return;
  active = true;
  turnback = exit_kind;
  left_ = TURNBACK_SECONDS;
  ++turnbacks;
  // The guide walks the player back into the village, a cell inside the exit.
  if (exit_kind == "coast") {
    sim->player["y"] = 45.8;
  } else {
    sim->player["x"] = -1.6;
  }
}

}  // namespace vellmar
