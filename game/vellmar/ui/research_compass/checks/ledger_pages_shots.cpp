// Pictures of the village management pages in the real renderer: each tab of the research
// compass (also in the register without a building), the morning accounts on a good day, a poor
// day with a missed booking, a day with a kept booking and one to come, and the fullest day, and
// the first and last pages of the daily reports; one PNG each into the folder given.
//
//   ledger_pages_shots --offscreen --window 1280x720 --lang zh_CN --out=DIR
#include <memory>
#include <string>

#include "engine/ui/button.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/checks/scene_shots.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/morning_accounts/morning_accounts.hpp"
#include "game/vellmar/ui/research_compass/research_compass.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace {

using vellmar::checks::SceneShots;
using vellmar::checks::ShotArgs;
using engine::Value;
using vellmar::VlRecipe;

// Leaves a page that is already showing alone, so shots in a row on one page do not change tabs
// again.
void show_page(vellmar::VillageScene& sc, const std::string& page) {
  if (sc.tab != page) sc.change_tab(page);
}

// Gives null when no page content exists or the content holds no compass; callers test for that.
vellmar::ResearchCompass* compass(vellmar::VillageScene& sc) {
  return sc.content ? sc.content->find_named<vellmar::ResearchCompass>("ResearchCompass") : nullptr;
}

// The constructor does the work: it puts one village into a known state, then lists the shots. An
// entry has a name, a callback that sets up the scene and, where something must be closed again, a
// second callback.
class Shots final : public SceneShots {
 public:
  Shots(engine::Platform& platform, const ShotArgs& args)
      : SceneShots(platform, args, "ledger_pages_shots") {
    // The callbacks share this one village, so whatever a shot changes stays for the next one
    // unless it is undone.
    vellmar::VillageScene& s = mount_outdoor_village();
    vellmar::Village& v = s.sim();
    v.player["welcome_hint_seen"] = true;
    vellmar::Quests::consume_morning_visit(v);
    for (const char* story : {"S05", "S06", "S27", "S29"}) vellmar::Quests::mark_story_seen(v, story);
    v.copper = 260;
    // Recipes are written straight into the ledger, so owning them costs none of the 260 copper.
    // The charcoal recipe is among them and is opened in a later shot.
    for (const char* recipe : {"timber_wood", "quarry_rock", "kiln_charcoal", "meal_bean_stew",
                               "meal_fish_soup"})
      vellmar::Economy::ledger(v)["recipes"].push_back(recipe);
    vellmar::Economy::ledger(v)["tech"].push_back("granary");
    for (int i = 0; i < 2; ++i) vellmar::player_add_item(v, "wood");
    vellmar::player_add_item(v, "soybean");
    // A log long enough for three pages, with the tech-point mark older saves kept.
    v.reports = Value::array();
    const char* lines[] = {"河边的稻田插完了秧", "仓库里添了一批木料", "码头来了一条商船",
                           "乡勇在村口练了半日", "窑里烧出了第一炉木炭"};
    // The five texts repeat in turn, and integer division puts four lines on a day: 0 to 3 fall on
    // day 1, while 48 and 49 fall on day 13.
    for (int i = 0; i < 50; ++i) {
      std::string line = lines[i % 5];
      // Matches i = 3, 10, 17, 24, 31, 38 and 45, so seven of the fifty lines carry the mark.
      if (i % 7 == 3) line += "　科技点 +1";
      v.reports.push_back(vellmar::News::day_line(1 + i / 4, line));
    }
    // The last entry stores a key and arguments where the others are made from finished text, so
    // the reports show both forms. It joins day 13, the day of the last lines above.
    v.reports.push_back(Value{{"day", 13}, {"key", "DINING_FILLED"}, {"args", {"林小满", "bean_stew", 2}}});

    // Builds the callback for a tab. The key is captured by value because the callback runs after
    // this helper has returned.
    const auto tab = [](std::string key) {
      return [key](vellmar::VillageScene& sc) {
        show_page(sc, "科技");
        if (vellmar::ResearchCompass* c = compass(sc)) c->select_tab(key);
      };
    };
    // The first shop as the page opens, its new recipes dotted.
    shots_.push_back({"compass_first_shop", [](vellmar::VillageScene& sc) { show_page(sc, "科技"); }});
    // The kiln's shop with the charcoal recipe's sources open.
    shots_.push_back({"compass_shop_details", [](vellmar::VillageScene& sc) {
                        show_page(sc, "科技");
                        vellmar::ResearchCompass* c = compass(sc);
                        const VlRecipe* r = vellmar::ConfigDB::tables().tbRecipe.get_item("kiln_charcoal");
                        // Without the compass or the recipe the callback stops here, with the page
                        // as it stands.
                        if (!c || !r) return;
                        // The tab comes from the recipe's seller, so the shot follows the table
                        // instead of a fixed shop name.
                        c->select_tab(vellmar::Economy::seller(*r));
                        // The button is looked up once its shop is selected. Emitting the signal
                        // runs its handlers without a mouse click.
                        if (auto* read = sc.content->find_named<engine::ui::Button>("Read_kiln_charcoal"))
                          read->pressed.emit();
                      }});
    // The register opened without a building holds the compass under its own title.
    shots_.push_back({"register_compass",
                      [](vellmar::VillageScene& sc) {
                        show_page(sc, "");
                        sc.open_village_book("详情", -1);
                      },
                      [](vellmar::VillageScene& sc) { sc.close_village_book(); }});
    shots_.push_back({"compass_tech", tab(std::string(vellmar::ResearchCompass::TAB_TECH))});
    shots_.push_back({"compass_ores", tab(std::string(vellmar::ResearchCompass::TAB_ORES))});
    shots_.push_back({"compass_food", tab(std::string(vellmar::ResearchCompass::TAB_FOOD))});

    // Returns a callback with its own copies of the report and the booking to come.
    const auto accounts = [](Value report, Value order) {
      return [report, order](vellmar::VillageScene& sc) {
        show_page(sc, "");
        // An order that is not an object removes the one an earlier shot may have left, so the
        // picture does not depend on the order of the shots.
        if (order.is_object()) sc.sim().player["table_order"] = order;
        else sc.sim().player.erase("table_order");
        // The scene keeps the pointer, which is how close_accounts finds the panel again.
        sc.morning_accounts = vellmar::MorningAccounts::open(sc, report);
      };
    };
    // Dismisses the panel before clearing the pointer; the test covers a scene with no panel open.
    const auto close_accounts = [](vellmar::VillageScene& sc) {
      if (sc.morning_accounts) sc.morning_accounts->dismiss();
      sc.morning_accounts = nullptr;
    };
    const std::string guest(vellmar::Visits::GUESTS.front());
    // The totals must be kept in step with the rows by hand: 86 + 40 + 22 is the income of 148,
    // and 36 + 20 the expense of 56, a gain of 92.
    shots_.push_back({"accounts_gain",
                      accounts({{"day", 12},
                                {"rows", {{"sales", 86}, {"dock", 40}, {"business", 22}, {"wages", -36}, {"build", -20}}},
                                {"income", 148}, {"expense", 56}, {"sold", 40}, {"pending", 15}},
                               Value()),
                      close_accounts});
    // No row earns anything, so the day loses 48 + 12 = 60. The missed booking carries -1 as its
    // last argument where a kept one carries 2.
    shots_.push_back({"accounts_loss",
                      accounts({{"day", 12},
                                {"rows", {{"wages", -48}, {"cost", -12}}},
                                {"income", 0}, {"expense", 60},
                                {"booking", {{"day", 12}, {"key", "DINING_MISSED"},
                                             {"args", {vellmar::Visits::customer(guest), "bean_stew", -1}}}}},
                               Value()),
                      close_accounts});
    // Income is 30 + 18 = 48 against 24 in wages. The kept booking is dated day 12, that of the
    // report, and the order to come is for day 14.
    shots_.push_back({"accounts_booking",
                      accounts({{"day", 12},
                                {"rows", {{"sales", 30}, {"business", 18}, {"wages", -24}}},
                                {"income", 48}, {"expense", 24},
                                {"booking", {{"day", 12}, {"key", "DINING_FILLED"},
                                             {"args", {vellmar::Visits::customer(guest), "bean_stew", 2}}}}},
                               Value{{"npc", guest}, {"day", 14}, {"dish", "fish_soup"}, {"site", 3}}),
                      close_accounts});
    // The fullest morning: every category moved, a booking fell due, the dock sold and another
    // booking is still to come.
    shots_.push_back(
        {"accounts_full",
         accounts({{"day", 12},
                   {"rows",
                    {{"sales", 86},
                     {"dock", 40},
                     {"business", 22},
                     {"other", 10},
                     {"wages", -36},
                     {"build", -20},
                     {"cost", -12}}},
                   {"income", 158},
                   {"expense", 68},
                   {"sold", 40},
                   {"pending", 15},
                   {"booking",
                    {{"day", 12},
                     {"key", "DINING_MISSED"},
                     {"args", {vellmar::Visits::customer(guest), "bean_stew", -1}}}}},
                  Value{{"npc", guest}, {"day", 14}, {"dish", "fish_soup"}, {"site", 3}}),
         close_accounts});
    shots_.push_back({"reports_first", [](vellmar::VillageScene& sc) { show_page(sc, "日报"); }});
    shots_.push_back({"reports_last", [](vellmar::VillageScene& sc) {
                        show_page(sc, "日报");
                        // The log fills three pages, so 99 asks for a page well past the end in
                        // order to land on the last one.
                        sc.show_report_page(99);
                      }});
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The shots are built inside the callback, once a platform and the parsed arguments exist, and
  // the runner's result becomes the exit code of the program.
  return vellmar::checks::run_scene_shots(
      "ledger_pages_shots", argc, argv, 1200,
      [](engine::Platform& p, const ShotArgs& a) { return std::make_unique<Shots>(p, a); });
}
