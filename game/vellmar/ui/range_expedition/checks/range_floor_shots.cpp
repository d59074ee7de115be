// Pictures of entered mountain floors in the real renderer: floors 1, 5 (the cart driver), 14
// (its boss), 41 (raiders, and one close by cutting while he walks), 21 (a crate just broken)
// and 65, each populated, with the hero, the portal rings and the finds, the gate and chest
// buttons side by side, and the field tools (dug cells with a find, the hoe's and the pick's
// target marker), the cart driver's dialogue and the status card (a raider camp's floor with the
// bow drawn; the camp, station and summit pictograms), one PNG each into the folder given.
//
//   range_floor_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <algorithm>
#include <memory>
#include <string>

#include <cmath>

#include "engine/anim/blend_graph.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "game/presentation/controls.hpp"
#include "engine/core/format.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::MapPoint;

// Half a second of the rings' pulse, the finds' settling and the raiders' idling. Nothing steps
// the floor between the set-up and the picture, so the set-up runs it.
void settle(vellmar::RangeExpedition& x) { x.tick_floor(0.4); }

// A new screen as the village book, opened at the station below `floor` and climbed to it, settled.
vellmar::RangeExpedition& climb(vellmar::VillageScene& s, int floor) {
  if (s.expedition) s.close_village_book();
  vellmar::Village& v = s.sim();
  v.weather_seed = 20270103;
  v.player["range_survey"] = {{"day", v.day}, {"deepest", floor}, {"layout_seed", 20270103}};
  auto* screen = s.add_child(std::make_unique<vellmar::RangeExpedition>());
  s.village_book = screen;
  s.expedition = screen;
  const int station = floor < 5 ? 1 : floor / 5 * 5;
  screen->open(s, "井下", station);
  for (int d = station; d < floor; ++d) {
    const engine::Value info = vellmar::Mining::route_info(v, d);
    if (!info["choices"].empty())
      vellmar::Mining::choose_route(v, d, info["choices"][0].get<std::string>());
    screen->enter_range(d + 1);
  }
  settle(*screen);
  return *screen;
}

// The hero moved to a floor point, the figure with it.
void stand(vellmar::RangeExpedition& x, MapPoint at) {
  x.pos = at;
  x.hero_figure->position = x.floor_point(at, 0.0);
  x.hero_figure->process(0.0f);
}

// The camera over a floor point, as the entry places it over the hero.
void look_at(vellmar::RangeExpedition& x, MapPoint at) {
  const engine::Vec3 aim = x.floor_point(at, 0.0);
  x.camera.target = aim;
  x.camera.position = aim + engine::Vec3{18.0f, 18.0f, 18.0f};
}

// Halfway between the hero and the nearest find, so both are in the picture.
void frame_hero_and_find(vellmar::RangeExpedition& x) {
  MapPoint at = x.pos;
  double best = 1e9;
  for (const auto& f : x.finds) {
    const double d = std::hypot(f.p.x - x.pos.x, f.p.y - x.pos.y);
    if (d < best && d < 5.0) {
      best = d;
      at = {0.5 * (f.p.x + x.pos.x), 0.5 * (f.p.y + x.pos.y)};
    }
  }
  look_at(x, at);
}

// The raider walks, turned to the camera, and is caught a third of the way into his cut.
void strike_walking(vellmar::RangeExpedition& x, engine::NodeId raider) {
  const auto it = x.raiders.find(raider);
  if (it == x.raiders.end() || !it->second.mixer) return;
  it->second.figure->yaw = 0.8f;
  it->second.mixer->set_blend("gait", 1.0f);
  x.animate_raiders(0.3);
  it->second.mixer->fire("strike");
  x.animate_raiders(0.1);
}

// The item in the last hotbar slot, in the hero's hand.
void hold(vellmar::RangeExpedition& x, const std::string& item) {
  engine::Value& bar = x.sim->player["hotbar"];
  if (vellmar::ItemPieceRecord* p = vellmar::Grid::at_cell(bar, {11, 0}))
    vellmar::Grid::remove(bar, int((*p)["id"]));
  x.sim->player["hotbar_slot"] = 11;
  vellmar::Grid::put_at(bar, item, engine::Value::object(), 1, {11, 0}, 9001);
  x.select_hand();
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "range_floor_shots") {
    mount_outdoor_village();
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    shots_.push_back({"floor_1", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        frame_hero_and_find(x);
                      }});
    shots_.push_back({"floor_5_driver", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 5);
                        look_at(x, {0.5 * (x.pos.x + x.driver_pos.x),
                                    0.5 * (x.pos.y + x.driver_pos.y)});
                      }});
    shots_.push_back({"floor_14_boss", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 14);
                        if (!x.tracks.empty()) look_at(x, x.tracks.back().p);
                      }});
    shots_.push_back({"floor_41_raiders", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 41);
                        for (const auto& e : x.tracks)
                          if (e.kind >= 4) {
                            look_at(x, e.p);
                            break;
                          }
                      }});
    shots_.push_back({"floor_41_raider_strike", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 41);
                        for (const auto& e : x.tracks)
                          if (e.kind == 4 || e.kind == 5) {
                            look_at(x, e.p);
                            x.camera.ortho_height = 1.6f;
                            strike_walking(x, e.node);
                            break;
                          }
                      }});
    {
      // A crate just broken, its chips in the air. Broken once the screen has its size (the
      // chips are thrown only where they are seen); nothing steps the floor's world after that.
      auto broken = std::make_shared<bool>(false);
      vellmar::checks::SceneShot shot{"floor_21_crate_broken", [broken](vellmar::VillageScene& s) {
        *broken = false;
        vellmar::RangeExpedition& x = climb(s, 21);
        for (const auto& c : x.containers)
          if (c.kind == "trail_crate") {
            look_at(x, c.p);
            x.camera.ortho_height = 1.1f;
            break;
          }
      }};
      shot.ready = [broken](vellmar::VillageScene& s) {
        vellmar::RangeExpedition* x = s.expedition;
        if (*broken || !x || x->viewport3->size().x <= 0.0f) return *broken;
        const auto crate = std::find_if(x->containers.begin(), x->containers.end(),
                                        [](const auto& c) { return c.kind == "trail_crate"; });
        // A sixth of a second of flight, frame by frame.
        if (crate != x->containers.end() && x->break_container(crate->id, {1.0, 0.3}))
          for (int frame = 0; frame < 10; ++frame) x->viewport3->world.update(1.0f / 60.0f);
        return *broken = true;
      };
      shots_.push_back(std::move(shot));
    }
    shots_.push_back({"floor_65", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 65);
                        frame_hero_and_find(x);
                      }});
    shots_.push_back({"floor_1_digs", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        hold(x, "hoe");
                        // A row of dug cells to the hero's right, one with its find.
                        std::string found;
                        const vellmar::MapPoint at = x.pos;
                        for (int i = 1; i <= 3; ++i) {
                          const std::pair<int, int> cell{int(std::lround(at.x)) + i,
                                                         int(std::lround(at.y)) - 1};
                          if (!x._can_dig_cell(cell)) continue;
                          x.pending_tool_action = "hoe";
                          x.pending_tool_cell = cell;
                          x.pending_tool_point = {double(cell.first), double(cell.second)};
                          x.contact_lode();
                          if (found.empty()) found = x._roll_dig_loot(cell);
                        }
                        for (auto& f : x.finds) f.settle = 0.0;
                        x.tick_finds(0.0);
                        x.face = {0.0, -1.0};
                        x._update_tool_marker();
                        look_at(x, {at.x + 1.0, at.y - 0.8});
                        x.camera.ortho_height = 3.4f;
                        if (found.empty()) found = "rock";
                        x.show_note(engine::format(engine::tr("RANGE_DIG_FOUND"),
                                                   {vellmar::Catalog::NAMES().at(found)}));
                      }});
    shots_.push_back({"floor_1_pick_marker", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        hold(x, "iron_pick");
                        if (!x.rocks.empty()) {
                          const vellmar::MapPoint lode = x.rocks.front().p;
                          x.pos = {lode.x, lode.y + 1.2};
                          x.face = {0.0, -1.0};
                          x.hero_figure->position = x.floor_point(x.pos, 0.0);
                          x.hero_figure->yaw = 3.14159f;
                          x.hero_figure->process(0.0f);
                          x._update_tool_marker();
                          look_at(x, {lode.x, lode.y + 0.6});
                        }
                        x.camera.ortho_height = 3.4f;
                        x.show_note(engine::format(engine::tr("TOOL_STRIKES_LEFT"), {2}));
                      }});
    shots_.push_back({"gate_and_chest", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 2);
                        stand(x, x.gate);
                        look_at(x, x.gate);
                        // Every enemy falls: the floor is won and the chest comes.
                        while (!x.tracks.empty()) x._defeat(x.tracks.front());
                        x.refresh_hud();
                        x.gate_action->layout();
                      }});
    shots_.push_back({"gate_fork", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        stand(x, x.gate);
                        look_at(x, x.gate);
                        x.refresh_hud();
                      }});
    // The cart driver's three choices on the first station.
    shots_.push_back({"driver_dialogue", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 5);
                        stand(x, {x.driver_pos.x - 1.0, x.driver_pos.y + 0.4});
                        look_at(x, x.driver_pos);
                        x.pass_gate();
                        x.refresh_hud();
                      }});
    // The status card with every row: a raider camp's floor, its enemies, the bow half drawn.
    shots_.push_back({"status_card", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 46);
                        hold(x, "bow");
                        vellmar::player_add_item(s.sim(), "reed_arrow");
                        x.draw_time = 0.5;
                        x.refresh_hud();
                      }});
    // A station's card: the pictograms of a camp and of the summit.
    for (const int floor : {110, 115, 120}) {
      shots_.push_back({"status_card_" + std::to_string(floor), [floor](vellmar::VillageScene& s) {
                          vellmar::RangeExpedition& x = climb(s, floor);
                          x.refresh_hud();
                        }});
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "range_floor_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
