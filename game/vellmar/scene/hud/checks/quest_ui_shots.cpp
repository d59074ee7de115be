// Screenshots of the quest interface in the real renderer: the tracked pin on the map page and
// as the waypoint in the village, the journal's today page on a fair day, the mailbox under each
// filter (an expired letter and the sea survey among them), and the guide's notes with an answer.
//
//   quest_ui_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR [--touch]
#include <memory>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;

// A fair day of the first summer with letters of every kind and a commission tracked.
void seed(vellmar::Village& v) {
  v.player["intro_seen"] = true;
  v.player["training"] = "free";
  v.day = 28 + 14;
  Value& book = vellmar::Quests::state(v);
  for (const char* id : {"seed", "plant_crop", "woodcraft"}) book["claimed"][id] = 20;
  const int site = vellmar::testing::large_detail::find_lot(v, "warehouse");
  if (site >= 0) v.add_house(site, "warehouse");
  const bool en = engine::locale() == "en";
  v.day = 30;
  vellmar::Quests::letter(
      v, "survey", en ? "Sea perch off the fort" : "堡外海鲈", en ? "Shen Aqin" : "沈阿芹",
      en ? "Bring me word of two sea perch from the fort's coast." : "去堡外海边钓两条海鲈来。",
      "permanent", "survey");
  book["survey_start"] = 0;
  vellmar::Quests::set_count(v, "sea_perch", 1);
  v.day = 33;
  vellmar::Quests::letter(
      v, "notice", en ? "Market notice" : "集市告示", en ? "The town clerk" : "镇上文书",
      en ? "The spring market has closed its books." : "春集的账已经结了。", "permanent");
  book["mail_meta"]["notice"]["expire_day"] = 35;
  v.day = 38;
  vellmar::Quests::letter(
      v, "neighbour", en ? "From next door" : "邻家来信", en ? "Widow Liu" : "刘婶",
      en ? "The beans are in; come by for a bowl." : "豆子收了，来喝碗豆汤。", "permanent");
  book["mail_meta"]["neighbour"]["read"] = true;
  v.day = 42;
  book["active"]["daily"] = Value{{"id", "daily_grain"}, {"due", v.day + 1}, {"start", 0}};
  book["tracked"] = "daily";
  book["tracked_manual"] = true;
}

class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "quest_ui_shots") {
    if (args.has("--touch")) game::Controls::state().mode = game::Controls::TOUCH;
    // The scene's own frame stays off, so no visit or story of the seeded day covers the pages;
    // the waypoint is driven by hand.
    scene_frames = false;
    vellmar::Catalog::init();
    vellmar::Village::init();
    auto made = std::make_unique<vellmar::VillageScene>();
    seed(made->sim());
    mount(std::move(made));
    using vellmar::VillageScene;
    shots_.push_back({"waypoint_village", [](VillageScene& s) {
                        if (!s.tab.empty()) s.close_page();
                        s.quest_card->waypoint_time = 0.0;
                        s.update_waypoint(0.01);
                      },
                      nullptr, [](VillageScene& s) { s.update_waypoint(0.01); }});
    shots_.push_back({"map_pin", [](VillageScene& s) { s.change_tab("地图"); }});
    shots_.push_back({"today_fair", [](VillageScene& s) {
                        s.journal_section = "今日去处";
                        s.change_tab("任务");
                        s.rebuild();
                      }});
    shots_.push_back({"notes_grid", [](VillageScene& s) {
                        s.journal_section = "青禾的乡簿";
                        s.rebuild();
                        if (auto* p = s.journal_right_scroll()) p->set_scroll_vertical(100000.0f);
                      }});
    shots_.push_back({"notes_answer", [](VillageScene& s) {
                        auto* notes = dynamic_cast<vellmar::DuvivoNotes*>(
                            s.find_child("DuvivoNotes", true));
                        if (notes && notes->first_topic()) notes->first_topic()->pressed.emit();
                      }});
    for (const char* filter : {"all", "unread", "action"})
      shots_.push_back({std::string("mailbox_") + filter, [filter](VillageScene& s) {
                          if (!s.mailbox_view->opened()) {
                            if (!s.tab.empty()) s.close_page();
                            s.open_mailbox("survey");
                          }
                          s.mailbox_view->set_filter(filter);
                          if (std::string(filter) == "all") s.mailbox_view->select("survey");
                        }});
    shots_.push_back({"mailbox_expired", [](VillageScene& s) {
                        s.mailbox_view->set_filter("all");
                        s.mailbox_view->select("notice");
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return vellmar::checks::run_scene_shots(
      "quest_ui_shots", argc, argv, 1000,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
