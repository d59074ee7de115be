// Pictures of entered mountain floors in the real renderer, each played by the screen's own
// frames with the camera following the hero: floors 1, 5 (the cart driver), 14 (its boss), 41
// (raiders coming, and one in the hero's face caught in his cut), 21 (a crate cut open, its chips
// flying) and 65, each populated, with the hero, the portal rings and the finds, the gate and
// chest buttons side by side, and the field tools (dug cells with a find, the hoe's and the
// pick's target marker), the cart driver's dialogue and the status card (a raider camp's floor
// with the bow drawn; the camp, station and summit pictograms), one PNG each into the folder
// given.
//
//   range_floor_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <algorithm>
#include <memory>
#include <string>

#include <cmath>

#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "engine/core/format.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using vellmar::MapPoint;

// A new screen as the village book, opened at the station below `floor` and climbed to it. The
// screen's own step runs from the next frame on: the camera follows the hero, the enemies act.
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
  return *screen;
}

// The hero moved to a floor point, the figure with it; the camera follows it there.
void stand(vellmar::RangeExpedition& x, MapPoint at) {
  x.pos = at;
  x.click_walk.clear();
  x.hero_figure->position = x.floor_point(at, 0.0);
  x.hero_figure->process(0.0f);
}

// The hero `apart` from a floor point, turned toward it, on open ground in sight of it: the side
// of where it stands now when that will do, else the first of eight around.
void stand_near(vellmar::RangeExpedition& x, MapPoint subject, double apart) {
  double from = std::atan2(x.pos.y - subject.y, x.pos.x - subject.x);
  for (int k = 0; k < 8; ++k) {
    const double a = from + k * 0.7853981633974483;
    const MapPoint at{subject.x + std::cos(a) * apart, subject.y + std::sin(a) * apart};
    if (x.nav_clear(at) && !x.land.occludes(at, subject)) {
      from = a;
      break;
    }
  }
  const MapPoint d{std::cos(from), std::sin(from)};
  stand(x, {subject.x + d.x * apart, subject.y + d.y * apart});
  x.face = {-d.x, -d.y};
  x._facing_angle = std::atan2(x.face.x, x.face.y);
}

// The hero beside the nearest find, so both are in the picture.
void beside_a_find(vellmar::RangeExpedition& x) {
  const vellmar::RangeExpedition::FloorFindRecord* nearest = nullptr;
  double best = 1e9;
  for (const auto& f : x.finds) {
    const double d = std::hypot(f.p.x - x.pos.x, f.p.y - x.pos.y);
    if (d < best && d < 5.0) {
      best = d;
      nearest = &f;
    }
  }
  if (nearest) stand_near(x, nearest->p, 1.2);
}

// The first living enemy of the floor that `pick` takes, or none.
template <class Pick>
const vellmar::RangeExpedition::FloorEnemyRecord* first_enemy(const vellmar::RangeExpedition& x,
                                                              Pick pick) {
  for (const auto& e : x.tracks)
    if (pick(e)) return &e;
  return nullptr;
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
                        beside_a_find(x);
                      }});
    shots_.push_back({"floor_5_driver", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 5);
                        stand_near(x, x.driver_pos, 1.6);
                      }});
    // The infested floor's boss, a few steps off: it has seen the hero and turns on him.
    shots_.push_back({"floor_14_boss", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 14);
                        if (const auto* boss = first_enemy(x, [](const auto& e) { return e.boss; }))
                          stand_near(x, boss->p, 2.4);
                      }});
    // The camp's raiders coming at the hero.
    shots_.push_back({"floor_41_raiders", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 41);
                        if (const auto* r = first_enemy(x, [](const auto& e) { return e.kind >= 4; }))
                          stand_near(x, r->p, 3.0);
                      }});
    {
      // A sword raider in the hero's face, caught in his cut, the trail of it in the air: the
      // picture waits for his attack and is taken a few frames into it, as close as the zoom goes.
      auto cutter = std::make_shared<int>(-1);
      vellmar::checks::SceneShot shot{"floor_41_raider_strike", [cutter](vellmar::VillageScene& s) {
        vellmar::RangeExpedition& x = climb(s, 41);
        x.set_camera_scale(0.65);
        const auto* r = first_enemy(x, [](const auto& e) { return e.kind == 4 || e.kind == 5; });
        *cutter = r ? r->id : -1;
        if (r) stand_near(x, r->p, 0.9);
      }};
      shot.settle = 4;
      shot.ready = [cutter](vellmar::VillageScene& s) {
        const vellmar::RangeExpedition* x = s.expedition;
        if (!x) return true;
        const auto* r = first_enemy(*x, [&](const auto& e) { return e.id == *cutter; });
        return !r || r->state == "active";
      };
      shots_.push_back(std::move(shot));
    }
    {
      // A crate cut open by the hero's sword, its chips in the air. The cut starts once the
      // screen has its size (the chips are thrown only where they are seen).
      auto crate = std::make_shared<int>(-1);
      auto cut = std::make_shared<bool>(false);
      vellmar::checks::SceneShot shot{"floor_21_crate_broken", [crate, cut](vellmar::VillageScene& s) {
        *cut = false;
        *crate = -1;
        vellmar::RangeExpedition& x = climb(s, 21);
        x.set_camera_scale(0.65);
        hold(x, "sword");
        // One out in an alcove, not behind the ruin's walls.
        for (const auto& c : x.containers)
          if (c.kind == "trail_crate" && (*crate < 0 || c.id >= 3)) *crate = c.id;
        for (const auto& c : x.containers)
          if (c.id == *crate) stand_near(x, c.p, 0.75);
      }};
      shot.settle = 4;
      shot.ready = [crate, cut](vellmar::VillageScene& s) {
        vellmar::RangeExpedition* x = s.expedition;
        if (!x) return true;
        const auto standing = std::find_if(x->containers.begin(), x->containers.end(),
                                           [&](const auto& c) { return c.id == *crate; });
        if (!*cut && x->viewport3->size().x > 0.0f && standing != x->containers.end()) {
          const MapPoint to{standing->p.x - x->pos.x, standing->p.y - x->pos.y};
          const double l = std::max(1e-9, std::hypot(to.x, to.y));
          x->use_hand({to.x / l, to.y / l});
          *cut = true;
        }
        // From the blow on, while the chips fly.
        return standing == x->containers.end();
      };
      shots_.push_back(std::move(shot));
    }
    shots_.push_back({"floor_65", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 65);
                        beside_a_find(x);
                      }});
    shots_.push_back({"floor_1_digs", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        x.set_camera_scale(0.65);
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
                        x.face = {0.0, -1.0};
                        if (found.empty()) found = "rock";
                        x.show_note(engine::format(engine::tr("RANGE_DIG_FOUND"),
                                                   {vellmar::Catalog::NAMES().at(found)}));
                      }});
    shots_.push_back({"floor_1_pick_marker", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        x.set_camera_scale(0.65);
                        hold(x, "iron_pick");
                        if (!x.rocks.empty()) {
                          const vellmar::MapPoint lode = x.rocks.front().p;
                          stand(x, {lode.x, lode.y + 1.2});
                          x.face = {0.0, -1.0};
                          x._facing_angle = 3.14159;
                        }
                        x.show_note(engine::format(engine::tr("TOOL_STRIKES_LEFT"), {2}));
                      }});
    shots_.push_back({"gate_and_chest", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 2);
                        stand(x, x.gate);
                        // Every enemy falls: the floor is won and the chest comes.
                        while (!x.tracks.empty()) x._defeat(x.tracks.front());
                      }});
    shots_.push_back({"gate_fork", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 1);
                        stand(x, x.gate);
                      }});
    // The cart driver's three choices on the first station.
    shots_.push_back({"driver_dialogue", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 5);
                        stand(x, {x.driver_pos.x - 1.0, x.driver_pos.y + 0.4});
                        x.pass_gate();
                      }});
    // The status card with every row: a raider camp's floor, its enemies, the bow half drawn.
    shots_.push_back({"status_card", [](vellmar::VillageScene& s) {
                        vellmar::RangeExpedition& x = climb(s, 46);
                        hold(x, "bow");
                        vellmar::player_add_item(s.sim(), "reed_arrow");
                        x.draw_time = 0.5;
                      }});
    // A station's card: the pictograms of a camp and of the summit.
    for (const int floor : {110, 115, 120}) {
      shots_.push_back({"status_card_" + std::to_string(floor), [floor](vellmar::VillageScene& s) {
                          climb(s, floor);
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
