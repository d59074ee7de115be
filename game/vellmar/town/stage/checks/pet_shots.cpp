// Screenshots of the village's street pets in the village scene and the real renderer: the cat
// and the dog beside the player in the greeting's close-up on four days in a row (their four
// coats), and the dog's stroke in the middle of its pose; one PNG each.
//
//   pet_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::MapPoint;
using vellmar::StreetPet;
using vellmar::VillageScene;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// The cat and the dog on either side of the player, a little in front (toward the camera).
void gather(VillageScene& s, std::int64_t day) {
  s.sim().day = day;
  const MapPoint me = s.pioneer.point();
  if (s.village_pets.size() < 2) return;
  s.village_pets[0]->place({me.x + 0.32, me.y + 0.12});
  s.village_pets[1]->place({me.x - 0.12, me.y + 0.38});
  for (StreetPet* pet : s.village_pets) {
    pet->set_coat_day(day);
    pet->rest = 1000.0;  // no wandering off while the picture settles
  }
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "pet_shots") {
    VillageScene& made = mount_outdoor_village();
    made.sim().clock = 0.45;
    made.sim().player["welcome_hint_seen"] = true;
    shots_.push_back({"", [](VillageScene&) {}, nullptr, nullptr, 60});
    const auto put_away = [](VillageScene& s) {
      if (s.pet_dialogue) s.pet_dialogue->hide();
    };
    for (int day = 1; day <= 4; ++day) {
      // Slot 3: palettes 3, 0, 1 and 2 on days 1 to 4.
      shots_.push_back({"coats_day" + std::to_string(day),
                        [day](VillageScene& s) {
                          gather(s, day);
                          s.greet_pet(0);
                        },
                        put_away, nullptr, 40});
    }
    // The dog's stroke, about 0.8 s into the pose.
    shots_.push_back({"stroke",
                      [](VillageScene& s) {
                        gather(s, 1);
                        s.greet_pet(1);
                        s.pet_dialogue->select(std::string(vellmar::ActionDialogue::ENTRY_PREFIX) +
                                               "0");
                      },
                      put_away, nullptr, 75});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "pet_shots", argc, argv, 3000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
