// Screenshots of the hunters' lodge bounty board in the town's ledger modal, in the real
// renderer: its first page (a claimed and an unfinished bounty) and its second (a bounty ready to
// claim and one under way); one PNG each into the folder given.
//
//   hunter_board_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>

#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/town/hunter_bounties.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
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
  }

 private:
  vellmar::HunterBounties* board_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "hunter_board_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
