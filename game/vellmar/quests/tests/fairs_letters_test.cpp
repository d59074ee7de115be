// Fairs, the commons book and the letters: every message of the booth, deposits, donations up to
// the quota, and the mailbox's senders, ranks, actionable letters and track targets.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using Ids = std::vector<std::string>;

// Looks the display name up in the catalog, so the expected messages below follow the catalog's
// wording instead of repeating it.
std::string name(const char* item) { return Catalog::NAMES().at(item); }

// The scope is declared before the village, so it is set up first and torn down last; a member
// moved above it would be built without it.
struct Booth : ::testing::Test {
  testing::VillageScope config;
  Village v{3};

  // Adds units wherever the bag has room. A failed ASSERT here leaves only this helper, not the
  // calling test, which then runs on and fails at its own checks.
  void to_bag(const char* item, int amount) {
    ItemGridRecord& bag = v.player["bag"];
    ASSERT_TRUE(Grid::add_units(bag, item, Value::object(), amount, Grid::next_id(bag)));
  }
  // Puts the stack on the fixed cell {1, 0}, so a test can lay one kind on the hotbar this way.
  void to_hotbar(const char* item, int amount) {
    ItemGridRecord& bar = v.player["hotbar"];
    ASSERT_TRUE(Grid::put_at(bar, item, Value::object(), amount, {1, 0}, Grid::next_id(bar)));
  }
  int in(const char* grid, const char* item) { return Grid::count(v.player[grid], item); }
};

TEST_F(Booth, AttendingPaysOncePerFairDay) {
  v.day = 13;
  EXPECT_EQ(Quests::attend(v), "集会在每季十四举行。");
  v.day = 14;
  EXPECT_TRUE(Quests::fair_open(v));
  // The refused visit must leave no attendance behind, since the same day's next call with goods
  // in hand is still accepted.
  EXPECT_EQ(Quests::attend(v), "请带一份" + name("seed_wild") + "参会。");
  to_bag("seed_wild", 1);
  to_hotbar("seed_wild", 1);
  // Read after the refusals, so the later check covers the paid visit and the repeat together: 24
  // once, not 48.
  const std::int64_t copper = v.copper;
  EXPECT_EQ(Quests::attend(v), "街坊收下了" + name("seed_wild") + "，回赠二十四文。");
  EXPECT_EQ(in("bag", "seed_wild"), 0);  // the bag before the hotbar
  EXPECT_EQ(Quests::attend(v), "今日已参会。");
  EXPECT_EQ(v.copper, copper + 24);
  EXPECT_EQ(Quests::count(v, "fair_0"), 1);
  // The last fair is kept as the day number, while fair_0 counts visits to the first season's
  // fair.
  EXPECT_EQ(Quests::count(v, "fair_last"), 14);
  // A make-up day after a rescue.
  v.day = 15;
  EXPECT_FALSE(Quests::fair_open(v));
  // The make-up counter holds the day it opens, so 15 opens day 15, which was closed a line
  // earlier.
  Quests::set_count(v, "fair_makeup_day", 15);
  EXPECT_TRUE(Quests::fair_open(v));
}

TEST_F(Booth, DepositsWaitForTheirFair) {
  v.day = 14;
  // Seasons run from 0 to 3; an index on either side is refused before goods are looked at, as the
  // bag is still empty.
  EXPECT_EQ(Quests::deposit_fair(v, 4), "没有这场集会。");
  EXPECT_EQ(Quests::deposit_fair(v, -1), "没有这场集会。");
  EXPECT_EQ(Quests::deposit_fair(v, 1), "需要" + name("crucian") + "一份。");
  to_bag("crucian", 1);
  EXPECT_EQ(Quests::deposit_fair(v, 1), "已寄存，集会当晨由告示亭代交。");
  // The first deposit took the only crucian, so this answer shows that the check for an earlier
  // deposit comes before the check for goods.
  EXPECT_EQ(Quests::deposit_fair(v, 1), "已经寄存一份。");
  EXPECT_EQ(Quests::count(v, "fair_1"), 0);  // another season's deposit only waits
  // Today's season on its fair day attends at once.
  to_bag("seed_wild", 1);
  EXPECT_EQ(Quests::deposit_fair(v, 0), "街坊收下了" + name("seed_wild") + "，回赠二十四文。");
  // The summer fair uses the deposit and leaves no counter behind.
  v.day = 28 + 14;
  // A fresh crucian in the bag tells the two sources apart: if the fair took from the bag instead
  // of the deposit, the count below would be 0.
  to_bag("crucian", 1);
  EXPECT_EQ(Quests::attend(v), "街坊收下了" + name("crucian") + "，回赠二十四文。");
  EXPECT_EQ(in("bag", "crucian"), 1);
  // The key itself must go, not just drop to zero.
  EXPECT_FALSE(engine::has(Quests::state(v)["counts"], "fair_deposit_1"));
}

TEST_F(Booth, CommonsTakeOnlyWhatTheQuotaLacks) {
  EXPECT_EQ(Quests::contribute(v, "iron"), "公捐簿没有这一项。");
  EXPECT_EQ(Quests::contribute(v, "wood"), "请随身带来" + name("wood") + "。");
  // With 9 already given, a bag of 20 loses only 3, which puts the wood quota at 12 and leaves 17
  // in the bag.
  Quests::set_count(v, "donated_wood", 9);
  to_bag("wood", 20);
  EXPECT_EQ(Quests::contribute(v, "wood"), "收讫 " + name("wood") + " ×3。");
  EXPECT_EQ(in("bag", "wood"), 17);
  EXPECT_EQ(Quests::contribute(v, "wood"), "这一项已筹足。");
  EXPECT_FALSE(Quests::commons_ready(v));
  to_bag("rock", 8);
  // Cloth goes on the hotbar to show that a donation is taken from there as well as from the bag.
  to_hotbar("cloth", 2);
  EXPECT_EQ(Quests::contribute(v, "rock"), "收讫 " + name("rock") + " ×8。");
  // The donation that fills the last open quota answers with the banner message in place of the
  // usual receipt.
  EXPECT_EQ(Quests::contribute(v, "cloth"), "市集已立起新商旗。");
  EXPECT_TRUE(Quests::commons_ready(v));
  EXPECT_EQ(Quests::progress(v, "commons"), 1);
}

TEST_F(Booth, FairsCountSeasonsEverAttended) {
  const char* goods[] = {"seed_wild", "crucian", "millet", "winter_cabbage"};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(Quests::progress(v, "fairs"), s);
    v.day = 28 * s + 14;
    // Two units, one for each of the two visits in this round.
    to_bag(goods[s], 2);
    Quests::attend(v);
    // Four seasons of 28 days make a year, so the first round goes from day 14 to day 126, again a
    // fair day of season 0.
    v.day += 28 * 4;  // the same season of the next year adds no new season
    Quests::attend(v);
  }
  EXPECT_EQ(Quests::progress(v, "fairs"), 4);
}

// The sender is the text before the full-width colon with the letter verb cut from its end. An
// empty name, a missing colon or a name over eight characters falls back to 乡邻; eight characters
// pass and nine do not, counted as characters rather than bytes. A space inside the name stays.
TEST(LetterSenders, ReadFromTheBody) {
  struct Row {
    const char* body;
    const char* sender;
  };
  for (const Row& r : {Row{"沈潮捎信：鱼汛到了。", "沈潮"}, Row{"老 王来信：好。", "老 王"},
                       Row{"：无名。", "乡邻"}, Row{"一二三四五六七八九：太远。", "乡邻"},
                       Row{"一二三四五六七八：刚好。", "一二三四五六七八"},
                       Row{"留笺：只有动词。", "乡邻"}, Row{"没有冒号的信。", "乡邻"}}) {
    EXPECT_EQ(engine::get_text(Quests::infer_mail_meta("note", r.body), "sender"), r.sender)
        << r.body;
  }
}

struct Mailbox : Booth {
  // Moves the village to the letter's day and leaves it there, so a test sets the day it wants
  // after its last send.
  void send(const char* key, std::int64_t day, Value meta = Value::object()) {
    v.day = day;
    ASSERT_TRUE(Quests::letter(v, key, "乡亲来信：你好。", meta));
  }
};

TEST_F(Mailbox, ListingRanksUnreadThenActionableThenReadThenExpired) {
  v.player["received_rod"] = false;
  send("rod", 9);
  Quests::mark_mail_read(v, "rod");  // read, and still actionable: the rod is not received
  send("note3", 3);
  send("noteb", 9);
  Quests::mark_mail_read(v, "noteb");
  send("fair", 5, {{"kind", "seasonal"}, {"expire_day", 10}});
  send("late", 9);  // same day as noteb, sent later
  v.day = 10;
  // Unread letters come newest first by day (9, 5, 3). The read ones follow, with rod ahead of
  // noteb because it still asks for something. The notice still counts on day 10, its expiry day
  // itself.
  EXPECT_EQ(Quests::sorted_mail_keys(v), (Ids{"late", "fair", "note3", "rod", "noteb"}));
  EXPECT_EQ(Quests::unread_mail_count(v), 3);
  v.day = 11;  // the notice is past its day: out of the unread count, last in "all"
  EXPECT_TRUE(Quests::is_mail_expired(v, "fair"));
  EXPECT_EQ(Quests::unread_mail_count(v), 2);
  // The notice was never read, yet expiry outranks that and sends it to the end.
  EXPECT_EQ(Quests::sorted_mail_keys(v), (Ids{"late", "note3", "rod", "noteb", "fair"}));
  EXPECT_EQ(Quests::sorted_mail_keys(v, "unread"), (Ids{"late", "note3"}));
  EXPECT_EQ(Quests::sorted_mail_keys(v, "action"), (Ids{"rod"}));

  Quests::mark_all_mail_read(v);
  // A copy of the whole book, so the second marking must change nothing at all, not merely keep
  // the unread count at zero.
  const Value once = Quests::state(v);
  Quests::mark_all_mail_read(v);
  EXPECT_EQ(Quests::state(v), once);
  EXPECT_EQ(Quests::unread_mail_count(v), 0);
  // A key with no letter behind it must not gain metadata, unlike the bare letter in the next
  // test.
  Quests::mark_mail_read(v, "nobody");
  EXPECT_FALSE(engine::has(Quests::state(v)["mail_meta"], "nobody"));
}

TEST_F(Mailbox, MarkingALetterWithoutMetadataGivesItDefaults) {
  v.day = 4;
  // Written straight into the book, past Quests::letter, so the letter has a body but no metadata
  // entry.
  Quests::state(v)["mail"]["ferry"] = "金渡捎信：喝茶。";
  Quests::mark_mail_read(v, "ferry");
  const Value& meta = Quests::state(v)["mail_meta"]["ferry"];
  // The missing entry is filled on marking: the sender is read from the body, the day is the
  // current one and the sequence starts at 1.
  EXPECT_EQ(engine::get_text(meta, "sender"), "金渡");
  EXPECT_TRUE(engine::get_bool(meta, "read"));
  EXPECT_EQ(engine::get_int(meta, "day"), 4);
  EXPECT_EQ(engine::get_int(meta, "seq"), 1);
  const Quests::LetterRecord r = Quests::mail_entry(v, "ferry");
  EXPECT_EQ(r.title, "老渡口叙旧帖");
  EXPECT_TRUE(r.actionable);  // the errand is not claimed
}

TEST_F(Mailbox, ActionableLettersByTheirOwnRule) {
  struct Row {
    const char* key;
    std::function<void(Village&)> settle;
  };
  // Each row pairs a letter with the one change that settles it. For weekly_board and mastery the
  // value written is 0, so the presence of the key settles them, not its size.
  const std::vector<Row> rows = {
      {"rod", [](Village& x) { x.player["received_rod"] = true; }},
      {"copper_lesson", [](Village& x) { Quests::set_count(x, "smith_lesson", 1); }},
      {"initiation", [](Village& x) { Quests::set_count(x, "hunter_member", 1); }},
      {"survey", [](Village& x) { Quests::state(x)["claimed"]["survey"] = 1; }},
      {"ferry", [](Village& x) { Quests::state(x)["claimed"]["ferry"] = 1; }},
      {"weekly_board", [](Village& x) { Quests::set_count(x, "board_opening", 0); }},
      {"gift_custom", [](Village& x) { Quests::set_count(x, "gift", 1); }},
      {"hearth_invite", [](Village& x) { Quests::set_count(x, "cooked_once", 1); }},
      {"first_craft", [](Village& x) { Skills::gain(x, "craft", 1); }},
      {"canteen_plan", [](Village& x) { x.add_house(2 * Land::CELL_COUNT + 8, "canteen"); }},
      {"warehouse_plan", [](Village& x) { x.add_house(2 * Land::CELL_COUNT + 8, "warehouse"); }},
      {"mastery", [](Village& x) { Quests::state(x)["paths"]["fish5"] = 0; }},
      {"timber_trade", [](Village& x) { x.player["economy"]["recipes"].push_back("timber_wood"); }},
      {"waterworks_tip", [](Village& x) { x.add_house(2 * Land::CELL_COUNT + 8, "water_pestle"); }},
      {"pasture_pack_tip", [](Village& x) { Quests::set_count(x, "made_pack_hide", 1); }},
  };
  for (const Row& row : rows) {
    // A new village for each row keeps one row's settling from hiding a fault in another.
    Village x{3};
    x.day = 3;
    x.player["received_rod"] = false;
    ASSERT_TRUE(Quests::letter(x, row.key, "来信：事。", Value::object()));
    EXPECT_TRUE(Quests::is_mail_actionable(x, row.key)) << row.key;
    row.settle(x);
    EXPECT_FALSE(Quests::is_mail_actionable(x, row.key)) << row.key;
  }
  // A letter tracking a story: actionable while the story is open and short of its target.
  {
    Village x{3};
    x.day = 3;
    // Free training and a seen intro set the scene in which the seed story is open; the next
    // assertion checks that before the letter relies on it.
    x.player["training"] = "free";
    x.player["intro_seen"] = true;
    ASSERT_TRUE(Quests::story_open(x, "seed"));
    Quests::letter(x, "tip", "来信：事。", Value{{"track", "seed"}});
    EXPECT_TRUE(Quests::is_mail_actionable(x, "tip"));
    // Reaching the target is enough to quiet the letter; the story has not been claimed at this
    // point.
    Economy::award(x, "seed");
    EXPECT_FALSE(Quests::is_mail_actionable(x, "tip"));
  }
  // An expired letter and a letter of no rule or story ask for nothing.
  Village x{3};
  x.day = 3;
  Quests::letter(x, "rod", "来信：事。", Value{{"expire_day", 2}});
  EXPECT_FALSE(Quests::is_mail_actionable(x, "rod"));
  Quests::letter(x, "chat", "来信：事。", Value::object());
  EXPECT_FALSE(Quests::is_mail_actionable(x, "chat"));
}

TEST_F(Mailbox, TrackTargetsFollowThePriors) {
  v.day = 10;
  v.player["training"] = "free";
  v.player["intro_seen"] = true;
  EXPECT_EQ(Quests::mail_track_target(v, "survey"), "survey");
  EXPECT_EQ(Quests::mail_track_target(v, "nothing_like_it"), "");
  // A claimed errand is no longer a target, though its id is still known.
  Quests::state(v)["claimed"]["ferry"] = 1;
  EXPECT_EQ(Quests::mail_track_target(v, "ferry"), "");
  // A story whose prior is not claimed leads to the earliest open one on the way.
  const Quests::StoryRow* woodcraft = Quests::STORIES().find("woodcraft");
  ASSERT_NE(woodcraft, nullptr);
  ASSERT_FALSE(woodcraft->prior.empty());
  const std::string target = Quests::mail_track_target(v, "woodcraft");
  // An empty target is accepted here; what must not happen is pointing the player at a story that
  // is not open.
  if (!target.empty()) {
    EXPECT_TRUE(Quests::story_open(v, target)) << target;
  }
}

// The walk along priors must end when it meets a story again, both when it starts inside the loop
// (loop_a, loop_b, loop_a) and when it enters from outside through after_b.
TEST(MailTrackTarget, ALoopOfPriorsGivesNothing) {
  testing::VillageScope config(testing::all_of({
      testing::set_row("vl_tbstory", "loop_a", {{"prior", "loop_b"}, {"counter", "depth"}, {"target", 90}}),
      testing::set_row("vl_tbstory", "loop_b", {{"prior", "loop_a"}, {"counter", "depth"}, {"target", 90}}),
      testing::set_row("vl_tbstory", "after_b", {{"prior", "loop_b"}, {"counter", "depth"}, {"target", 95}}),
  }));
  Village v{3};
  v.day = 10;
  // Shows that the added rows were loaded. An unknown id also gives an empty target, so without
  // this the checks below could pass for the wrong reason.
  ASSERT_NE(Quests::STORIES().find("loop_a"), nullptr);
  EXPECT_EQ(Quests::mail_track_target(v, "loop_a"), "");
  EXPECT_EQ(Quests::mail_track_target(v, "after_b"), "");
}

}  // namespace
}  // namespace vellmar
