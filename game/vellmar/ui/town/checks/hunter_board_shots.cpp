// Screenshots of the hunters' camp desks of the town stage, in the real renderer: the lodge's
// bounty board on its first page (a claimed and an unfinished bounty) and its second (a bounty
// ready to claim and one under way), the gate desk in the dialogue, the gate's trade page (an
// affordable barter beside short ones, the goods to sell, two fangs held for the player) before
// and after a sale, and the lodge's trade page; one PNG each into the folder given.
//
//   hunter_board_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>

#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/town/hunter_bounties.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "hunter_board_shots") {
    vellmar::VillageScene& scene = mount_outdoor_village();
    vellmar::Village& v = scene.sim();
    late_frames = 3;  // the town is laid out before the board measures it
    v.copper = 340;
    // A member of the lodge: the wolves claimed, the foxes under way, the does' bounty waiting
    // and a few stags.
    for (const auto& [key, n] : {std::pair{"hunter_member", 1},
                                 {"mountain_visit", 1},
                                 {"hunt_0", 18},
                                 {"hunter_reward_0", 1},
                                 {"hunt_1", 7},
                                 {"hunt_2", 10},
                                 {"hunt_3", 3}}) {
      vellmar::Quests::set_count(v, key, n);
    }
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 60});
    shots_.push_back({"", [](vellmar::VillageScene& s) { s.enter_town(false); }, nullptr, nullptr,
                      30});
    shots_.push_back({"board_page_1", [](vellmar::VillageScene&) {}, nullptr,
                      [this](vellmar::VillageScene& s) {
                        if (s.town) board_ = s.town->open_bounties();
                      },
                      20});
    shots_.push_back({"board_page_2",
                      [this](vellmar::VillageScene&) {
                        if (board_) board_->turn_page(1);
                      },
                      nullptr, nullptr, 20});
    shots_.push_back({"gate_desk",
                      [](vellmar::VillageScene& s) {
                        if (!s.town) return;
                        s.town->close_panel();
                        s.town->hunter_desk("", true);
                      },
                      nullptr, nullptr, 40});
    shots_.push_back({"gate_trade",
                      [](vellmar::VillageScene& s) {
                        if (!s.town) return;
                        if (s.town->dialogue) s.town->dialogue->dismiss();
                        vellmar::ItemGridRecord& bag = s.sim().player["bag"];
                        for (const auto& [item, n] : {std::pair{"fang", 6},
                                                      {"bristle", 3},
                                                      {"wild_fruit", 1},
                                                      {"shed_antler", 2},
                                                      {"wood", 5},
                                                      {"rock", 1},
                                                      {"copper_ore", 2}})
                          vellmar::Grid::add_units(bag, item, engine::Value::object(), n,
                                                   vellmar::Grid::next_id(bag));
                        vellmar::Quests::set_count(s.sim(), "lost_fang", 2);
                        s.town->open_hunter_trade(true);
                      },
                      nullptr, nullptr, 30});
    shots_.push_back({"gate_trade_sold",
                      [](vellmar::VillageScene& s) {
                        if (!s.town || !s.town->layer) return;
                        if (auto* sell =
                                s.town->layer->panel->find_named<engine::ui::Button>("SellAll_wood"))
                          sell->pressed.emit();
                      },
                      nullptr, nullptr, 30});
    shots_.push_back({"lodge_trade",
                      [](vellmar::VillageScene& s) {
                        if (s.town) s.town->open_hunter_trade(false);
                      },
                      nullptr, nullptr, 30});
  }

 private:
  vellmar::HunterBounties* board_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "hunter_board_shots", argc, argv, 2400,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
