// Screenshots of the village's paying visitors in the real renderer: two travellers of the inn
// setting out from the manor on a traveller day, and a town resident come through the west gate
// for supper, each with its speech bubble; one PNG each into the folder given.
//
//   inn_guest_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/activities/inn_visits.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "inn_guest_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    late_frames = 3;
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "done";
    v.player["welcome_hint_seen"] = true;
    v.player["guide_step"] = 6;
    // A traveller day of the shipped schedule, with an inn of the second level south of the
    // manor, a restaurant beyond it and the dock market over the bridge.
    v.day = 8;
    v.add_house(vellmar::Land::index({4, 10}), "inn");
    v.add_house(vellmar::Land::index({3, 14}), "restaurant");
    v.add_house(vellmar::Land::index({9, 13}), "market");
    (*v.house(vellmar::Land::index({4, 10})))["level"] = 2;
    vellmar::Quests::consume_morning_visit(v);  // no caller at the gate today
    mount(std::move(made));
    // The terrain builds over the first frames; the player waits by the river meanwhile.
    shots_.push_back({"", [](vellmar::VillageScene& s) {
                        s.sim().clock = 6.5 / 24.0;
                        vellmar::checks::stand_and_look(s, {6.0, 12.0}, {6.0, 12.0});
                      },
                      nullptr, nullptr, 300});
    // Just past eight: the first traveller, out since seven, nears the inn; the second one has
    // just left the manor.
    shots_.push_back({"inn_travellers",
                      [](vellmar::VillageScene& s) {
                        s.sim().clock = 7.93 / 24.0;
                        vellmar::checks::stand_and_look(s, {5.0, 8.5}, {3.0, 9.0});
                      },
                      nullptr, nullptr, 300});
    // Half past five: a town resident comes through the west gate and strolls to the dock market
    // before supper.
    shots_.push_back({"town_diner",
                      [](vellmar::VillageScene& s) {
                        vellmar::Village& v = s.sim();
                        // The travellers have settled in for the evening.
                        engine::Value& stay = (*v.house(vellmar::Land::index({4, 10})))["stay"];
                        for (engine::Value& room : stay["rooms"]) {
                          room["lodging"] = room["fee"];
                          room["goods"] = 12;
                          room["meal"] = 9;
                        }
                        vellmar::Inn::clear(v);
                        v.player["day_trip"] = {
                            {"day", v.day}, {"npc", "home10_1"}, {"site", v.manor_site},
                            {"booked", false}, {"ate", true}};
                        v.clock = 17.49 / 24.0;
                        vellmar::checks::stand_and_look(s, {2.5, 9.0}, {1.0, 8.0});
                      },
                      nullptr, nullptr, 90});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "inn_guest_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
