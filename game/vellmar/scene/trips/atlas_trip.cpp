// Map trips: the player walks, without further input, to a place picked on the regional map or
// to a mine post, from whichever place they are in: to the exit toward the destination, through
// the normal travel between places, and in the destination's region to the chosen point. Any
// steering input ends the trip; a book page only pauses it.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double FLOOR_RETREAT_REACH = 1.5;
constexpr double THRESHOLD_REACH = 0.16;
constexpr double ROOM_EXIT_REACH = 0.55;
constexpr double COAST_EXIT_BEYOND = 0.4;
constexpr double TOWN_TRAIL_X = -4.0;
constexpr double COAST_ENTRANCE_BEYOND = 0.12;
constexpr double WALK_RADIUS = 0.06;

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool is_mine(const Village& v, int site) {
  const std::vector<int> mines = v.sites("mine");
  return std::find(mines.begin(), mines.end(), site) != mines.end();
}

MapPoint trip_point(const engine::Value& trip) {
  const engine::Value* p = engine::find(trip, "point");
  if (!p || !p->is_array() || p->size() < 2) return {};
  return {(*p)[0].get<double>(), (*p)[1].get<double>()};
}

}  // namespace

std::string VillageScene::atlas_region() const {
  if (expedition_book_open()) return "mine" + std::to_string(expedition->depth);
  if (coastal_watch) return "coast";
  if (visiting_town()) return town->room ? "room" : "city";
  if (sim_ && (engine::get_bool(sim_->player, "inside_manor") || player_inside_manor()))
    return "manor";
  return "village";
}

void VillageScene::start_atlas_trip(const std::string& region, MapPoint point, bool landmark) {
  cancel_atlas_trip();
  if (atlas_overlay) close_atlas_overlay();
  if (!tab.empty()) close_page();
  atlas_trip = engine::Value::object();
  atlas_trip["region"] = region;
  atlas_trip["point"] = engine::Value::array({point.x, point.y});
  atlas_trip["landmark"] = landmark;
  atlas_leg.clear();
}

void VillageScene::visit_mine_post(int site, std::int64_t resident) {
  if (!sim_ || !is_mine(*sim_, site)) return;
  close_village_book();
  cancel_atlas_trip();
  if (!visiting_town() && atlas_region() == "village" && pioneer.in_reach("site", site)) {
    selected_person = resident;
    open_village_book("详情", site);
    return;
  }
  start_atlas_trip("village", Land::lot_point(site), true);
  atlas_trip["mine_post"] = site;
  atlas_trip["resident"] = resident;
}

void VillageScene::cancel_atlas_trip() {
  if (atlas_trip.empty()) return;
  atlas_trip = engine::Value::object();
  atlas_leg.clear();
  village_click.cancel();
  if (town) town->click_walk.clear();
  if (manor_stage) manor_stage->click_walk.clear();
  if (expedition_book_open()) expedition->click_walk.clear();
  if (coastal_watch && coastal_watch->road) coastal_watch->road->click_walk.clear();
}

void VillageScene::tick_atlas_trip(double /*dt: the walkers step in their own frames*/) {
  // 1. Nothing to walk, or the full-screen map is up.
  if (atlas_trip.empty() || atlas_overlay || !sim_) return;
  // 2. The player steers, or has passed out.
  const engine::ui::vec2 m = movement ? movement() : engine::ui::vec2{0.0f};
  if (m.x != 0.0f || m.y != 0.0f || engine::get_bool(sim_->player, "passed_out")) {
    cancel_atlas_trip();
    return;
  }
  // 3. A book page pauses the walk. Under a page the village's click walker is stopped (it
  // stops under any world modal), so the leg is walked afresh once the page closes.
  if (!tab.empty()) {
    atlas_leg.clear();
    return;
  }
  // 4. Where the player is, and where the trip goes.
  const std::string region = atlas_region();
  const std::string dest = engine::get_text(atlas_trip, "region");
  const MapPoint p = trip_point(atlas_trip);
  const bool landmark = engine::get_bool(atlas_trip, "landmark");
  // 5. A mine post reached opens the mine's details with its miner chosen.
  if (region == "village" && engine::has(atlas_trip, "mine_post")) {
    const int site = int(engine::get_int(atlas_trip, "mine_post"));
    if (!is_mine(*sim_, site)) {
      cancel_atlas_trip();  // demolished on the way: the trip ends without a word
      return;
    }
    if (pioneer.in_reach("site", site) && !has_world_modal()) {
      selected_person = engine::get_int(atlas_trip, "resident", -1);
      cancel_atlas_trip();
      open_village_book("详情", site);
      return;
    }
  }
  // 6. A new leg starts in each region.
  const bool first = atlas_leg != region;
  atlas_leg = region;
  const auto wait = [&] {
    if (first) atlas_leg.clear();
  };
  // 7. The walk of the region.
  bool ok = true, walking = false;
  if (region.rfind("mine", 0) == 0) {
    // The way back runs under the travel fan: the trip goes on where it arrives.
    if (travel_fan && travel_fan->visible()) return wait();
    if (expedition->depth <= 0 || expedition->ended) {
      cancel_atlas_trip();
      return;
    }
    if (expedition->dialogue_visible() || (fishing_panel && fishing_panel->visible())) return wait();
    // The screen's own step walks the hero along the planned path.
    if (distance(expedition->pos, expedition->retreat) <= FLOOR_RETREAT_REACH) {
      expedition->go_back();
      return;
    }
    if (first) {
      // The way down stands in the way itself: the walk ends at the nearest open ground around
      // it within reach.
      const MapPoint down = expedition->retreat;
      MapPoint goal = down;
      bool found = expedition->nav_clear(down);
      for (const double r : {0.4, 0.7, 1.0, 1.3}) {
        for (int i = 0; i < 16 && !found; ++i) {
          const double a = 2.0 * 3.14159265358979323846 * i / 16.0;
          goal = {down.x + r * std::sin(a), down.y + r * std::cos(a)};
          found = expedition->nav_clear(goal);
        }
        if (found) break;
      }
      ok = expedition->walk_to(found ? goal : down);
    }
    walking = expedition->click_walk.active();
  } else if (region == "manor") {
    if (!manor_stage || manor_stage->mode != "home") return wait();
    // The hero walks to just inside the door, and the trip leaves the manor there.
    const engine::Vec2 hero = manor_stage->hero_point();
    const engine::Vec3 door = ManorStage::THRESHOLD;
    if (distance({hero.x, hero.y}, {door.x, door.z}) <= THRESHOLD_REACH) {
      manor_stage->exit_requested.emit();
      return;
    }
    if (first) ok = manor_stage->walk_to({door.x, door.z});
    walking = manor_stage->click_walk.active();
  } else if (region == "room" || region == "city") {
    // A town still arriving has no streets to walk yet.
    if (town->controls_blocked() || town->arriving()) return wait();
    if (region == "room") {
      if (distance(town->position_2d, TownRoom::EXIT) <= ROOM_EXIT_REACH) {
        if (travel_fan) {
          travel_fan->travel("market", [this] { town->leave_room(); });
        } else {
          town->leave_room();
        }
        return;
      }
      if (first) ok = town->walk_to(TownRoom::EXIT);
    } else if (first) {
      // The road home is walked to its last column, where the town asks for home itself.
      ok = town->walk_to(dest == "city" ? p : TownStage::RETURN, dest == "city" ? landmark : true);
    }
    walking = town->click_walk.active();
  } else if (region == "coast") {
    if (!coastal_watch->road) {
      cancel_atlas_trip();
      return;
    }
    const MapPoint exit{Land::COAST_ROAD_EXIT.x, Land::COAST_ROAD_EXIT.y - COAST_EXIT_BEYOND};
    if (first) ok = coastal_watch->road->walk_to(dest == "coast" ? p : exit);
    walking = coastal_watch->road->click_walk.active();
  } else {
    if (!can_continue_work_hold()) return wait();
    MapPoint target = p;
    if (dest == "city") {
      target = {TOWN_TRAIL_X, town_trail_row()};
    } else if (dest == "coast") {
      target = {Land::COAST_ENTRANCE.x, Land::COAST_ENTRANCE.y + COAST_ENTRANCE_BEYOND};
    } else if (!pioneer._fits(p)) {
      const int tile = Land::index(Cell{int(std::lround(p.x)), int(std::lround(p.y))});
      const bool on_spot = tile >= 0 && !FieldNodes::kind_at(tile).empty();
      if (landmark || on_spot) target = pioneer._nearest_exit(p);
    }
    if (first) {
      village_click.begin(
          VillageClick::target("walk", -1, target, engine::tr("CLICK_WALK"), WALK_RADIUS));
      ok = village_click.has_pending();
    }
    walking = village_click.has_pending();
  }
  // 8. A walk that could not start, or stopped short of the destination's region, fails; one
  // that stops in the destination's region has arrived.
  if (!ok || !walking) {
    if ((!ok || region != dest) && toolbar) toolbar->show_tip(engine::tr("CLICK_UNREACHABLE"));
    cancel_atlas_trip();
    return;
  }
}

void VillageScene::open_scene_atlas(engine::ui::Control* host, const std::string& region,
                                    int depth) {
  if (atlas_overlay) return;
  auto made = std::make_unique<SettlementMap>();
  made->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  made->set_z_index(99);
  SettlementMap* map = add_child(std::move(made));
  atlas_overlay = map;
  map->mount(map_host.get(), region, depth);
  // The host screen stands still under the map until it leaves.
  if (host) {
    const engine::ProcessMode before = host->process_mode();
    host->set_process_mode(engine::ProcessMode::DISABLED);
    atlas_host = host;
    atlas_host_mode = before;
    atlas_host_alive = host->tracker().token();
  }
  auto close = std::make_unique<engine::ui::Button>("AtlasClose");
  close->set_text("收图");
  close->set_anchors_preset(engine::ui::LayoutPreset::TOP_RIGHT);
  close->set_offset(engine::ui::SIDE_LEFT, -96);
  close->set_offset(engine::ui::SIDE_TOP, 16);
  close->set_offset(engine::ui::SIDE_RIGHT, -16);
  close->set_offset(engine::ui::SIDE_BOTTOM, 56);
  engine::ui::Button* button = map->add_child(std::move(close));
  button->pressed.connect(tracker(), [this] { close_atlas_overlay(); });
  sync_world_pause();
}

void VillageScene::close_atlas_overlay() {
  if (atlas_overlay) {
    atlas_overlay->hide();
    atlas_overlay->queue_free();
    atlas_overlay = nullptr;
    if (atlas_host && !atlas_host_alive.expired()) atlas_host->set_process_mode(atlas_host_mode);
    atlas_host = nullptr;
  }
  sync_world_pause();
}

}  // namespace vellmar
