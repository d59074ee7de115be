// Screenshots of the coast hooks and the in-map cues in the real renderer: the mailbox bubble
// with the new-mail tip, the coast road with the HUD lent to it, the mine mouth's gate dialogue
// and a tab tutorial's arrow, one PNG each into the folder given.
//
//   coast_cue_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "coast_cue_shots") {
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.clock = 0.4;
    // The player by the manor's gate, where the mailbox stands in view.
    const vellmar::Cell manor = vellmar::Land::cell(v.manor_site);
    v.player["x"] = manor.x + 0.5;
    v.player["y"] = manor.y + 2.6;
    mount(std::move(made));
    const bool en = engine::locale() == "en";
    shots_.push_back({"mail_tip",
                      [en](vellmar::VillageScene& s) {
                        for (const char* key : {"neighbour_rice", "neighbour_well"})
                          vellmar::Quests::letter(
                              s.sim(), key, "NEWS", en ? "Neighbour" : "邻人",
                              en ? "Neighbour: the well by the ford is clear again."
                                 : "邻人：渡口边的老井又清了。",
                              "neighbour");
                      },
                      nullptr});
    shots_.push_back({"coast_road", [](vellmar::VillageScene& s) { s.open_coastal_watch(true); },
                      [](vellmar::VillageScene& s) {
                        if (s.coastal_watch) s.coastal_watch->close();
                      }});
    shots_.push_back({"gate_dialog",
                      [](vellmar::VillageScene& s) {
                        s.town = std::make_unique<vellmar::TownStage>();
                        s.town->visible = true;
                        s.town->position_2d = vellmar::TownStage::MINE_MOUTH;
                        s.open_village_book("井下", 5);
                        if (s.town->dialogue) s.town->dialogue->finish_reveal();
                      },
                      [](vellmar::VillageScene& s) {
                        if (s.town && s.town->dialogue) s.town->dialogue->queue_free();
                        s.town.reset();
                      }});
    shots_.push_back(
        {"tab_tutorial",
         [](vellmar::VillageScene& s) {
           s.sim().player["training"] = "guided";
           s.sim().player["hotbar_guided"] = true;
           s.sim().player["guide_step"] = 2;
           // The seeds wait in the pack, none on the belt yet.
           json& belt = s.sim().player["hotbar"]["pieces"];
           json kept = json::array();
           for (const json& piece : belt)
             if (!engine::get_text(piece, "item").starts_with("seed_")) kept.push_back(piece);
           belt = kept;
           json& bag = s.sim().player["bag"];
           bag["w"] = std::max<std::int64_t>(engine::get_int(bag, "w"), 4);
           bag["h"] = std::max<std::int64_t>(engine::get_int(bag, "h"), 3);
           bag["pieces"].push_back(json{
               {"id", 90}, {"item", "seed_wild"}, {"x", 0}, {"y", 0}, {"rot", 0}, {"amount", 3}});
         },
         nullptr});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "coast_cue_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
