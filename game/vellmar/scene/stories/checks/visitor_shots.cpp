// Screenshots of the village's visitors in the real renderer: the hunter's morning visit at the
// manor gate (and closer on him), the household visitor waiting with its prompt, and a building
// dropped on the map by touch waiting for the placement bar; one PNG each into the folder given.
//
//   visitor_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <algorithm>
#include <any>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Puts the player at a point with the camera over it.
void stand(vellmar::VillageScene& s, vellmar::MapPoint at, vellmar::MapPoint look = {0, 0}) {
  vellmar::checks::stand_and_look(s, at, {at.x + look.x, at.y + look.y});
}

// Drags a storehouse onto the first plot near the middle of the map that takes one, as the world
// layer's preview (the frame's own check) judges it, trying points in rings round the middle,
// the nearest first; false when none does.
bool drop_storehouse_near_middle(vellmar::VillageScene& s) {
  const engine::ui::vec2 middle = s.map_frame->size() * 0.5f;
  std::vector<engine::ui::vec2> points;
  for (float dy = -120.0f; dy <= 120.0f; dy += 30.0f)
    for (float dx = -300.0f; dx <= 300.0f; dx += 30.0f) points.push_back({dx, dy});
  std::stable_sort(points.begin(), points.end(), [](engine::ui::vec2 a, engine::ui::vec2 b) {
    return a.x * a.x + 4.0f * a.y * a.y < b.x * b.x + 4.0f * b.y * b.y;
  });
  for (const engine::ui::vec2 d : points) {
    const int plot = s.pick_build_lot(middle + d);
    if (plot < 0) continue;
    s.world->preview("warehouse", plot);
    if (!s.world->preview_ok) continue;
    s.world->preview("", -1);
    const engine::Value record = s.start_drag({0, 0}, "warehouse");
    s.drop(middle + d, std::any(record));
    return true;
  }
  s.world->preview("", -1);
  return false;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "visitor_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    late_frames = 3;
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "done";
    v.player["welcome_hint_seen"] = true;
    v.player["guide_step"] = 6;
    v.day = 5;
    mount(std::move(made));
    // The terrain builds over the first frames; the player waits away from the gate meanwhile.
    shots_.push_back({"", [](vellmar::VillageScene& s) { stand(s, {6.0, 12.0}); },
                      nullptr, nullptr, 300});
    // The hunter comes on the fifth day to a player by the gate.
    shots_.push_back({"hunter_visit",
                      [](vellmar::VillageScene& s) {
                        const vellmar::MapPoint g = s.manor_gate();
                        // The camera a little south, so the gate shows above the guest's box.
                        stand(s, {g.x + 1.4, g.y + 1.8}, {1.5, 1.5});
                      },
                      nullptr, nullptr, 240});
    // Closer on the hunter at the gate, above his first page: his look, build and hat.
    shots_.push_back({"hunter_gate",
                      [this](vellmar::VillageScene& s) {
                        auto* guest = static_cast<vellmar::VillageFigure*>(s.guest_hunter);
                        if (!guest) return;
                        zoom_ = s.world->zoom;
                        s.world->zoom = vellmar::VillageScene::MAX_ZOOM;
                        // A short window keeps him nearer the middle, above the dialogue.
                        const bool short_window = s.map_frame && s.map_frame->size().y < 500.0f;
                        const vellmar::MapPoint at = guest->point;
                        stand(s, {at.x - 0.8, at.y - 0.2},
                              short_window ? vellmar::MapPoint{1.7, 0.55}
                                           : vellmar::MapPoint{0.9, 1.3});
                      },
                      nullptr, nullptr, 30});
    // The household visitor has walked in and waits; the player stands beside it.
    shots_.push_back({"visitor_prompt",
                      [this](vellmar::VillageScene& s) {
                        for (int i = 0; i < 8 && s.hunter_dialogue->visible(); ++i)
                          s.hunter_dialogue->advance();
                        for (int i = 0; i < 800 && !s.household_ready(); ++i)
                          s.sync_household_visitor(0.05);
                        s.world->zoom = zoom_;
                        if (!s.household_visitor) return;
                        const vellmar::MapPoint at = s.household_visitor->point;
                        stand(s, {at.x - 0.9, at.y - 0.3});
                        s.prompt_timer = 0.0;
                      },
                      nullptr, nullptr, 60});
    // A storehouse dragged from the catalogue and dropped by touch: the plot is chosen, the bar
    // asks. The player stands first; the drop waits for the frames that bring the camera and the
    // world layer round, so the search reads the plots the map now shows.
    shots_.push_back({"touch_drop",
                      [](vellmar::VillageScene& s) {
                        game::Controls::state().mode = game::Controls::TOUCH;
                        stand(s, {8.0, 14.0});
                        // The storehouse's price: copper, and the wood and stone in the pack.
                        s.sim().copper = 5000;
                        vellmar::Grid::store_piece(s.sim().player["bag"], "wood", {}, 40);
                        vellmar::Grid::store_piece(s.sim().player["bag"], "rock", {}, 20);
                      },
                      nullptr,
                      [this](vellmar::VillageScene& s) {
                        if (!drop_storehouse_near_middle(s))
                          fail("no plot near the middle of the map takes a storehouse");
                      },
                      30});
  }

 private:
  double zoom_ = 1.45;  // the village's zoom before the close shot
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "visitor_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
