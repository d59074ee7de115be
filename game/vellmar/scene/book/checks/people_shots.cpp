// Screenshots of the resident pages in the real renderer: a resident's dossier in the residents
// tab, the fitting window, the second page of the talk dialogue, the gift page, the duty record,
// and the first household's offer in a village nobody lives in yet; one PNG each into the folder
// given.
//
//   people_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "game/app/village_rules.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/people/people_book.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using nlohmann::json;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// Puts together one small village and queues the pages to be photographed from it. The constructor
// first fills the village while it still owns the scene, then mounts the scene and lists the shots
// as callbacks that are handed that scene later. They capture the resident's id by value because
// the constructor's locals are gone by then. The shots share a single scene, so what one leaves
// open or changes is what the next one starts from; the household shot empties the village and
// therefore stands last.
class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "people_shots") {
    if (!game::load_village_rules()) fail("cannot load the village rules");
    // Written straight into the shared state with no changed() signal: the scene is only
    // constructed afterwards.
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    late_frames = 8;
    auto made = std::make_unique<vellmar::VillageScene>();
    // Refers into the scene that `made` owns; the callbacks below go through s.sim() instead.
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    v.player["welcome_hint_seen"] = true;
    v.day = 8;
    v.copper = 800;
    const int home = vellmar::Land::index({4, 30});
    v.add_house(home, "home");
    // Later keys win: the common values go in first, then `keys` adds to them or replaces them.
    // The first resident keeps mood 70 and gains skill 2, armor and a blade.
    const auto person = [&](const char* name, json keys) {
      json p = v.actor(v.take_serial(), name, v.manor_site);
      p.update({{"hp", 100}, {"mood", 70}, {"hunger", 80}, {"job", -1}, {"cargo", ""},
                {"load", 0}, {"home_site", home}, {"earnings", 46}});
      p.update(keys);
      v.people.push_back(p);
      return engine::get_int(p, "id");
    };
    const std::int64_t chen = person("陈阿宁", {{"trait", "farming"}, {"skill", 2},
                                             {"body", "armor"}, {"weapon", "blade"}});
    person("林小满", {{"trait", "hauling"}});
    person("沈砚", {{"trait", "crafting"}});
    // One of each, so that the bag beside the worn gear is not empty in the fitting window.
    for (const char* item : {"helm", "bow", "wood", "gear"})
      vellmar::Grid::store_piece(v.player["bag"], item, json::object(), 1);
    v.log_key("NEWS_LEFT", json::array({"周棠"}));
    vellmar::Quests::consume_morning_visit(v);
    // Marked as told before mounting, so that nobody speaks over the pages.
    for (const char* story : {"S05", "S06"}) vellmar::Quests::mark_story_seen(v, story);
    mount(std::move(made));
    // Beside the player, standing still, so that the player can talk to it.
    const auto beside = [chen](vellmar::VillageScene& s) {
      // Looked up by id on each call, since references into the people array do not survive its
      // changes. A player at x 12.0 gets the resident at 13.0 on the same y.
      for (json& p : s.sim().people)
        if (engine::get_int(p, "id") == chen) {
          p["x"] = engine::get_real(s.sim().player, "x") + 1.0;
          p["y"] = engine::get_real(s.sim().player, "y");
          p["moving"] = false;
        }
      // Clearing "moving" alone would leave the journey entry in place.
      s.sim().journeys.erase(chen);
    };
    // Syncs the world pause by hand after closing; close_fitting does this itself.
    const auto close_book = [](vellmar::VillageScene& s) {
      if (s.people_book) s.people_book->close();
      s.sync_world_pause();
    };
    shots_.push_back({"", [](vellmar::VillageScene&) {}, nullptr, nullptr, 120});
    shots_.push_back({"dossier", [chen](vellmar::VillageScene& s) {
                        s.selected_person = chen;
                        s.change_tab("乡民");
                      }});
    shots_.push_back({"fitting",
                      [chen](vellmar::VillageScene& s) {
                        // The dossier shot has no closing step, so its tab is still open here.
                        s.change_tab("");
                        // Does nothing while another fitting is open, hence the closing callback.
                        s.show_fitting(chen);
                      },
                      [](vellmar::VillageScene& s) { s.close_fitting(); }, nullptr, 40});
    shots_.push_back({"talk_page_two",
                      [beside, chen](vellmar::VillageScene& s) {
                        beside(s);
                        s.talk_to_person(chen);
                        if (s.people_book)
                          s.people_book->dialogue->select(vellmar::ActionDialogue::MORE_ID);
                      },
                      close_book, nullptr, 90});
    shots_.push_back({"gift",
                      [beside, chen](vellmar::VillageScene& s) {
                        beside(s);
                        s.talk_to_person(chen);
                        if (s.people_book) s.people_book->set_page("gift");
                      },
                      close_book, nullptr, 40});
    shots_.push_back({"policy",
                      [chen](vellmar::VillageScene& s) {
                        // Chosen first, as open_work_policy takes no id.
                        s.selected_person = chen;
                        s.open_work_policy();
                      },
                      close_book, nullptr, 40});
    // Nobody lives here yet and the first household waits at the gate.
    shots_.push_back({"household",
                      [](vellmar::VillageScene& s) {
                        s.sim().people = json::array();
                        s.sim().player["guide_step"] = 4;
                        // The earlier choice would name a resident who is no longer in the list.
                        s.selected_person = -1;
                      },
                      nullptr, nullptr, 40,
                      // Once the visitor is under way it is put at the gate and the tab opens.
                      [opened = std::make_shared<bool>(false)](vellmar::VillageScene& s) {
                        if (!s.household_visitor) return false;
                        // The flag is shared by copies of this callback, so the tab opens once:
                        // false until a visitor exists, then gate and tab, afterwards just true.
                        if (!*opened) {
                          s.household_at_gate = true;
                          s.change_tab("乡民");
                          *opened = true;
                        }
                        return true;
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "people_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
