// The town's counters on a real town over a real village: hours, stock and prices, purchases and
// meals, the well, the panel's closing, and the fishing hut's rods, tackle and fish market; every
// refusal leaves the saved village as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Two counters that are no plot of the town, and two items of known price, for the price rule.
void test_rows(std::string_view base, json& rows) {
  // The hook is handed a table's name and its rows and may add to them. Both additions start from
  // a copy of the table's first row, so fields not set here keep values that the table already
  // holds.
  if (base == "vl_tbtownshop") {
    json row = rows[0];
    // The copied row would otherwise carry the first shop's own goods into the test counters.
    row["stock_items"] = json::array();
    // Minutes of the day: 480 to 1080 is 08:00 to 18:00. The night counter opens at 1200 (20:00)
    // and closes at 300 (05:00), so its close lies before its open, which the hours test relies
    // on.
    for (const auto& [id, open, close, markup, discount] :
         std::vector<std::tuple<const char*, int, int, double, double>>{
             {"test_discount", 480, 1080, 1.45, 0.9},
             {"test_free", 480, 1080, 1.45, 0.0},
             {"test_night", 1200, 300, 1.2, 1.0}}) {
      row["id"] = id;
      row["open_minute"] = open;
      row["close_minute"] = close;
      row["markup"] = markup;
      row["discount"] = discount;
      rows.push_back(row);
    }
  }
  if (base == "vl_tbitem") {
    json row = rows[0];
    // One row object is reused for both items. push_back copies it, so changing the id and price
    // on the next pass leaves the row already added as it was.
    for (const auto& [id, price] : std::vector<std::pair<const char*, int>>{{"test_ten", 10},
                                                                            {"test_one", 1}}) {
      row["id"] = id;
      row["price"] = price;
      rows.push_back(row);
    }
  }
}

// Members are destroyed in reverse order, so the tables in config outlive the village that reads
// them, and the pool, village and stage each outlive what is built on them. Keep this order when
// adding members.
struct TownCounters : ::testing::Test {
  testing::VillageScope config{test_rows};
  engine::ThreadPool pool{0};
  std::unique_ptr<Village> sim;
  std::unique_ptr<TownStage> stage;
  std::unique_ptr<TownLayer> layer;
  std::vector<std::string> cues;

  // gtest builds a new fixture for each test, so a test starts from fresh(). Tests that loop over
  // cases call fresh() again to cut one case off from the next.
  TownCounters() { fresh(); }
  // A new village on day 1 with 1000 copper and no town yet.
  void fresh() {
    // The layer came from the stage, and the stage was started on the village, so they go in that
    // order before the village is replaced. With stage null again, the next town() call builds a
    // new one on the new village.
    layer.reset();
    stage.reset();
    cues.clear();
    sim = std::make_unique<Village>(1);
    // With training skipped, trades queue no shop stories. A test that wants them sets this to
    // "guided" before trading.
    village().player["training"] = "skip";
    // Several tests count down from exactly this sum, for example 1000 - 50 = 950 after the first
    // rod upgrade.
    village().copper = 1000;
  }
  Village& village() { return *sim; }
  // The town over the village, with its layer, made on first use.
  TownStage& town() {
    // Because the town is made late, a test can first change the day, skills or bags, and start()
    // then sees the changed village.
    if (!stage) {
      stage = std::make_unique<TownStage>(pool);
      // Hooked up before start() so that cues given during the start are recorded too. The
      // position is dropped, since the tests compare ids alone.
      stage->cue = [this](std::string_view id, engine::Vec3) { cues.emplace_back(id); };
      layer = stage->make_layer();
      stage->start(village(), false, false);
    }
    return *stage;
  }
  void at_minute(double minute) {
    // The clock counts days, with the time as its fraction: minute 600 is 600 / 1440, about 0.417.
    // Taking the floor keeps the day and replaces the time, so the minute must stay below 1440 or
    // the day would move on.
    village().clock = std::floor(village().clock) + minute / 1440.0;
  }
  // Inside the shop at that minute, talking to its keeper over the open panel.
  void at_counter(const std::string& shop, double minute) {
    at_minute(minute);
    // A failed ASSERT returns from this helper but not from the test that called it. A caller that
    // must not go on has to ask HasFatalFailure() itself, as the refusal test does.
    ASSERT_TRUE(town().enter_room(shop)) << shop;
    // Runs after the clock and the room are set and before the keeper is looked up, so that the
    // lookup works on residents brought up to date for this minute.
    refresh_residents(town(), 0.0);
    // The speaker is an index into the residents' people, and -1 stands for nobody, hence the
    // check for zero or more below.
    town().speaker_id = town().shopkeeper();
    ASSERT_GE(town().speaker_id, 0) << "the keeper of " << shop << " is at the counter";
    // Two separate fields: active_shop names the shop whose panel is open and is cleared on
    // closing, while speaker_shop goes with the talk and picks the farewell line.
    town().speaker_shop = shop;
    town().active_shop = shop;
  }
  void set_level(const char* skill, int level) {
    // The thresholds start at level 1, so level n is reached at entry n - 1: level 10 stores t[9],
    // and level 0 or less stores 0. The ASSERT reads the level back, which catches a level beyond
    // what the table gives.
    const auto& t = Skills::thresholds(skill);
    village().player["proficiency"][skill] = level <= 0 ? 0 : t[std::size_t(level - 1)];
    ASSERT_EQ(Skills::level(village().player, skill), level);
  }
  // A rod on the board with the given fields.
  int give_rod(const char* board, int level, int slot = -1) {
    // A slot of zero or more names a column in the board's first row, as the hotbar cases need.
    // The default of -1 takes whatever cell is empty.
    engine::Value& grid = village().player[board];
    const int id = Grid::next_id(grid);
    const Grid::Cell cell = slot >= 0 ? Grid::Cell{slot, 0} : Grid::empty_cell(grid);
    EXPECT_TRUE(Grid::place(grid, "fishing_rod", id, cell));
    // A level 1 rod is left without the field, as a plain rod piece is, so tests that upgrade it
    // also cover the missing field being read as level 1. The cast stores a 64-bit integer in the
    // value.
    if (level > 1) (*Grid::find_piece(grid, id))["rod_level"] = std::int64_t(level);
    return id;
  }
  // Looks the piece up anew on each call, so the fields read are those after the latest service.
  // The id must be on that board, because the result is dereferenced without a check.
  const ItemPieceRecord& rod(const char* board, int id) {
    return *Grid::find_piece(village().player[board], id);
  }
  // Dumps the village's whole save data as text, so comparing two dumps catches a change in any
  // saved field, not just in the ones a test thinks of. The stage's speaker, panel and cues are
  // checked separately.
  std::string saved() { return testing::section_of(village())["data"].dump(); }
};

// Item price 10 at markup 1.45 is 14.5 and gives a town price of 15, while price 1 gives 1.45 and
// so 2: the town price rounds up, not to the nearest. The asking price goes the other way: 15 x
// 0.9 = 13.5 is asked as 13, and 2 x 0.9 = 1.8 as 1. An unknown shop asks the town price
// undiscounted.
TEST_F(TownCounters, PricesFollowTheTownPriceAndTheDiscountAndNeverFallBelowOne) {
  struct Case {
    const char* shop;
    const char* item;
    std::int64_t town, asking;
  } cases[] = {
      {"test_discount", "test_ten", 15, 13},
      {"test_discount", "test_one", 2, 1},
      {"test_free", "test_ten", 15, 1},  // a discount of nothing still asks a copper
      {"no_such_shop", "test_ten", 15, 15},
      {"no_such_shop", "test_one", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Economy::town_price(village(), c.item, c.shop), c.town) << c.shop << " " << c.item;
    EXPECT_EQ(town().asking_price(c.shop, c.item), c.asking) << c.shop << " " << c.item;
  }
}

// The opening minute is included and the closing minute is not: the smith is open at 480 and at
// 1049.9 but shut at 479.5 and 1050. For the counter set from 1200 to 300, both 1300 and 100 count
// as shut, and an unknown shop is shut as well.
TEST_F(TownCounters, HoursOpenAtTheFirstMinuteCloseAtTheLastAndNeverWrapPastMidnight) {
  struct Case {
    const char* shop;
    double minute;
    bool open;
  } cases[] = {
      {"smith", 479.5, false}, {"smith", 480, true},         {"smith", 1049.9, true},
      {"smith", 1050, false},  {"test_night", 1300, false},  {"test_night", 100, false},
      {"morning_grain", 360, true}, {"morning_grain", 540, false}, {"nowhere", 700, false},
  };
  for (const Case& c : cases) {
    at_minute(c.minute);
    EXPECT_EQ(town().shop_open(c.shop), c.open) << c.shop << " at " << c.minute;
  }
  at_minute(700);
  EXPECT_FALSE(town().shop_open()) << "outdoors no shop is named";
  // The same table minutes as clock text: 480 is 08:00 and 1050 is 17:30. The fish shop runs from
  // 360 to 720, which is why the tests visit it at minute 400.
  EXPECT_EQ(town().shop_hours("smith"), std::make_pair(std::string("08:00"), std::string("17:30")));
  EXPECT_EQ(town().shop_hours("fish"), std::make_pair(std::string("06:00"), std::string("12:00")));
}

TEST_F(TownCounters, StockFollowsWhatTheVillageMakesTheRodTheDepthTheSkillAndTheSeason) {
  // Asks the town again on each use, so every check below sees the stock as it follows from the
  // village at that moment.
  const auto stock = [&](const char* shop) { return town().stock_for(shop); };
  const auto has = [&](const char* shop, const char* item) {
    const auto s = stock(shop);
    return std::find(s.begin(), s.end(), item) != s.end();
  };
  // The smith: the scythe always, the better ones from depth 40 and farming level 10.
  Quests::set_count(village(), "depth", 39);
  EXPECT_TRUE(has("smith", "scythe"));
  const std::vector<std::string> smith = stock("smith");
  // The scythe must appear a single time even if more than one rule of the smith's stock would
  // bring it in.
  EXPECT_EQ(std::count(smith.begin(), smith.end(), "scythe"), 1) << "offered once";
  EXPECT_FALSE(has("smith", "gold_scythe"));
  EXPECT_FALSE(has("smith", "iridium_scythe"));
  Quests::set_count(village(), "depth", 40);
  EXPECT_TRUE(has("smith", "gold_scythe"));
  // Depth stays at 40 from here on, so the farming level alone decides between these two answers.
  set_level("farm", 9);
  EXPECT_FALSE(has("smith", "iridium_scythe"));
  set_level("farm", 10);
  EXPECT_TRUE(has("smith", "iridium_scythe"));
  // The hut stocks nothing before the first rod.
  village().player["received_rod"] = false;
  EXPECT_TRUE(stock("fish").empty());
  village().player["received_rod"] = true;
  EXPECT_TRUE(has("fish", "fishing_rod"));
  // The seed shop: the crops in season today, in table order.
  std::vector<std::string> seeds;
  for (const std::string& crop : Crops::available(village().day)) seeds.push_back("seed_" + crop);
  // Without this check, an empty season would let the comparison below pass with two empty lists.
  EXPECT_FALSE(seeds.empty());
  // Compares whole vectors, so the order and the absence of any other goods are checked along with
  // the seeds themselves.
  EXPECT_EQ(stock("seeds"), seeds);
  // The stall only what the village's manor and farms make: without them nothing.
  for (const char* kind : {"manor", "farm"})
    for (const int site : village().sites(kind)) village().house(site)->operator[]("ruined") = true;
  // sites() leaves out ruined houses, so marking each manor and farm as ruined takes them away
  // without removing a house. The asserts make sure of that before the stall's empty stock is put
  // down to it.
  ASSERT_TRUE(village().sites("manor").empty());
  ASSERT_TRUE(village().sites("farm").empty());
  EXPECT_TRUE(stock("morning_grain").empty());
}

TEST_F(TownCounters, ABuyPaysTheAskingPriceIntoTheBagWithTheCoinAndATownShopRefusesAfterHours) {
  at_counter("smith", 600);
  const std::int64_t price = town().asking_price("smith", "hoe");
  // The count before the purchase is kept because the bag may already hold a hoe, so the test
  // checks for one more instead of exactly one.
  const int hoes = Grid::count(village().player["bag"], "hoe");
  const std::int64_t revision = village().inventory_revision;
  EXPECT_EQ(town().purchase("smith", "hoe"),
            engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name("hoe")}));
  EXPECT_EQ(village().copper, 1000 - price);
  EXPECT_EQ(Grid::count(village().player["bag"], "hoe"), hoes + 1);
  // The revision has to rise when the bag changes. The test asks for no particular step, since one
  // purchase may raise it more than once.
  EXPECT_GT(village().inventory_revision, revision);
  EXPECT_TRUE(town().traded);
  EXPECT_EQ(std::count(cues.begin(), cues.end(), "coin"), 1);
  // The shop closes with the panel still open.
  at_minute(1050);
  // Keeper, room and open panel are unchanged from the successful purchase, so the hour is what
  // turns the two trades below away.
  const std::string before = saved();
  EXPECT_EQ(town().purchase("smith", "hoe"), engine::tr("TRADE_UNAVAILABLE"));
  const VlRecipe* recipe = nullptr;
  // Takes the first recipe in the table that belongs to the smith. No recipe id is written into
  // the test, and the ASSERT stops it if the smith sells none.
  for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list())
    if (Economy::seller(r) == "smith" && !recipe) recipe = &r;
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(town().buy_recipe("smith", *recipe), engine::tr("TRADE_RECIPE_COUNTER"));
  EXPECT_EQ(saved(), before);
}

// The grain stall sells in its hours over its open panel, to the one talking with its seller at
// the stall, and only what the village's own fields can grow.
TEST_F(TownCounters, TheGrainStallSellsTheVillagesOwnProduceWhileItsSellerIsAtHand) {
  // The stall sells what the village makes, so both a manor and a farm must stand. A kind that
  // already has a site is left alone, and the other is built on a free lot.
  for (const char* kind : {"manor", "farm"}) {
    if (!village().sites(kind).empty()) continue;
    const int site = testing::large_detail::find_lot(village(), kind);
    ASSERT_GE(site, 0) << kind;
    village().add_house(site, kind);
  }
  // Minute 400 lies within the stall's hours, 360 to 540. The seller and the speaker must be the
  // same resident, here index 3, and the player must stand at the stall.
  at_minute(400);
  town().stall_seller = 3;
  town().speaker_id = 3;
  town().speaker_shop = "morning_grain";
  town().active_shop = "morning_grain";
  town().position_2d = TownLayout::GRAIN_STALL;
  const std::vector<std::string> stock = town().stock_for("morning_grain");
  ASSERT_FALSE(stock.empty()) << "the village's farm grows something in season";
  for (const std::string& item : stock) {
    // Each item on offer must be a field crop, or else grain or ration with its manor recipe
    // unlocked. Anything else would be goods the village cannot make.
    const bool crop = std::find(Crops::PRODUCTS().begin(), Crops::PRODUCTS().end(), item) !=
                      Crops::PRODUCTS().end();
    EXPECT_TRUE(crop || ((item == "grain" || item == "ration") &&
                         manor_recipe_unlocked(village(), item)))
        << item;
  }
  const std::int64_t copper = village().copper;
  EXPECT_EQ(town().purchase("morning_grain", stock.front()),
            engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name(stock.front())}));
  EXPECT_EQ(village().copper, copper - town().asking_price("morning_grain", stock.front()));
  // Someone else's talk, or a step away from the stall, and it no longer sells.
  for (const auto& away : std::vector<std::function<void()>>{
           [&] { town().speaker_id = 4; },
           [&] { town().position_2d = {TownLayout::GRAIN_STALL.x + 4.0, TownLayout::GRAIN_STALL.y}; },
           [&] { town().active_shop.clear(); }}) {
    // All three conditions are restored before one is broken again, so that a refusal belongs to
    // the current entry and not to one left over from the pass before.
    town().speaker_id = 3;
    town().active_shop = "morning_grain";
    town().position_2d = TownLayout::GRAIN_STALL;
    away();
    const std::string before = saved();
    EXPECT_EQ(town().purchase("morning_grain", stock.front()), engine::tr("TRADE_STALL_CLOSED"));
    EXPECT_EQ(saved(), before);
  }
}

// Every refusal answers its message and leaves the saved village exactly as it was.
TEST_F(TownCounters, EveryRefusalAnswersItsMessageAndChangesNothing) {
  // setup brings a fresh village and town to the point of refusal, act makes the one call under
  // test, and message is the translation key of the answer. An empty message means that the call
  // must answer with an empty string.
  struct Case {
    const char* name;
    std::function<void(TownCounters&)> setup;
    std::function<std::string(TownStage&)> act;
    std::string message;
  };
  const auto stall_seller_talking = [](TownCounters& t) {
    // Seller, speaker, panel and position are all as a sale needs them, which leaves the hour as
    // the reason for the refusal.
    t.at_minute(545);  // the stall packed up at 540, its panel still open
    t.town().stall_seller = 0;
    t.town().speaker_id = 0;
    t.town().active_shop = "morning_grain";
    t.town().position_2d = TownLayout::GRAIN_STALL;
  };
  const std::vector<Case> cases = {
      {"the stall after hours", stall_seller_talking,
       [](TownStage& s) { return s.purchase("morning_grain", "grain"); }, "TRADE_STALL_CLOSED"},
      {"a shop from the street", [](TownCounters& t) { t.at_minute(600); },
       [](TownStage& s) { return s.purchase("smith", "hoe"); }, "TRADE_UNAVAILABLE"},
      {"another shop's goods", [](TownCounters& t) { t.at_counter("smith", 600); },
       [](TownStage& s) { return s.purchase("cloth", "cloth"); }, "TRADE_UNAVAILABLE"},
      {"not stocked below depth 40",
       [](TownCounters& t) {
         // One short of the 40 that the gold scythe needs.
         Quests::set_count(t.village(), "depth", 39);
         t.at_counter("smith", 600);
       },
       [](TownStage& s) { return s.purchase("smith", "gold_scythe"); }, "TRADE_OUT_OF_STOCK"},
      {"short of copper",
       [](TownCounters& t) {
         t.at_counter("smith", 600);
         // Takes all the copper through the cash book, so the book and the purse still agree. This
         // happens before the snapshot and does not count as a change made by the refusal.
         cash_change(t.village(), "other", -t.village().copper);
       },
       [](TownStage& s) { return s.purchase("smith", "hoe"); }, "TRADE_SHORT_COINS"},
      {"a full bag",
       [](TownCounters& t) {
         t.at_counter("smith", 600);
         // A bag of one cell with a rock in it has no room for a hoe, while the 1000 copper would
         // pay for it.
         engine::Value bag = Grid::create(1, 1);
         Grid::place(bag, "rock", 1, {0, 0});
         t.village().player["bag"] = bag;
       },
       [](TownStage& s) { return s.purchase("smith", "hoe"); }, "TRADE_BAG_FULL"},
      {"a recipe without the keeper",
       [](TownCounters& t) {
         t.at_counter("smith", 600);
         // Only the talk is broken off: the room, the hour and the open panel still fit, so the
         // recipe is refused for want of the keeper.
         t.town().speaker_id = -1;
       },
       [](TownStage& s) {
         const VlRecipe* r = nullptr;
         for (const VlRecipe& row : ConfigDB::tables().tbRecipe.get_data_list())
           if (!r && Economy::seller(row) == "smith") r = &row;
         return s.buy_recipe("smith", *r);
       },
       "TRADE_RECIPE_COUNTER"},
      {"a meal outside the eatery", [](TownCounters& t) { t.at_counter("smith", 600); },
       [](TownStage& s) { return s.eat_here("wheat_bun"); }, "SHOP_NO_MEAL"},
      {"seeds are not a meal", [](TownCounters& t) { t.at_counter("food", 600); },
       [](TownStage& s) { return s.eat_here("seed_rice"); }, "SHOP_NO_MEAL"},
      {"a meal at full vitals costs nothing",
       [](TownCounters& t) {
         t.at_counter("food", 600);
         // The value is far above what a meal could add to, so the meal has nothing to restore and
         // must not be charged.
         t.village().player["stamina"] = 1e9;
         t.village().player["hp"] = 100.0;
       },
       [](TownStage& s) { return s.eat_here("wheat_bun"); }, "FARM_FULL"},
      {"a meal short of copper",
       [](TownCounters& t) {
         t.at_counter("food", 600);
         // Empty stamina keeps the meal from being refused as needless, so that the missing copper
         // is what decides.
         t.village().player["stamina"] = 0.0;
         cash_change(t.village(), "other", -t.village().copper);
       },
       [](TownStage& s) { return s.eat_here("wheat_bun"); }, "TRADE_SHORT_COINS"},
      {"a passed-out player",
       [](TownCounters& t) {
         t.at_counter("food", 600);
         // The counter and panel are set up first and the player passes out there, so the refusal
         // comes from the player's state and not from a missing counter.
         t.village().player["passed_out"] = true;
       },
       [](TownStage& s) { return s.eat_here("wheat_bun"); }, "TRADE_UNAVAILABLE"},
      {"the first rod on day 1", [](TownCounters& t) { t.at_counter("fish", 400); },
       [](TownStage& s) { return s.rod_service(false); },
       "今天的货船要明早才靠岸。我给你留一根竹竿，明天再来取吧。"},
      {"the rod away from the hut", [](TownCounters& t) { t.village().day = 2; },
       [](TownStage& s) { return s.rod_service(false); }, "请到钓鱼小屋来。"},
      {"an upgrade without a rod", [](TownCounters& t) { t.at_counter("fish", 400); },
       [](TownStage& s) { return s.rod_service(true); },
       "随身行囊与快捷栏未带钓竿，请先带上钓竿再来升级。"},
      {"the skill before the money",
       [](TownCounters& t) {
         // Skill and copper both fall short here. The answer names the skill, which fixes the
         // order in which rod_service checks them.
         t.give_rod("bag", 1);
         t.set_level("fish", 1);
         cash_change(t.village(), "other", -t.village().copper);
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.rod_service(true); },
       "再练练手，钓鱼二级可换二级竿，六级可换三级竿。"},
      {"a level-3 rod whatever the skill",
       [](TownCounters& t) {
         // Fishing level 1 would be too low for any upgrade, yet the answer is that the rod is at
         // its best: the rod's own limit is checked before the skill.
         t.give_rod("bag", 3);
         t.set_level("fish", 1);
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.rod_service(true); }, "钓竿已达最高等级。"},
      {"an upgrade short of copper",
       [](TownCounters& t) {
         t.give_rod("bag", 1);
         t.set_level("fish", 2);
         // Leaves 49 copper, one below the 50 that the upgrade to level 2 costs. From 1000 the
         // change is -951.
         cash_change(t.village(), "other", -t.village().copper + 49);
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.rod_service(true); }, "铜钱不足。"},
      {"tackle away from the counter", [](TownCounters& t) { t.give_rod("bag", 3); },
       [](TownStage& s) { return s.fit_rod("wide"); }, "请到鱼行柜前。"},
      {"bait without the letter",
       [](TownCounters& t) {
         t.give_rod("bag", 2);
         // The rod is good enough for bait, so what is missing is the letter.
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.fit_rod("bait"); }, "需二级竿，钓鱼二级后次晨收到装饵来信。"},
      {"a float on a level-2 rod",
       [](TownCounters& t) {
         t.give_rod("bag", 2);
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.fit_rod("wide"); }, "浮标需要三级竿。"},
      {"unknown tackle",
       [](TownCounters& t) {
         // A level 3 rod at the counter may take a float, so the empty answer is due to the
         // tackle's name alone.
         t.give_rod("bag", 3);
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.fit_rod("net"); }, ""},
      {"fish before the first rod",
       [](TownCounters& t) {
         // The fish is in the player's hands and the counter is right. What is lacking is
         // received_rod, without which the hut buys nothing.
         player_add_item(t.village(), "crucian");
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.sell_fish("crucian"); }, "鱼行目前不收货。"},
      {"no fish but on the hotbar",
       [](TownCounters& t) {
         t.village().player["received_rod"] = true;
         // The bag holds no crucian, and the one on the hotbar must not be sold even when the sale
         // asks for all of a kind.
         engine::Value& bar = t.village().player["hotbar"];
         Grid::place(bar, "crucian", Grid::next_id(bar), Grid::empty_cell(bar));
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.sell_fish("crucian", true); }, "SHOP_FISH_MISSING"},
      {"something that is no fish",
       [](TownCounters& t) {
         t.village().player["received_rod"] = true;
         t.at_counter("fish", 400);
       },
       [](TownStage& s) { return s.sell_fish("rock"); }, "鱼行目前不收货。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.setup(*this);
    // An ASSERT that failed inside a setup helper has ended just that helper, so the test has to
    // stop here before it acts on a half-made counter.
    if (::testing::Test::HasFatalFailure()) return;
    // Taken after the setup, so the setup's own changes are left out of the comparison.
    const std::string before = saved();
    // Where the setup never called town(), as with the shop from the street, the town is made and
    // started here, after the snapshot. Starting it must therefore leave the saved village
    // unchanged as well.
    EXPECT_EQ(c.act(town()), c.message.empty() ? "" : engine::tr(c.message));
    EXPECT_EQ(saved(), before);
    // Entering the shop may have given one door cue. Any other, such as the coin, would tell the
    // player of a trade that did not happen.
    EXPECT_TRUE(cues.empty() || cues == std::vector<std::string>{"door_open"});
  }
}

TEST_F(TownCounters, AMealRestoresVitalsForItsPriceAndItsStoryPlaysWhenThePanelCloses) {
  // Stories are queued in guided training, and the empty stamina gives the meal something to
  // restore. Either one left out would end the test early.
  village().player["training"] = "guided";
  village().player["stamina"] = 0.0;
  at_counter("food", 600);
  const std::int64_t price = town().asking_price("food", "wheat_bun");
  EXPECT_EQ(town().eat_here("wheat_bun"),
            engine::format(engine::tr("SHOP_DINED"), {Economy::result_name("wheat_bun")}));
  EXPECT_EQ(village().copper, 1000 - price);
  EXPECT_GT(engine::get_real(village().player, "stamina"), 0.0);
  // The meal only puts the story aside. It is played, and counted as seen, when the panel closes.
  ASSERT_TRUE(town().pending_shop_story);
  EXPECT_EQ(town().pending_shop_story->id, "S11");
  EXPECT_TRUE(engine::get_bool(town().pending_shop_story->ctx, "in_town"));
  // Closing the panel plays the story in place of the farewell and ends the talk.
  town().close_panel();
  EXPECT_FALSE(town().pending_shop_story);
  EXPECT_TRUE(Quests::story_seen(village(), "S11"));
  EXPECT_EQ(town().speaker_id, -1);
  EXPECT_TRUE(town().active_shop.empty());
  // A second meal queues nothing: the story was seen.
  village().player["stamina"] = 0.0;
  at_counter("food", 600);
  town().eat_here("wheat_bun");
  EXPECT_FALSE(town().pending_shop_story);
}

TEST_F(TownCounters, TheWellFillsOnlyTheSelectedCan) {
  at_minute(600);
  // Makes the town now, so its start falls before the snapshot and layer is set when the message
  // is read below.
  town();
  engine::Value& bar = village().player["hotbar"];
  engine::Value& bag = village().player["bag"];
  ASSERT_TRUE(Grid::place(bag, "watering_can", Grid::next_id(bag), Grid::empty_cell(bag)));
  const std::string before = saved();
  town().fill_can();
  EXPECT_EQ(saved(), before) << "a can in the bag is not filled";
  EXPECT_EQ(layer->message->text(), engine::tr("先把水壶放进快捷栏并选中。"));
  EXPECT_TRUE(layer->message->visible());
  EXPECT_DOUBLE_EQ(town().message_time, TownStage::NOTICE_SECONDS);
  // The can goes into hotbar slot 3, which is then selected. The bag still holds its own can, so
  // the fill has to find the selected piece and not just the first can.
  const int id = Grid::next_id(bar);
  ASSERT_TRUE(Grid::place(bar, "watering_can", id, {3, 0}));
  hotbar_select(village(), 3);
  town().fill_can();
  EXPECT_EQ(engine::get_int(*Grid::find_piece(bar, id), "water"),
            ConfigDB::cfg().water_can_capacity);
}

TEST_F(TownCounters, TheFirstRodComesOnceFromDayTwoAndTheHutThenStocksItsShelf) {
  // Set before the town is first made, so the town starts on day 2, when the first rod can be had.
  village().day = 2;
  at_counter("fish", 400);
  const std::int64_t copper = village().copper;
  const std::string given = town().rod_service(false);
  EXPECT_NE(given.find("竹钓竿"), std::string::npos) << given;
  EXPECT_TRUE(engine::get_bool(village().player, "received_rod"));
  EXPECT_EQ(Grid::count(village().player["bag"], "fishing_rod"), 1);
  EXPECT_EQ(village().copper, copper) << "the first rod is free";
  EXPECT_TRUE(town().active_shop.empty()) << "the rod counter's panel is done";
  // Handing out the rod closed the panel. It is opened again so that the second request is made at
  // the counter and is refused because the rod was already received.
  town().active_shop = "fish";
  const std::string before = saved();
  EXPECT_EQ(town().rod_service(false), engine::tr("你已经领过竹竿。"));
  EXPECT_EQ(saved(), before);
  EXPECT_FALSE(town().stock_for("fish").empty());
}

TEST_F(TownCounters, TheTackleCounterPicksTheHeldRodThenTheBetterThenTheHotbarOne) {
  // Each row sets one rule against the next: a held level 1 rod beats a level 2 rod in the bag,
  // the higher level beats the hotbar, the hotbar beats the bag at equal level, and the lower id
  // settles two equal rods in the bag.
  struct Case {
    const char* name;
    std::vector<std::tuple<const char*, int, int>> rods;  // board, level, hotbar slot
    int held_slot;                                        // -1: nothing rod-like held
    std::size_t expected;                                 // index into `rods`
  } cases[] = {
      {"held first", {{"bag", 2, -1}, {"hotbar", 1, 2}}, 2, 1},
      {"then the better", {{"hotbar", 1, 2}, {"bag", 2, -1}}, -1, 1},
      {"then the hotbar", {{"bag", 1, -1}, {"hotbar", 1, 4}}, -1, 1},
      {"then the lower id", {{"bag", 1, -1}, {"bag", 1, -1}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears both boards, so neither the village's own pieces nor the rods of the row before take
    // part in the choice.
    village().player["bag"]["pieces"] = engine::Value::array();
    village().player["hotbar"]["pieces"] = engine::Value::array();
    std::vector<std::pair<std::string, int>> ids;
    // Each board hands out its own ids, so a bag rod and a hotbar rod may share a number. That is
    // why the board is kept and compared along with the id.
    for (const auto& [board, level, slot] : c.rods) ids.emplace_back(board, give_rod(board, level, slot));
    // The rows place rods in slots 2 and 4 at most, so selecting slot 11 means that no rod is
    // held.
    hotbar_select(village(), c.held_slot >= 0 ? c.held_slot : 11);
    // The pick is stored as the selection, so the one from the row before must be cleared or it
    // could decide this row.
    town().selected_tackle_rod_id = -1;
    town().selected_tackle_rod_board.clear();
    const auto picked = town()._resolve_player_rod();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->board, ids[c.expected].first);
    EXPECT_EQ(picked->id, ids[c.expected].second);
    EXPECT_EQ(town().selected_tackle_rod_id, picked->id) << "the pick becomes the selection";
  }
}

TEST_F(TownCounters, UpgradesFloatsAndBaitChargeOnceAndQueueTheirStories) {
  village().day = 2;
  village().player["training"] = "guided";
  const int id = give_rod("bag", 1);
  set_level("fish", 2);
  at_counter("fish", 400);
  EXPECT_EQ(town().rod_service(true), engine::format(engine::tr("已升级至%d级钓竿。"), {2}));
  EXPECT_EQ(village().copper, 950);
  EXPECT_EQ(engine::get_int(rod("bag", id), "rod_level"), 2);
  EXPECT_EQ(std::count(cues.begin(), cues.end(), "loot"), 1);
  ASSERT_TRUE(town().pending_shop_story);
  // The bait and float stories share the id's stem but have seen keys of their own, so seeing one
  // does not use up the other.
  EXPECT_EQ(town().pending_shop_story->seen_key, "S18_bait");
  EXPECT_EQ(engine::get_text(town().pending_shop_story->ctx, "stage"), "bait");
  // Bait twice on a rod without bait: twelve, for six each.
  Quests::letter(village(), "bait", "body", engine::Value::object());
  // The loads add up on the rod, 6 and then 12, and each costs 6 copper: 950 - 12 = 938.
  for (int n : {6, 12})
    EXPECT_EQ(town().fit_rod("bait"), engine::format(engine::tr("已装配，余饵 %d 份"), {n}));
  EXPECT_EQ(village().copper, 938);
  // Level 3 at fishing 6 for 100.
  EXPECT_EQ(town().rod_service(true), engine::tr("再练练手，钓鱼二级可换二级竿，六级可换三级竿。"));
  set_level("fish", 6);
  EXPECT_EQ(town().rod_service(true), engine::format(engine::tr("已升级至%d级钓竿。"), {3}));
  EXPECT_EQ(village().copper, 838);
  // The panel was never closed in between, so the later upgrade's story has taken the place of the
  // bait story that was still waiting.
  EXPECT_EQ(town().pending_shop_story->seen_key, "S18_float");
  // "wide" for 12, "wide" again free, "steady" for 12.
  const std::string wide = engine::format(engine::tr("已换装%s。"), {engine::tr("宽漂")});
  EXPECT_EQ(town().fit_rod("wide"), wide);
  EXPECT_EQ(village().copper, 826);
  EXPECT_EQ(town().fit_rod("wide"), engine::tr("已经装好这个浮标了。"));
  EXPECT_EQ(village().copper, 826);
  EXPECT_EQ(town().fit_rod("steady"), engine::format(engine::tr("已换装%s。"), {engine::tr("沉漂")}));
  EXPECT_EQ(village().copper, 814);
  EXPECT_EQ(engine::get_text(rod("bag", id), "float"), "steady");
  // The bait loaded at level 2 has survived both the upgrade to level 3 and the two changes of
  // float.
  EXPECT_EQ(engine::get_int(rod("bag", id), "bait"), 12);
  EXPECT_TRUE(Grid::valid(village().player["bag"])) << "the rod's fields stay a valid piece";
  EXPECT_EQ(town().rod_service(true), engine::tr("钓竿已达最高等级。"));
  // All of it was paid under "cost".
  EXPECT_EQ(engine::get_int(village().player["cash_today"], "cost"), -186);
}

TEST_F(TownCounters, ASaleTakesFromTheFirstStackAtItsQuoteAndAllOfAKindAtEachStacksValue) {
  village().player["received_rod"] = true;
  engine::Value& bag = village().player["bag"];
  // Two stacks of one fish, the plain one first, then a three-star one.
  ASSERT_TRUE(Grid::store_piece(bag, "crucian", engine::Value::object(), 2));
  ASSERT_TRUE(Grid::store_piece(bag, "crucian", engine::Value{{"stars", 3}}, 1));
  at_counter("fish", 400);
  // The quote covers both stacks without selling: first is the value of one fish from the first
  // stack, and all is the sum over the stacks, each at its own grade.
  const TownStage::FishQuote q = town().fish_quote("crucian");
  EXPECT_EQ(q.count, 3);
  const std::int64_t plain = town()._fish_value(engine::Value{{"item", "crucian"}});
  const std::int64_t best = town()._fish_value(engine::Value{{"item", "crucian"}, {"stars", 3}});
  EXPECT_GT(best, plain);
  EXPECT_EQ(q.first, plain);
  EXPECT_EQ(q.all, 2 * plain + best);
  const std::int64_t copper = village().copper;
  EXPECT_EQ(town().sell_fish("crucian"),
            engine::format(engine::tr("SHOP_FISH_SALE"), {Economy::result_name("crucian"), 1, plain}));
  EXPECT_EQ(village().copper, copper + plain);
  // The counter goes by fish and not by sales: one after the single sale, three after the second
  // sale of two.
  EXPECT_EQ(Quests::count(village(), "sold"), 1);
  // With true, the rest goes in one sale: one plain fish left in the first stack and the
  // three-star one, each at its own value.
  EXPECT_EQ(town().sell_fish("crucian", true),
            engine::format(engine::tr("SHOP_FISH_SALE"),
                           {Economy::result_name("crucian"), 2, plain + best}));
  EXPECT_EQ(Grid::count(bag, "crucian"), 0);
  EXPECT_EQ(Quests::count(village(), "sold"), 3);
}

// The value rounds halves away from zero twice: price x stars' factor, then x (1 + the career's
// bonus).
TEST_F(TownCounters, AFishsValueRoundsTheGradeAndThenTheBonus) {
  const auto& factors = ConfigDB::cfg().quality_multipliers;
  for (int stars = 0; stars <= 3; ++stars) {
    const engine::Value piece{{"item", "crucian"}, {"stars", stars}};
    // The order of rounding matters. As a made-up example, base 10, factor 1.25 and bonus 0.2 give
    // 12.5, rounded to 13, then 15.6, rounded to 16, while rounding once at the end would give 15.
    // A grade beyond the factor table counts as 1.0.
    const double graded = std::round(double(Economy::market_base("crucian")) *
                                     (std::size_t(stars) < factors.size() ? factors[stars] : 1.0));
    const double bonus = Skills::bonus(village().player, "fish", 1);
    EXPECT_EQ(town()._fish_value(piece), std::int64_t(std::round(graded * (1.0 + bonus))))
        << stars;
  }
}

// Closing a shop's panel: the keeper's farewell by what this talk traded, or the gift picker's
// way back to its page and nothing else.
TEST_F(TownCounters, ClosingTheShopPanelSaysTheFarewellThatFitsTheTalk) {
  struct Case {
    const char* name;
    const char* shop;
    bool trade;
    const char* line;
  } cases[] = {
      {"after a purchase", "smith", true, "多谢惠顾，您慢走，欢迎再来！"},
      {"only looking", "smith", false, "随便看看不打紧，下个集日再来逛逛呀。"},
      {"at the grain stall", "morning_grain", true, "多谢照顾！东西都给您包好了，路上拿稳。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Every row talks to the cloth keeper, and speaker_shop is then replaced, so the line has to
    // follow speaker_shop and traded and not the room.
    at_counter("cloth", 600);
    ActionDialogue* box = town().make_dialogue(*layer);
    town().speaker_shop = c.shop;
    town().traded = c.trade;
    town().panel_id = "shop";
    // Read before the panel closes, as the name shown with the farewell must be that of the person
    // spoken to.
    const std::string keeper = town().residents->people[std::size_t(town().speaker_id)].id;
    town().close_panel();
    EXPECT_TRUE(town().panel_id.empty());
    EXPECT_TRUE(town().active_shop.empty());
    EXPECT_EQ(box->line()->text(), engine::tr(c.line));
    EXPECT_EQ(box->speaker()->text(), TownSocial::name_text(engine::Value{{"id", keeper}}));
    ASSERT_EQ(box->choice_count(), 1);
    EXPECT_GE(town().speaker_id, 0) << "the talk goes on until the farewell is chosen";
  }
  // The gift picker goes back to the page that offered the gift, the shop panel left as it was.
  fresh();
  at_counter("cloth", 600);
  // With the picker open, close_panel has to take the way back named in bag_gift_return and leave
  // active_shop alone, in contrast to the farewells above, which clear it.
  town().bag_gift_picker = true;
  town().bag_gift_return = "talk";
  town().close_panel();
  EXPECT_FALSE(town().bag_gift_picker);
  EXPECT_EQ(town().panel_id, "talk");
  EXPECT_EQ(town().active_shop, "cloth");
}

// Days of a visit on the real rules: the rod refused on day 1 and handed out on day 2, the first
// fish sold, a purchase at the smith, the upgrade and a meal; the cash book keeps each by its
// category; each story queues once in training and never when it is skipped.
TEST_F(TownCounters, DaysOfVisitsBookEachTradeByItsCategoryAndPlayEachStoryOnce) {
  for (const char* training : {"guided", "skip"}) {
    SCOPED_TRACE(training);
    fresh();
    village().player["training"] = training;
    std::vector<std::string> stories;
    // Notes the waiting story first, because close_panel plays it and empties the field. Leaving
    // the room lets the next at_counter come in from the street.
    const auto close = [&] {
      if (town().pending_shop_story) stories.push_back(town().pending_shop_story->seen_key);
      town().close_panel();
      town().leave_room();
    };
    // Day 1: the boat has not come in.
    at_counter("fish", 400);
    EXPECT_EQ(town().rod_service(false),
              engine::tr("今天的货船要明早才靠岸。我给你留一根竹竿，明天再来取吧。"));
    close();
    EXPECT_FALSE(engine::get_bool(village().player, "received_rod"));
    // The town is closed before the night and started again on the same stage in the morning, as a
    // player's visits would do.
    town().close();
    ASSERT_TRUE(sleep_until_dawn(village()));
    ASSERT_EQ(village().day, 2);
    // Day 2: the rod, a catch sold, the smith, a meal.
    town().start(village(), false, false);
    at_counter("fish", 400);
    EXPECT_NE(town().rod_service(false), engine::tr("你已经领过竹竿。"));
    ASSERT_TRUE(engine::get_bool(village().player, "received_rod"));
    ASSERT_TRUE(player_add_item(village(), "crucian"));  // the river's first fish
    const std::int64_t fish = town().fish_quote("crucian").first;
    EXPECT_NE(town().sell_fish("crucian"), engine::tr("SHOP_FISH_MISSING"));
    close();
    at_counter("smith", 600);
    const std::int64_t hoe = town().asking_price("smith", "hoe");
    town().purchase("smith", "hoe");
    close();
    // Two meals on one day: in guided training the second must not queue the story again, or it
    // would appear twice in the list checked at the end.
    for (int meal = 0; meal < 2; ++meal) {
      village().player["stamina"] = 0.0;
      at_counter("food", 660);
      const std::int64_t price = town().asking_price("food", "wheat_bun");
      town().eat_here("wheat_bun");
      close();
      // Checked after the first meal, when the hoe and one meal are the day's whole cost. The rod
      // was free, and the fish went under sales.
      if (meal == 0) EXPECT_EQ(engine::get_int(village().player["cash_today"], "cost"), -hoe - price);
    }
    // A copy, because the night moves the day's sums over to cash_yesterday. The copy is what the
    // rows are compared with on day 3.
    const engine::Value today = village().player["cash_today"];
    EXPECT_EQ(engine::get_int(today, "sales"), fish);
    EXPECT_LT(engine::get_int(today, "cost"), -hoe);
    town().close();
    ASSERT_TRUE(sleep_until_dawn(village()));
    // Day 3: yesterday's rows by category; the upgrade, twice asked for.
    const engine::Value rows = village().player["cash_yesterday"]["rows"];
    EXPECT_EQ(engine::get_int(rows, "sales"), fish);
    EXPECT_EQ(engine::get_int(rows, "cost"), engine::get_int(today, "cost"));
    // Level 6 is enough for both upgrades, so the first request gives a level 2 rod and the second
    // a level 3 rod, which is what ask + 2 stands for.
    set_level("fish", 6);
    town().start(village(), false, false);
    for (int ask = 0; ask < 2; ++ask) {
      at_counter("fish", 400);
      EXPECT_EQ(town().rod_service(true), engine::format(engine::tr("已升级至%d级钓竿。"), {ask + 2}));
      close();
    }
    const std::vector<std::string> expected =
        std::string(training) == "skip" ? std::vector<std::string>{}
                                        : std::vector<std::string>{"S11", "S18_bait", "S18_float"};
    // Compares the full list in order, so a repeated story fails as surely as a missing one. When
    // training is skipped, the list must stay empty though the trades are the same.
    EXPECT_EQ(stories, expected);
    for (const std::string& key : expected) EXPECT_TRUE(Quests::story_seen(village(), key)) << key;
  }
}

}  // namespace
}  // namespace vellmar
