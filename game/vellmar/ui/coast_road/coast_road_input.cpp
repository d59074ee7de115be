// The coast road's pointer input (taps walk or cast, the wheel turns the hotbar, a right press
// opens the gate panel) and fishing from the bank into the sea.
#include <cmath>
#include <string>

#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Where the camera's ray through a field pixel meets the ground, none when it misses.
std::optional<MapPoint> ground_hit(const CoastalWatch& watch, engine::ui::vec2 at) {
  const engine::ui::vec2 size = watch.size();
  // The ray is built from the field's width and height, so a field without a size can give no hit.
  if (size.x <= 0.0f || size.y <= 0.0f) return std::nullopt;
  const engine::Ray ray = engine::screen_ray(watch.camera, {at.x, at.y}, size.x, size.y);
  // A ray almost level with the ground would make the division below blow up.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  // The ground is taken as the plane y = 0. From a height of 10 with a direction y of -0.5, t is
  // 20; a negative t would lie behind the camera.
  const float t = -ray.origin.y / ray.direction.y;
  if (t < 0.0f) return std::nullopt;
  const engine::Vec3 p = ray.at(t);
  return MapPoint{p.x, p.z};
}

std::string selected_item(const Village& sim) { return engine::get_text(hotbar_item(sim), "item"); }

}  // namespace

// The shoreline is a wave along x, and p.y is world z. At x = 0 it lies at 10.2 + 0.22 = 10.42, so
// z 10.5 is sea and 10.4 is not; over the whole coast it stays between 9.63 and 10.77.
bool CoastRoad::_is_sea(MapPoint p) const {
  return p.y >=
         10.2 + 0.35 * engine::steady_sin(0.74 * p.x) + 0.22 * engine::steady_cos(1.32 * p.x);
}

void CoastRoad::field_input(const engine::InputEvent& e) {
  VillageScene* g = scene();
  if (!g) return;
  using engine::InputType;
  const bool mouse = e.type == InputType::MOUSE_BUTTON;
  // 1-2: left taps walk (or cast) while walking is allowed.
  const bool walking =
      can_use_gear() || (arrival && landing_time == -1.0 && !returning && !panel_shown());
  // landing_time is -1.0 only by assignment, when no landing is running. A running one counts up
  // from 0 and a failed save sets -2.0, so both keep taps from walking.
  if (walking && mouse && e.button == engine::MOUSE_BUTTON_LEFT) {
    const engine::ui::vec2 at{e.position.x, e.position.y};
    // The press only remembers its place; the release decides whether it was a tap.
    if (e.pressed) {
      walk_press = at;
      return;
    }
    if (!walk_press) return;
    const engine::ui::vec2 from = *walk_press;
    // Cleared before the checks below, so a canceled or dragged press cannot pair with a later
    // release.
    walk_press.reset();
    const float dx = at.x - from.x, dy = at.y - from.y;
    if (e.canceled || std::sqrt(dx * dx + dy * dy) >= TAP_PIXELS) return;
    const std::optional<MapPoint> hit = ground_hit(*watch, at);
    if (!hit) return;
    // The tap ends an atlas trip even if its point then proves unreachable.
    g->cancel_atlas_trip();
    // Walkable ground comes first: with the rod in hand, a tap on the pier still walks, and only a
    // point that cannot be walked becomes a cast.
    if (can_walk(*hit)) {
      walk_to(*hit);
    } else if (!arrival && selected_item(watch->sim()) == "fishing_rod") {
      cast_at(*hit);
    } else if (g->toolbar) {
      g->toolbar->show_tip(engine::tr("CLICK_UNREACHABLE"));
    }
    return;
  }
  // 3
  if (arrival || !g->tab.empty() || (g->fishing_panel && g->fishing_panel->visible()) || !mouse ||
      !e.pressed)
    return;
  // 4
  if (panel_shown()) {
    // A left press that gets this far closes the panel, and the other buttons stop here too, so
    // the wheel does not turn the hotbar behind it.
    if (e.button == engine::MOUSE_BUTTON_LEFT) hide_panel();
    return;
  }
  // 5
  if (!can_use_gear()) return;
  if (e.button == engine::MOUSE_BUTTON_WHEEL_DOWN || e.button == engine::MOUSE_BUTTON_WHEEL_UP) {
    const int slot = int(engine::get_int(watch->sim().player, "hotbar_slot", 0));
    // No wrapping is done here: wheel up from slot 0 passes -1.
    hotbar_select(watch->sim(), slot + (e.button == engine::MOUSE_BUTTON_WHEEL_DOWN ? 1 : -1));
  } else if (e.button == engine::MOUSE_BUTTON_RIGHT && near_gate) {
    rebuild();
  }
}

void CoastRoad::cast_tool(const engine::InputEvent* event) {
  if (!can_use_gear() || selected_item(watch->sim()) != "fishing_rod") return;
  if (game::Controls::facing_aim(event)) {
    const Fishing::CastPoint bank{position.x, 0.0, position.z};
    // Yaw 0 faces +z, out to sea, which gives (0, 1) here.
    const MapPoint forward{std::sin(yaw), std::cos(yaw)};
    const Fishing::CastPoint p =
        Fishing::facing_cast_point(bank, forward, 0.0, [this](Fishing::CastPoint c) {
          return _is_sea({c.x, c.z});
        });
    return cast_at({p.x, p.z});
  }
  const engine::ui::vec2 at = watch->pointer ? watch->pointer() : engine::ui::vec2{0.0f};
  if (const std::optional<MapPoint> hit = ground_hit(*watch, at)) cast_at(*hit);
}

void CoastRoad::cast_at(MapPoint p) {
  VillageScene* g = scene();
  if (!g) return;
  Village& sim = watch->sim();
  const double dx = p.x - position.x, dz = p.y - position.z;
  // Land and water out of reach get the same tip. The distance is measured over the ground from
  // the figure, not from the shoreline.
  if (!_is_sea(p) || std::sqrt(dx * dx + dz * dz) > Fishing::REACH()) {
    if (g->toolbar) g->toolbar->show_tip(engine::tr("ROAD_FISH_NEAR_SHORE"));
    return;
  }
  // The offer is drawn for a whole tile, so x 4.6 and x 5.3 both cast on tile 5.
  const std::int64_t tile = std::llround(p.x);
  const std::vector<std::string> fish =
      Fishing::compatible_fish(sim, {int(tile), int(std::lround(p.y))}, true);
  const engine::Value offer = Fishing::cast_from_bank(sim, tile, fish, true);
  // The rules refuse a cast, such as one by a tired player, through an error text, which is shown
  // as it comes.
  if (offer.contains("error")) {
    if (g->toolbar) g->toolbar->show_tip(engine::get_text(offer, "error"));
    return;
  }
  if (!g->fishing_panel || !traveler) return;
  FishingPanel::Stage stage;
  // The stage borrows the world, actor and camera by pointer, so they must outlive its use by the
  // fishing panel.
  stage.world = &watch->world3d;
  stage.actor = &traveler->actor;
  stage.camera = &watch->camera;
  // Both yaws are set because process_models copies the road's yaw onto the actor, which would
  // undo a turn made on the actor alone.
  stage.face = [this](float y) {
    yaw = y;
    if (traveler) traveler->actor.yaw = y;
  };
  g->fishing_panel->begin(offer, stage, {float(p.x), 0.0f, float(p.y)});
}

}  // namespace vellmar
