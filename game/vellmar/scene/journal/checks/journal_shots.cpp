// Screenshots of the quest journal in the real renderer: each of its seven sheets over a village
// with something on every one (a commission, stories to claim and to track, letters, career
// invitations, caught fish, a raid alarm and a damaged manor), one PNG each into the folder given.
//
//   journal_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A village of the first summer with a little of everything the journal shows.
void seed(vellmar::Village& v) {
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.day = 31;
  Value& book = vellmar::Quests::state(v);
  for (const char* id : {"seed", "woodcraft", "storehouse", "market", "dock"}) {
    book["claimed"][id] = 20;
  }
  // A first home stands; two townsfolk are known.
  v.add_house(vellmar::Land::index({6, 20}), "home");
  vellmar::Quests::register_town_bond(v, "home01_0");
  vellmar::Quests::register_town_bond(v, "home02_0");
  book["active"]["daily"] = Value{{"id", "daily_grain"}, {"due", v.day + 1}, {"start", 0}};
  const bool en = engine::locale() == "en";
  vellmar::Quests::letter(
      v, "farm5", en ? "A letter from the field master" : "田师来信", en ? "Old Tian" : "老田",
      en ? "Your fields do you credit; come and choose your way." : "你的田种得好，来选一条路吧。",
      "permanent");
  vellmar::Quests::letter(
      v, "mastery", en ? "An invitation to the line" : "钓技传承", en ? "Shen Aqin" : "沈阿芹",
      en ? "You know the river now. Choose how you fish." : "河里的脾气你摸清了，来定个路数。",
      "permanent");
  vellmar::Quests::letter(
      v, "survey", en ? "Sea perch off the fort" : "堡外海鲈", en ? "Shen Aqin" : "沈阿芹",
      en ? "Bring me word of two sea perch from the fort's coast." : "去堡外海边钓两条海鲈来。",
      "permanent", "survey");
  book["survey_start"] = 0;
  vellmar::Quests::set_count(v, "sea_perch", 1);
  vellmar::Quests::letter(
      v, "neighbour", en ? "From next door" : "邻家来信", en ? "Widow Liu" : "刘婶",
      en ? "The beans are in; come by for a bowl." : "豆子收了，来喝碗豆汤。", "permanent");
  book["mail_meta"]["neighbour"]["read"] = true;
  // Farming waits for its first choice; woodcutting took its first path and is invited again.
  vellmar::Quests::letter(
      v, "wood10", en ? "The timber master writes again" : "木行再信", en ? "Old Qiao" : "老乔",
      en ? "Ten years of felling show. Choose your trade." : "斧下十年功，来定个行当。",
      "permanent");
  book["paths"] = Value{{"wood5", 1}};
  book["guide"]["crucian"] = Value{{"river", 4}};
  book["guide"]["bream"] = Value{{"river", 1}, {"sea", 0}};
  vellmar::Quests::set_count(v, "length_cm_crucian", 23);
  vellmar::Defense::state(v)["due"] = 38;
  if (vellmar::BuildingRecord* manor = v.house(v.manor_site))
    (*manor)["integrity"] = vellmar::Residence::max_hp() / 2;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "journal_shots") {
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    // The scene's own frame stays off, so no visit or story of the seeded day covers the book;
    // the tree runs the drawer's motion.
    scene_frames = false;
    // The item tables (names and icons), as the village profile fills them in the game.
    vellmar::Catalog::init();
    vellmar::Village::init();
    auto made = std::make_unique<vellmar::VillageScene>();
    seed(made->sim());
    mount(std::move(made));
    int n = 0;
    for (const std::string_view sheet : vellmar::VillageScene::JOURNAL_SHEETS)
      shots_.push_back({"journal_" + std::to_string(n++), [sheet](vellmar::VillageScene& s) {
                          s.journal_section = std::string(sheet);
                          if (s.tab != "任务")
                            s.change_tab("任务");
                          else
                            s.rebuild();
                        }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "journal_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
