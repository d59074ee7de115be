// The resident pages in the running village scene over a day of the real rules: the dossier's
// fitting window only shows, its duty record opens the people book, and in person the player
// talks to a resident, gives it a helm from the bag and takes the hat back, then dismisses
// another, which leaves the village and the militia; the save holds it all.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/people/people_book.hpp"
#include "game/vellmar/ui/people/resident_equipment.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::ui::Button;

class BookScene : public testing::ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct PeopleScene : testing::SceneTest {
  int home = -1;
  void SetUp() override {
    mount(std::make_unique<BookScene>());
    for (int site = 0; site < Land::CELL_COUNT && home < 0; site += 7)
      if (!sim().house(site) && site != sim().manor_site) home = site;
    ASSERT_GE(home, 0);
    sim().add_house(home, "home");
  }
  std::int64_t resident(const std::string& name) {
    ResidentRecord& p = testing::add_resident(sim(), name);
    p["home_site"] = home;
    return engine::get_int(p, "id");
  }
  ResidentRecord& person(std::int64_t id) { return *Residents::find_resident(sim(), id); }
  // The resident stops beside the player.
  void beside(std::int64_t id) {
    person(id)["x"] = engine::get_real(sim().player, "x") + 1.0;
    person(id)["y"] = engine::get_real(sim().player, "y");
    person(id)["moving"] = false;
    sim().journeys.erase(id);
  }
  void choose(const std::string& key) {
    ActionDialogue* box = scene->people_book->dialogue;
    const auto& entries = box->entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].text == engine::tr(key)) {
        box->select("action_" + std::to_string(i));
        frame(0.05);
        return;
      }
    ADD_FAILURE() << "no choice " << key;
  }
  Button* named(engine::ui::Control* in, const std::string& name) {
    return in ? in->find_named<Button>(name) : nullptr;
  }
};

TEST_F(PeopleScene, ADayOfRulesThenTalkGiveTakeBackDismissAndSave) {
  const std::int64_t ana = resident("Ana"), bo = resident("Bo");
  Defense::state(sim())["roster"] = Value::array({ana, bo});
  // A day of the village's rules.
  const std::int64_t first_day = sim().day;
  for (int step = 0; step < 20000 && sim().clock < 0.8 &&
                     !engine::get_bool(sim().player, "passed_out");
       ++step)
    update(sim(), 0.5);
  ASSERT_TRUE(sleep_until_dawn(sim(), engine::get_bool(sim().player, "passed_out")));
  ASSERT_EQ(sim().day, first_day + 1);
  ASSERT_NE(Residents::find_resident(sim(), ana), nullptr);

  // The residents tab: the dossier's fitting window only shows.
  scene->change_tab("乡民");
  frame(0.05);
  auto* roster = scene->content->find_named<ResidentRoster>("ResidentRoster");
  ASSERT_NE(roster, nullptr);
  roster->choose(ana);
  ASSERT_NE(named(roster, "InspectKit"), nullptr);
  named(roster, "InspectKit")->pressed.emit();
  ASSERT_NE(scene->fitting, nullptr);
  ASSERT_NE(scene->fitting_portrait, nullptr);
  EXPECT_EQ(scene->fitting->find_child("GiveGear"), nullptr);
  scene->close_fitting();
  for (int i = 0; i < 20; ++i) frame(0.05);
  // Its duty record opens the people book on the resident.
  scene->change_tab("乡民");
  frame(0.05);
  roster = scene->content->find_named<ResidentRoster>("ResidentRoster");
  ASSERT_NE(roster, nullptr);
  roster->choose(ana);
  named(roster, "DutyRecord")->pressed.emit();
  frame(0.05);
  ASSERT_NE(scene->people_book, nullptr);
  EXPECT_EQ(scene->people_book->page, "policy");
  EXPECT_EQ(scene->people_book->actor_id, ana);
  EXPECT_TRUE(scene->has_world_modal());
  // A change of language draws the shown duty record again.
  const engine::ui::Control* before = scene->people_book->content;
  scene->refresh_translated_ui();
  EXPECT_NE(scene->people_book->content, before);
  EXPECT_EQ(scene->people_book->page, "policy");
  scene->close_people_book();
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_FALSE(scene->people_book->visible());
  if (!scene->tab.empty()) scene->close_page();

  // In person: talk, give a helm from the bag, take the hat back.
  beside(ana);
  sim().player["bag"]["pieces"] = Value::array();
  ASSERT_TRUE(Grid::store_piece(sim().player["bag"], "helm", Value::object(), 1));
  scene->talk_to_person(ana);
  frame(0.05);
  ASSERT_TRUE(scene->people_book->visible());
  EXPECT_EQ(scene->people_book->page, "talk");
  EXPECT_FALSE(scene->people_book->note.empty());
  choose("PEOPLE_GIVE_GEAR");
  ASSERT_EQ(scene->people_book->page, "gift");
  ResidentEquipment* panel = scene->people_book->equipment;
  ASSERT_NE(panel, nullptr);
  const Value& piece = sim().player["bag"]["pieces"][0];
  panel->_select(int(engine::get_int(piece, "id")));
  ASSERT_FALSE(panel->give_button->disabled());
  panel->give_button->pressed.emit();
  frame(0.05);
  EXPECT_EQ(engine::get_text(person(ana), "head"), "helm");
  EXPECT_EQ(Grid::count(sim().player["bag"], "helm"), 0);
  Button* hat = named(scene->people_book, "TakeHat");
  ASSERT_NE(hat, nullptr);
  hat->pressed.emit();
  frame(0.05);
  EXPECT_EQ(engine::get_text(person(ana), "head"), "");
  EXPECT_EQ(Grid::count(sim().player["bag"], "helm"), 1);

  // Dismissing another from beside it.
  beside(bo);
  scene->people_book->close();
  scene->talk_to_person(bo);
  frame(0.05);
  choose("PEOPLE_DISMISS");
  choose("PEOPLE_DISMISS_CONFIRM");
  EXPECT_EQ(Residents::find_resident(sim(), bo), nullptr);
  EXPECT_EQ(engine::get_text(sim().reports.back(), "key"), "NEWS_LEFT");
  EXPECT_EQ(Defense::state(sim())["roster"], Value::array({ana}));
  EXPECT_EQ(scene->selected_person, -1);
  EXPECT_FALSE(scene->people_book->visible());
  EXPECT_FALSE(scene->has_world_modal());

  // Saved and loaded, the village is the same. The test scene's training mark is the fixture's,
  // which the save checks refuse: a new village's takes its place.
  const Village fresh(0);
  sim().player["training"] = fresh.player["training"];
  // Loading fills a resident's defaults in; from then on a save and a load change nothing.
  const auto reload = [](const Value& section, Village& into) {
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
    ASSERT_EQ(decoded.error, engine::Error::OK) << engine::error_name(decoded.error);
    ASSERT_TRUE(Migration::restore_sim(into, decoded, "vellmar"));
  };
  const Value first = testing::through_text(testing::section_of(sim()));
  Village back(0), again(0);
  reload(first, back);
  const Value second = testing::through_text(testing::section_of(back));
  reload(second, again);
  const Value third = testing::through_text(testing::section_of(again));
  for (const auto& [key, value] : second["data"].items())
    EXPECT_EQ(engine::canonical(third["data"][key]), engine::canonical(value)) << key;
  EXPECT_EQ(third["data"].size(), second["data"].size());
  // What the people book changed is in the save.
  for (const char* key : {"heard_reports", "bag", "defense"})
    EXPECT_EQ(engine::canonical(second["data"]["player"][key]),
              engine::canonical(first["data"]["player"][key]))
        << key;
  EXPECT_EQ(engine::canonical(second["data"]["reports"]), engine::canonical(first["data"]["reports"]));
  ASSERT_EQ(back.people.size(), 1u);
  EXPECT_EQ(engine::get_int(back.people[0], "id"), ana);
  EXPECT_EQ(engine::get_text(back.people[0], "head"), "");
}

}  // namespace
}  // namespace vellmar
