// The resident roster on the real scene and the real rules: the residents tab replaces the book's
// old list, a carter and two miners are hired through the register's post roster, three days
// run on the village's own clock with the carter on shift, and reopened, each keeps his seat.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/line_edit.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/models/village_view/figures/staff_stage.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/ui/residents/post_slots.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"

namespace vellmar {
namespace {

using engine::ui::Button;

class BookScene : public testing::ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct RosterScene : testing::SceneTest {
  int yard = -1, mine = -1, home = -1;
  void SetUp() override {
    mount(std::make_unique<BookScene>());
    std::vector<int> free;
    for (int site = 0; site < Land::CELL_COUNT && free.size() < 3; site += 7)
      if (!sim().house(site) && site != sim().manor_site) free.push_back(site);
    ASSERT_EQ(free.size(), 3u);
    yard = free[0], mine = free[1], home = free[2];
    sim().add_house(yard, "freight");
    sim().add_house(mine, "mine");
    (*sim().house(mine))["level"] = 3;
    sim().add_house(home, "home");
    (*sim().house(home))["level"] = 3;
  }
  std::int64_t resident(const std::string& name) {
    ResidentRecord& p = testing::add_resident(sim(), name);
    p["home_site"] = home;
    return engine::get_int(p, "id");
  }
  ResidentRoster* roster() {
    return scene->village_book ? scene->village_book->find_named<ResidentRoster>("PostRoster")
                               : nullptr;
  }
  Button* named(const std::string& name) {
    return scene->village_book ? scene->village_book->find_named<Button>(name) : nullptr;
  }
  // Puts the player where the avatar can act on the site.
  bool stand_by(int site) {
    const MapPoint at = Land::lot_point(site);
    for (double dx = -2.0; dx <= 2.0; dx += 0.25)
      for (double dy = -2.0; dy <= 2.0; dy += 0.25) {
        place_player(at.x + dx, at.y + dy);
        if (scene->pioneer.in_reach("site", site)) return true;
      }
    return false;
  }
  void hire(int site, std::int64_t id) {
    scene->close_village_book();
    scene->selected_person = id;
    scene->open_village_book("详情", site);
    ASSERT_NE(roster(), nullptr) << site;
    roster()->choose(id);
    ASSERT_NE(named("AssignSelected"), nullptr);
    ASSERT_FALSE(named("AssignSelected")->disabled()) << named("AssignSelected")->text();
    named("AssignSelected")->pressed.emit();
    frame(0.05);
  }
};

TEST_F(RosterScene, TheResidentsTabIsTheRoster) {
  const std::int64_t a = resident("Ana");
  resident("Bo");
  scene->change_tab("乡民");
  for (int i = 0; i < 3; ++i) frame(0.05);
  auto* page = scene->content->find_named<ResidentRoster>("ResidentRoster");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cards.size(), 2u);
  EXPECT_EQ(page->selected, a);
  EXPECT_EQ(scene->selected_person, a);
  ASSERT_NE(page->find_named<engine::ui::LineEdit>("ResidentRename"), nullptr);
  EXPECT_EQ(page->find_named<engine::ui::LineEdit>("ResidentRename")->text(), "Ana");
  EXPECT_NE(scene->content->find_child("Issue" + std::to_string(a)), nullptr);
}

TEST_F(RosterScene, ACarterAndTwoMinersHiredThroughThePaneWorkThreeDaysAndKeepTheirSeats) {
  const std::int64_t carter = resident("Carter"), m1 = resident("Miner"), m2 = resident("Digger");
  for (int i = 0; i < 2; ++i) Grid::store_piece(sim().player["bag"], "wood_pick", engine::Value::object(), 1);
  hire(yard, carter);
  EXPECT_EQ(engine::get_int(*Residents::find_resident(sim(), carter), "contract", -1), yard);
  ASSERT_TRUE(stand_by(mine)) << "the avatar reaches the mine";
  hire(mine, m1);
  hire(mine, m2);
  ASSERT_EQ(Mining::site_for(sim(), m1), mine);
  ASSERT_EQ(Mining::site_for(sim(), m2), mine);
  scene->close_village_book();
  // Three days on the village's clock; the carter's shift sees him on the move.
  bool carter_moved = false;
  const std::int64_t first_day = sim().day;
  for (int d = 0; d < 3; ++d) {
    for (int step = 0; step < 20000 && sim().clock < 0.8 &&
                       !engine::get_bool(sim().player, "passed_out");
         ++step) {
      update(sim(), 0.5);
      const ResidentRecord* c = Residents::find_resident(sim(), carter);
      ASSERT_NE(c, nullptr);
      if (engine::get_bool(*c, "moving")) carter_moved = true;
    }
    ASSERT_TRUE(sleep_until_dawn(sim(), engine::get_bool(sim().player, "passed_out")));
  }
  EXPECT_EQ(sim().day, first_day + 3);
  EXPECT_TRUE(carter_moved);
  EXPECT_EQ(engine::get_int(*Residents::find_resident(sim(), carter), "contract", -1), yard);
  // Reopened: each miner in his seat, the carter in the yard's.
  scene->open_village_book("详情", mine);
  ASSERT_NE(roster(), nullptr);
  EXPECT_EQ(named("StaffedPost0")->text(), "Miner");
  EXPECT_EQ(named("StaffedPost1")->text(), "Digger");
  EXPECT_NE(named("EmptyPostSlot2"), nullptr);
  // The staff stage at the head of the posts shows both miners on their seats' marks, each with
  // the pick he took along, and points at the chosen one.
  auto* stage = scene->village_book->find_named<StaffStage>("StaffStage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->workers.size(), 2u);
  EXPECT_EQ(engine::get_int(stage->workers[0].record, "id"), m1);
  EXPECT_EQ(stage->workers[0].seat, 0);
  EXPECT_EQ(stage->workers[1].seat, 1);
  EXPECT_EQ(engine::get_text(stage->workers[1].record, "work_tool"), "wood_pick");
  EXPECT_TRUE(stage->split_slots);
  roster()->choose(m2);
  frame(0.05);
  EXPECT_EQ(stage->selected_id, m2);
  EXPECT_TRUE(stage->pointer_shown);
  scene->close_village_book();
  scene->open_village_book("详情", yard);
  EXPECT_EQ(named("StaffedPost0")->text(), "Carter");
  // The carter pushes his cart on the yard's stage; the village's own record stays as it was.
  const ResidentRecord before = *Residents::find_resident(sim(), carter);
  stage = scene->village_book->find_named<StaffStage>("StaffStage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->workers.size(), 1u);
  for (int i = 0; i < 40; ++i) frame(0.05);
  EXPECT_GT(stage->elapsed, 1.0);
  EXPECT_FALSE(stage->pointer_shown);  // a lone worker gets no pointer
  EXPECT_TRUE(stage->stage.node(stage->loads.handcart(stage->workers[0].figure.node))->visible);
  EXPECT_EQ(*Residents::find_resident(sim(), carter), before);
}

}  // namespace
}  // namespace vellmar
