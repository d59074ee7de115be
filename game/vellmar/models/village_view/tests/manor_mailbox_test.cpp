// The manor mailbox's flag and the unread-letter count it follows, and a village at work under
// the real rules as the overlay and the mailbox show it.
#include "game/vellmar/models/village_view/manor_mailbox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::Value;

TEST(ManorMailbox, StepBeforeTheFlagExistsDoesNothing) {
  ManorMailbox box;
  box.set_unread(true);
  box.step(0.5, 1.0);
  EXPECT_DOUBLE_EQ(box.flag_angle, ManorMailbox::REST);
}

class MailboxTest : public testing::StockTest {
 protected:
  MailboxTest() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.display(0.016);
      view.sync(0.016);
    }
  }
  World world;
  VillageView view;
};

TEST_F(MailboxTest, UnreadLettersSkipReadAndExpiredOnes) {
  village.day = 10;
  EXPECT_EQ(Quests::unread_mail_count(village), 0);
  Quests::letter(village, "fresh", "new letter", Value::object());
  Quests::letter(village, "seen", "old letter", Value{{"read", true}});
  Quests::letter(village, "stale", "late letter", Value{{"expire_day", 9}});
  Quests::letter(village, "today", "last day", Value{{"expire_day", 10}});
  EXPECT_EQ(Quests::unread_mail_count(village), 2);
  // A letter of an older save without metadata counts as unread.
  Quests::state(village)["mail"]["bare"] = "no metadata";
  EXPECT_EQ(Quests::unread_mail_count(village), 3);
}

TEST_F(MailboxTest, TheFlagRisesForMailAndLiesDownOnceItIsRead) {
  const engine::World& w = view.world3d;
  ASSERT_TRUE(w.alive(view.mailbox.node));
  EXPECT_EQ(w.node(view.mailbox.node)->name, "ManorMailbox");
  ASSERT_TRUE(w.node(view.mailbox.cabinet)->mesh);
  ASSERT_TRUE(w.node(view.mailbox.flag)->mesh);
  // Beside the manor, at the walking height, its bubble point 1.14 higher.
  const Cell manor = Land::cell(village.manor_site);
  const engine::Vec3 at = engine::translation_of(w.global_transform(view.mailbox.node));
  EXPECT_NEAR(at.x, manor.x + 1.62, 1e-5);
  EXPECT_NEAR(at.z, manor.y + 1.82, 1e-5);
  EXPECT_NEAR(at.y, view.actor_height({manor.x + 1.62, manor.y + 1.82}) + 0.004, 1e-5);
  EXPECT_NEAR(view.mailbox.bubble_anchor().y, at.y + 1.14, 1e-5);

  frames(5);
  EXPECT_DOUBLE_EQ(view.mailbox.flag_angle, ManorMailbox::REST);
  Quests::letter(village, "welcome", "a letter", Value::object());
  frames(1);
  // One frame closes 1 - e^(-0.16) of the way up.
  const double first =
      ManorMailbox::REST + (0.06 * std::sin(3.8 * view.water_clock) - ManorMailbox::REST) *
                               (1.0 - std::exp(-10.0 * 0.016));
  EXPECT_NEAR(view.mailbox.flag_angle, first, 1e-9);
  frames(60);
  EXPECT_LE(std::abs(view.mailbox.flag_angle), 0.07);  // up, fluttering
  Quests::state(village)["mail_meta"]["welcome"]["read"] = true;
  frames(120);
  EXPECT_NEAR(view.mailbox.flag_angle, ManorMailbox::REST, 1e-6);
}

// A working village under the real rules: hungry, at work, with a dry field and a new letter.
TEST(VillageOverlayScenario, HungerWorkDryFieldAndMail) {
  testing::VillageScope config(testing::set_global("initial_copper", 10000));
  Village v(7);
  testing::build_mid_village(v);
  // Without its kitchen the village has nowhere to feed anyone.
  for (int site : v.sites("canteen")) ASSERT_TRUE(demolish(v, site, site, "canteen").ok);
  // Empty warehouses, so the gatherers have somewhere to bring their batches.
  for (int site : v.sites("warehouse")) {
    ItemGridRecord& grid = inventory_grid(*v.house(site));
    grid = Grid::create(int(engine::get_int(grid, "w")), int(engine::get_int(grid, "h")));
  }
  v.fit_cache.clear();
  ++v.inventory_revision;
  std::vector<int> sites;
  for (const auto& [key, house] : v.houses.items())
    if (Residents::job_capacity(v, std::stoi(key)) > 0) sites.push_back(std::stoi(key));
  for (std::size_t i = 0; i + 2 < v.people.size(); ++i)
    for (int site : sites) {
      Economy::sign(v, v.people[i], site);
      if (engine::get_int(v.people[i], "contract", -1) == site) break;
    }
  testing::run_until(v, testing::hour(10.5));
  // The last resident has gone without food and waits for a meal that no kitchen cooks.
  ResidentRecord& hungry = v.people.back();
  const std::int64_t hungry_id = engine::get_int(hungry, "id");
  hungry["hunger"] = 0.0;
  for (int i = 0; i < 3; ++i) testing::run_until(v, testing::hour(10.5) + 0.0001 * (i + 1));
  ASSERT_EQ(engine::get_text(hungry, "status"), "RESIDENT_WAIT_MEAL");
  // A field sown and left dry.
  const std::vector<int> farms = v.sites("farm");
  ASSERT_FALSE(farms.empty());
  BuildingRecord& field = *v.house(farms[0]);
  field["crop"] = "rice";
  field["growth"] = 0.3;
  field["moisture"] = 0;
  Quests::letter(v, "harvest_notice", "the river is high", Value::object());

  World world;
  world.setup(v);
  world.display(0.0);
  VillageView view;
  view.start(world, true);
  view.set_size({1280.0f, 720.0f});
  for (int i = 0; i < 40; ++i) {
    world.display(0.016);
    view.sync(0.016);
  }
  const WorkProgress& o = *view.work_progress;
  bool hungry_bubble = false;
  for (const WorkProgress::Intent& in : o.intents)
    if (std::llround(in.seed / 0.73) == hungry_id) {
      hungry_bubble = true;
      EXPECT_EQ(IntentBubble::icon(in.record), "steamed_rice");
      EXPECT_EQ(IntentBubble::badge(in.record), "!");
      EXPECT_EQ(IntentBubble::priority(in.record), 100);
    }
  EXPECT_TRUE(hungry_bubble);
  for (std::size_t i = 1; i < o.intents.size(); ++i)
    EXPECT_GE(IntentBubble::priority(o.intents[i - 1].record),
              IntentBubble::priority(o.intents[i].record));
  // A worker in the middle of a batch has a bar with its status line.
  bool mid_batch = false;
  for (const WorkProgress::Bar& bar : o.bars) {
    EXPECT_GT(bar.ratio, 0.0);
    EXPECT_LE(bar.ratio, 1.0);
    EXPECT_FALSE(bar.text.empty());
    if (bar.ratio < 1.0) mid_batch = true;
  }
  EXPECT_TRUE(mid_batch);
  ASSERT_FALSE(o.dry_crops.empty());
  const MapPoint lot = Land::lot_point(farms[0]);
  EXPECT_TRUE(std::any_of(o.dry_crops.begin(), o.dry_crops.end(), [&](const engine::Vec3& p) {
    return std::abs(p.x - lot.x) < 1e-5 && std::abs(p.z - lot.y) < 1e-5;
  }));
  EXPECT_LE(std::abs(view.mailbox.flag_angle), 0.07);
}

}  // namespace
}  // namespace vellmar
