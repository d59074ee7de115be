// Screenshots of click-to-act in the real renderer: the hover tip over a tree, the footprint
// marker at the end of a walk, and the rings over the water a cast is walked to; one PNG each
// into the folder given.
//
//   click_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::Land;
using vellmar::MapPoint;
using vellmar::Village;
using vellmar::VillageClick;
using vellmar::VillageScene;
using vellmar::checks::SceneShot;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

void hold(Village& v, int slot, const std::string& item) {
  json& bar = v.player["hotbar"];
  if (vellmar::ItemPieceRecord* p = vellmar::Grid::at_cell(bar, {slot, 0}))
    vellmar::Grid::remove(bar, int((*p)["id"]));
  vellmar::Grid::put_at(bar, item, json::object(), 1, {slot, 0}, 9100 + slot);
  v.player["hotbar_slot"] = slot;
  ++v.inventory_revision;
}

// A tree with open grass four cells east of it, where the player stands.
std::optional<std::pair<int, MapPoint>> tree_and_stand(VillageScene& s) {
  Village& v = s.sim();
  for (int y = 12; y < 40; ++y)
    for (int x = 4; x < 24; ++x) {
      const int c = Land::index({x, y});
      if (vellmar::FieldNodes::kind_at(c) != "tree" || s.pioneer.resource_tool(c) != "axe")
        continue;
      const MapPoint stand = s.pioneer._free_near({x + 3.0, y + 1.0});
      if (std::hypot(stand.x - x, stand.y - y) > 4.5) continue;
      (void)v;
      return std::make_pair(c, stand);
    }
  return std::nullopt;
}

// A river cell under the waterline and dry ground about five cells from it.
std::optional<std::pair<MapPoint, MapPoint>> water_and_bank(VillageScene& s) {
  Village& v = s.sim();
  for (int y = 14; y < 40; ++y)
    for (int x = 0; x < Land::W; ++x) {
      const int c = Land::index({x, y});
      if (v.land.ground[c] != Land::WATER) continue;
      if (v.land.bank_height({double(x), double(y)}, true) >= vellmar::IsometricView::WATERLINE)
        continue;
      for (const int dx : {5, -5}) {
        const MapPoint bank = s.pioneer._free_near({x + double(dx), double(y)});
        if (std::abs(bank.x - x) >= 3.5)
          return std::make_pair(MapPoint{double(x), double(y)}, bank);
      }
    }
  return std::nullopt;
}

// The pointer moved over a point of the land, as the map frame passes it on.
void hover(VillageScene& s, MapPoint p, double height) {
  const auto at = s.view3d->project({p.x, s.view3d->actor_height(p) + height, p.y});
  if (!at) return;
  s.village_click.input(engine::InputEvent::mouse_motion(*at, {0.0f, 0.0f}), *at);
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "click_shots") {
    late_frames = 40;
    settle_frames = 12;
    if (!game::load_village_rules()) fail("cannot load the village rules");
    auto made = std::make_unique<VillageScene>();
    Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["inside_manor"] = false;
    v.clock = 0.4;
    mount(std::move(made));
    // The tip over a tree, with the axe on the belt but another piece in hand.
    shots_.push_back({"hover_tip",
                      [](VillageScene& s) {
                        const auto found = tree_and_stand(s);
                        if (!found) return;
                        hold(s.sim(), 2, "iron_axe");
                        hold(s.sim(), 0, "seed_wheat");
                        vellmar::checks::stand_and_look(s, found->second, found->second);
                      },
                      [](VillageScene& s) { s.village_click.cancel(); },
                      [](VillageScene& s) {
                        const auto found = tree_and_stand(s);
                        if (found) hover(s, vellmar::FieldNodes::deposit_point(found->first), 0.3);
                      },
                      8});
    // A walk on open ground, the footprints at its end.
    shots_.push_back({"walk_marker",
                      [](VillageScene& s) {
                        const auto found = tree_and_stand(s);
                        if (!found) return;
                        const MapPoint from = found->second;
                        const MapPoint to = s.pioneer._free_near({from.x + 1.0, from.y + 5.0});
                        vellmar::checks::stand_and_look(
                            s, from, {(from.x + to.x) / 2, (from.y + to.y) / 2 + 1.0});
                        s.village_click.begin(
                            VillageClick::target("walk", -1, to, engine::tr("CLICK_WALK"), 0.12));
                      },
                      [](VillageScene& s) { s.village_click.cancel(); }, nullptr, 10});
    // A cast walked to: pale rings over the water.
    shots_.push_back(
        {"fishing_rings",
         [](VillageScene& s) {
           const auto found = water_and_bank(s);
           if (!found) return;
           hold(s.sim(), 3, "fishing_rod");
           const auto [water, bank] = *found;
           vellmar::checks::stand_and_look(s, bank, {(water.x * 2 + bank.x) / 3, water.y + 1.0});
           s.village_click.begin(VillageClick::target("fish", -1, water, engine::tr("CLICK_FISH"),
                                                      vellmar::Fishing::REACH() - 0.05));
         },
         [](VillageScene& s) { s.village_click.cancel(); }, nullptr, 10});
  }

 protected:
  void before_picture(const SceneShot& shot) override {
    const VillageClick& c = scene_->village_click;
    std::fprintf(stderr, "click_shots: %s: tip %s \"%s\", marker %s%s, job %s\n", shot.name.c_str(),
                 c.tip_shown() ? "shown" : "hidden", c.tip ? c.tip->text().c_str() : "",
                 c.marker && c.marker->visible() ? "shown" : "hidden",
                 c.marker && c.marker->fishing ? " (rings)" : "",
                 engine::get_text(c.pending, "kind").c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "click_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
