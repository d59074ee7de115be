// The stand-ins of the other subsystems' services to the village scene: the street pets and the
// screens that stay hidden until opened.
#include "game/vellmar/scene/scene_stand_ins.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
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
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

// --- StreetPet (stand-in of the town's) ---------------------------------------------------------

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

// --- Hidden screens (stand-ins of their own subsystems') ----------------------------------------

StandInScreen::StandInScreen(std::string name) : Control(std::move(name)) {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  hide();
}

}  // namespace vellmar
