// A month of town days on the real rules, headless: a daily commission taken at the board and
// delivered, the commons completed over two days, a fair gift deposited and handed in on the
// morning of day 14, the weekly board's first opening on day 30; each story once for a player in
// training and none for one who skips it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

struct Month {
  testing::VillageScope config;
  Village v{1};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  TownLayer* layer = nullptr;

  explicit Month(const char* training) {
    v.player["training"] = training;
    town.sim = &v;
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    layer->layout({1280, 720});
    town.frame(1280, 720);
    morning();
  }
  void morning() { v.clock = 10.0 / 24.0; }
  // To bed at nine and up at dawn, then into town at ten.
  void sleep() {
    v.clock = 21.0 / 24.0;
    town.close_panel();
    ASSERT_TRUE(sleep_until_dawn(v)) << "day " << v.day;
    morning();
  }
  void frame() { tree.process_frame(0.016); }
  void give(const char* item, int amount) {
    ItemGridRecord& bag = v.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, item, Value::object(), amount, Grid::next_id(bag)));
  }
  void press(std::string_view card, std::string_view button) {
    auto* c = layer->panel->find_named<ui::Control>(card);
    ASSERT_NE(c, nullptr) << card;
    auto* b = c->find_named<ui::Button>(button);
    ASSERT_NE(b, nullptr) << card << " " << button;
    b->pressed.emit();
    frame();
  }
  // Today's account is made by the first sum booked and dropped at each day's end: read where
  // it may be missing (a read-only record's [] would reach past its end).
  std::int64_t other_income() const {
    const Value* today = engine::find(v.player, "cash_today");
    return today ? engine::get_int(*today, "other") : 0;
  }
};

void live_a_month(const char* training, bool stories) {
  Month m(training);
  Village& v = m.v;
  SCOPED_TRACE(training);

  // Day 1: today's daily commission, taken at the board, its goods gathered and handed in.
  m.town.open_quest_board();
  m.frame();
  const std::vector<std::string> offered = Quests::offers(v, "daily");
  ASSERT_EQ(offered.size(), 1u);
  const std::string id = offered.front();
  const Quests::CommissionRow& row = *Quests::catalog("daily").find(id);
  m.press("CommissionCard_daily_" + id, "Accept");
  ASSERT_EQ(engine::get_text(Quests::active_commission(v, "daily"), "id"), id);
  m.give(row.item.c_str(), int(row.quantity));
  // Gathered by the player's own hand since taking it, as the gathering rules count it.
  if (row.fresh) Quests::record(v, Quests::fresh_key(id, Value::array({row.title, row.recipient, row.item})), row.quantity);
  const std::int64_t copper = v.copper, other = m.other_income();
  if (row.recipient == "board") {
    m.press("CommissionCard_daily_" + id, "Deliver");
  } else {
    Quests::register_town_bond(v, row.recipient);
    m.town.deliver_commission("daily", row.recipient);
  }
  EXPECT_EQ(v.copper, copper + row.reward);
  EXPECT_EQ(m.other_income(), other + row.reward) << "paid as other income";
  EXPECT_TRUE(Quests::active_commission(v, "daily").is_null());

  // Days 2 and 3: the commons, wood first, then stone and cloth; the last raises the flag.
  m.sleep();
  m.give("wood", 12);
  m.town.open_commons();
  m.frame();
  m.press("Quota_wood", "Donate");
  EXPECT_EQ(Quests::count(v, "donated_wood"), 12);
  m.sleep();
  m.give("rock", 8);
  m.give("cloth", 2);
  m.town.open_commons();
  m.frame();
  m.press("Quota_rock", "Donate");
  EXPECT_FALSE(Quests::commons_ready(v));
  m.press("Quota_cloth", "Donate");
  EXPECT_TRUE(Quests::commons_ready(v));
  EXPECT_EQ(Quests::story_seen(v, "S17"), stories);

  // Day 13: a spring gift deposited; handed in by the board on the morning of day 14.
  while (v.day < 13) m.sleep();
  m.give("seed_wild", 1);
  m.town.open_commons();
  m.frame();
  m.press("Fair_0", "Deposit");
  EXPECT_EQ(Quests::count(v, "fair_deposit_0"), 1);
  const std::int64_t before_fair = v.copper;
  m.sleep();
  ASSERT_EQ(v.day, 14);
  EXPECT_EQ(Quests::count(v, "fair_0"), 1);
  EXPECT_EQ(Quests::count(v, "fair_deposit_0"), 0);
  EXPECT_EQ(v.copper, before_fair + 24);
  m.town.open_commons();
  m.frame();
  m.press("FairBar", "JoinFair");
  EXPECT_EQ(Quests::count(v, "fair_0"), 1) << "attended once today";
  EXPECT_FALSE(Quests::story_seen(v, "S16_0")) << "the board handed it in";

  // Day 30: the weekly board opens for the first time, by day.
  while (v.day < 30) m.sleep();
  m.town.open_quest_board();
  m.frame();
  EXPECT_EQ(Quests::count(v, "board_opening"), 1);
  EXPECT_EQ(Quests::story_seen(v, "S15"), stories);
  m.sleep();
  m.town.open_quest_board();
  m.frame();
  // Each story once, on the day it first played.
  const Value& seen = Quests::state(v)["stories_seen"];
  if (stories) {
    EXPECT_EQ(engine::get_int(seen, "S15"), 30);
    EXPECT_EQ(engine::get_int(seen, "S17"), 3);
  }
  for (const char* key : {"S15", "S17", "S16_0", "S16_1"}) {
    EXPECT_EQ(engine::has(seen, key), stories && std::string_view(key) != "S16_0" &&
                                          std::string_view(key) != "S16_1")
        << key;
  }
}

TEST(TownBoardDays, AMonthInTrainingPlaysEachStoryOnce) { live_a_month("guided", true); }

TEST(TownBoardDays, AMonthSkippingTheTrainingPlaysNone) { live_a_month("skip", false); }

}  // namespace
}  // namespace vellmar
