// Screenshots of the village scene's book and HUD in the real renderer: every page of the book
// with notice dots raised, the pause book, the action label over a pile and over a station, the
// ending and the fitting, one PNG each into the folder given.
//
//   book_drawer_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/app/village_rules.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/tests/avatar_stand.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

using nlohmann::json;

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "book_drawer_shots") {
    // The game's rules and goods (the shortcuts' icons among them), and the player's settings,
    // which the pause book's settings pages read, as in the game.
    if (!game::load_village_rules()) fail("cannot load the village rules");
    use_player_settings();
    auto made = std::make_unique<vellmar::VillageScene>();
    vellmar::Village& v = made->sim();
    v.player["intro_seen"] = true;
    v.player["training"] = "free";
    // A village with something behind every dot: two residents without work, a story to claim,
    // a learned technique not yet seen, a few reports.
    v.people = json::array({json{{"id", 1}, {"name", "阿禾"}, {"status", "STATUS_IDLE"}},
                            json{{"id", 2}, {"name", "石头"}, {"status", "STATUS_IDLE"}}});
    vellmar::Economy::award(v, "seed");
    vellmar::Economy::ledger(v)["tech"].push_back("granary");
    for (int i = 1; i <= 5; ++i) v.log_event("第" + std::to_string(i) + "日　渡口新到一船木料。");
    mount(std::move(made));
    auto pause = std::make_unique<engine::ui::ColorRect>("PauseScreen");
    pause->set_color({0.09f, 0.14f, 0.16f, 0.55f});
    pause->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    pause->set_z_index(120);
    pause->hide();
    pause_ = tree_.root()->add_child(std::move(pause));
    for (const vellmar::BookPage& page : vellmar::VillageScene::PAGES) {
      const std::string id(page.id);
      vellmar::checks::SceneShot shot{
          "page_" + std::string(page.title),
          [id](vellmar::VillageScene& s) { id == "行囊" ? s.open_pack() : s.change_tab(id); },
          [](vellmar::VillageScene& s) { s.change_tab(""); }};
      // The map is looked at once it is built and its fan has opened, as a player sees it.
      if (id == "地图")
        shot.ready = [](vellmar::VillageScene& s) {
          return s.map_page && s.map_page->built() && s.map_page->fan &&
                 !s.map_page->fan->visible();
        };
      shots_.push_back(std::move(shot));
    }
    shots_.push_back({"pause_book",
                      [this](vellmar::VillageScene& s) {
                        pause_->show();
                        s.open_pause_book(pause_);
                      },
                      [this](vellmar::VillageScene& s) {
                        s.close_pause_book();
                        pause_->hide();
                      }});
    // The label over goods lying at the avatar's feet, and over a workshop it stands at.
    shots_.push_back({"label_pile",
                      [](vellmar::VillageScene& s) {
                        vellmar::testing::pile_at_player(s.sim());
                        s.prompt_timer = 0.0;
                      },
                      [](vellmar::VillageScene& s) {
                        if (s.sim().ground_piles.is_array() && !s.sim().ground_piles.empty())
                          s.sim().ground_piles.erase(s.sim().ground_piles.size() - 1);
                      }});
    shots_.push_back({"label_station",
                      [](vellmar::VillageScene& s) {
                        vellmar::testing::stand_at_station(s.sim(), s.pioneer);
                        s.prompt_timer = 0.0;
                      },
                      [](vellmar::VillageScene&) {}});
    shots_.push_back({"fitting", [](vellmar::VillageScene& s) { s.show_fitting(1); },
                      [](vellmar::VillageScene& s) { s.close_fitting(); }});
    shots_.push_back({"ending",
                      [](vellmar::VillageScene& s) {
                        s.sim().victory = engine::locale() == "en"
                                              ? "The river is calm and the sea at peace"
                                              : "海晏河清，乡里安宁";
                        s.sim().wave = 4;
                      },
                      nullptr});
  }

 private:
  engine::ui::Control* pause_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "book_drawer_shots", argc, argv, 2000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
