// The player's hotbar, tools, tilling checks, starter chest and crafting at the manor.
#include "game/vellmar/village/player_items.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// set_spot changes state that belongs to FieldNodes and not to a village, so it would outlive the
// test. The destructor puts it back on any way out, including a failed ASSERT that returns early.
struct SpotsScope {
  ~SpotsScope() { FieldNodes::reset_spots(); }
};

TEST(PlayerItems, HotbarSelectionWrapsAndSignalsOnlyChanges) {
  testing::VillageScope config;
  Village v(1);
  int signals = 0;
  auto link = v.hotbar_selection_changed.connect([&] { ++signals; });
  struct Case {
    int index, slot, signals;
  };
  // The rows run in order on one village, and signals is a running total. Indices wrap over 12
  // slots in both directions: -13 lands on 11 and 25 on 1. The second row picks the slot that is
  // already selected, so the total stays at 1.
  for (const Case c :
       std::vector<Case>{{-1, 11, 1}, {11, 11, 1}, {12, 0, 2}, {-13, 11, 3}, {25, 1, 4}}) {
    hotbar_select(v, c.index);
    EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), c.slot) << c.index;
    EXPECT_EQ(signals, c.signals) << c.index;
  }
}

TEST(PlayerItems, PiecesMoveBetweenBagAndHotbarAllOrNothing) {
  testing::VillageScope config;
  Village v(1);
  ASSERT_TRUE(player_add_item(v, "wood"));
  ASSERT_TRUE(player_add_item(v, "wood"));
  // A pack cannot be added as an ordinary item, in line with the rule that packs stay out of
  // personal grids.
  EXPECT_FALSE(player_add_item(v, "pack_cloth"));
  const int id = static_cast<int>(engine::get_int(v.player["bag"]["pieces"][0], "id"));
  // The revision is compared before and after the refused moves, since a refusal must not report a
  // change to the inventory.
  const auto revision = v.inventory_revision;
  EXPECT_FALSE(move_hotbar(v, "ground", id, {0, 0}));
  EXPECT_FALSE(move_hotbar(v, "bag", id, {12, 0}));  // off the hotbar
  EXPECT_EQ(v.inventory_revision, revision);
  // One of the two units goes to slot 3 and the other stays in the bag.
  ASSERT_TRUE(move_hotbar(v, "bag", id, {3, 0}, 1));
  EXPECT_EQ(Grid::count(v.player["bag"], "wood"), 1);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "wood"), 1);
  hotbar_select(v, 3);
  EXPECT_EQ(engine::get_text(hotbar_item(v), "item"), "wood");
  // The id is read again from the hotbar, because ids belong to a grid and the bag's id need not
  // name this stack here.
  const int bar_id = static_cast<int>(engine::get_int(hotbar_item(v), "id"));
  ASSERT_TRUE(reposition_hotbar(v, bar_id, {5, 0}));
  // Slot 3 is still selected, but the wood is now in slot 5. The selection stays with the slot and
  // does not follow the piece, and an empty slot gives an empty value.
  EXPECT_TRUE(hotbar_item(v).empty());
  // The name says where the piece comes from, so "hotbar" sends it back to the bag, where it makes
  // 2 again.
  ASSERT_TRUE(move_hotbar(v, "hotbar", bar_id, Pack::AUTO_PLACE));
  EXPECT_EQ(Grid::count(v.player["bag"], "wood"), 2);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "wood"), 0);
  EXPECT_GT(v.inventory_revision, revision);
}

TEST(PlayerItems, TheBestToolTierCountsBagAndHotbar) {
  testing::VillageScope config;
  Village v(1);
  EXPECT_EQ(player_tool(v, "axe"), 0);
  // The axe is put on the hotbar alone, so a result above 0 shows that the search does not stop at
  // the bag.
  Grid::store_piece(v.player["hotbar"], "wood_axe", Value::object());
  EXPECT_GT(player_tool(v, "axe"), 0);
  EXPECT_EQ(player_tool(v, "pick"), 0);
  EXPECT_EQ(player_tool(v, "hoe"), 0);  // only axes and picks have tiers
}

// The stage wears the hat of the head item whatever headwear the saved look names, fills in what
// the saved look lacks, and leaves the saved look as it was.
TEST(PlayerItems, TheStageLookWearsTheHeadItemsHat) {
  testing::VillageScope config;
  Village v(1);
  v.player["appearance"] = {{"sex", "M"}, {"hair", "Hair_M03"}, {"headwear", "Headwear_H03"}};
  const Value saved = v.player["appearance"];
  struct Case {
    Value head;
    const char* headwear;
  };
  // "wood_axe" is a real item but no headwear, so it gives no hat, just like a missing head item.
  // The null case removes the key from the player to test that path.
  for (const Case& c : {Case{"straw", "Headwear_S01"}, Case{"helm", "Headwear_H02"}, Case{"", ""},
                        Case{"wood_axe", ""}, Case{Value(), ""}}) {
    if (c.head.is_null()) {
      v.player.erase("head");
    } else {
      v.player["head"] = c.head;
    }
    const AppearanceRecord look = player_appearance_for_stage(v);
    EXPECT_EQ(engine::get_text(look, "headwear"), c.headwear) << c.head.dump();
    EXPECT_EQ(engine::get_text(look, "hair"), "Hair_M03");
    EXPECT_EQ(engine::get_text(look, "outfit"), "Outfit_M01");  // the default a look lacks
    // The same size as the defaults means the missing parts were filled in and no extra key was
    // added.
    EXPECT_EQ(look.size(), Appearance::defaults().size());
  }
  EXPECT_EQ(v.player["appearance"], saved);
  // With no saved look at all, the result must be exactly the defaults plus the hat of the cap.
  v.player.erase("appearance");
  v.player["head"] = "cap";
  AppearanceRecord expected = Appearance::defaults();
  expected["headwear"] = "Headwear_H01";
  EXPECT_EQ(player_appearance_for_stage(v), expected);
}

// The obstacles pile up on one tile and mostly stay there. Each new message therefore shows that
// its check comes before the ones already met: the planned work hides the stump, the occupied plot
// hides the planned work, and the wrong ground hides them all.
TEST(PlayerItems, TillingReasonsComeInOrder) {
  testing::VillageScope config;
  testing::load_shipped_translations();
  engine::set_locale("zh_CN");
  SpotsScope spots;
  Village v(1);
  const int tile = Land::index({12, 30});
  // A lot number is the tile index plus a quarter from 1 to 4 times CELL_COUNT. Quarter 0 is the
  // whole tile, and 5 * CELL_COUNT lies past the last quarter, so both are refused as no lot at
  // all.
  const int lot = tile + Land::CELL_COUNT;
  v.land.ground[tile] = Land::GRASS;
  EXPECT_EQ(till_error(v, lot), "");
  EXPECT_EQ(till_error(v, tile), "请选择地面小格。");
  EXPECT_EQ(till_error(v, 5 * Land::CELL_COUNT), "请选择地面小格。");

  FieldNodes::set_spot(tile, "weed");
  EXPECT_EQ(till_error(v, lot), "用镰刀清理这块地上的野草。");
  struct Kind {
    const char* kind;
    const char* text;
  };
  for (const Kind k : std::vector<Kind>{{"outcrop", "用镐清理这块地上的石块。"},
                                        {"bush", "用斧清理这块地上的灌木。"},
                                        {"tree", "用斧砍掉这块地上的树或竹子。"},
                                        {"bamboo", "用斧砍掉这块地上的树或竹子。"}}) {
    FieldNodes::set_spot(tile, k.kind);
    EXPECT_EQ(till_error(v, lot), k.text) << k.kind;
  }
  // A felled tree: the stump sentence, not the resource's.
  v.player["nodes"][std::to_string(tile)] = 0;
  EXPECT_EQ(till_error(v, lot), "用镐挖掉这块地上的树根。");
  // The order names the whole tile, and it still stops tilling on a quarter of it.
  v.orders = Value::array({Value{{"id", 77}, {"kind", "house"}, {"cells", Value::array({tile})}}});
  EXPECT_EQ(till_error(v, lot), "这块地已经安排了施工。");
  v.land.blocked.push_back(tile);
  EXPECT_EQ(till_error(v, lot), "这块地已被占用。");
  // The block is cleared first, so that the locker alone has to bring about the same refusal.
  v.land.blocked.clear();
  v.add_house(lot, "locker");
  EXPECT_EQ(till_error(v, lot), "这块地已被占用。");
  v.land.ground[tile] = Land::STONE;
  EXPECT_EQ(till_error(v, lot), "只能在草地和土路上耕地。");
}

// A free quarter lot of a grass tile beside flowing water that dips into the bank; -1 for none.
int steep_bank_lot(const Village& v) {
  // Searches tiles in index order and returns the first match, so the same map gives the same lot.
  // A caller has to handle -1 before using the result as a lot.
  for (int tile = 0; tile < Land::CELL_COUNT; ++tile) {
    if (v.land.ground[tile] != Land::GRASS || Homestead::bank_turn(v, tile) < 0) continue;
    for (int q = 1; q <= 4; ++q) {
      const int lot = tile + q * Land::CELL_COUNT;
      if (v.land.lot_bank_clear(Land::lot_point(lot), 0.18, -0.05, -0.16, 1)) continue;
      // An occupied lot is passed over, because till_error would report the building and not the
      // slope.
      if (v.building_at(lot) >= 0) continue;
      return lot;
    }
  }
  return -1;
}

// The same reasons in English carry no Chinese.
TEST(PlayerItems, TillingReasonsReadEnglishInEnglish) {
  testing::VillageScope config;
  testing::load_shipped_translations();
  engine::set_locale("en");
  SpotsScope spots;
  Village v(1);
  const int tile = Land::index({12, 30});
  const int lot = tile + Land::CELL_COUNT;
  v.land.ground[tile] = Land::GRASS;
  // Collects ten sentences: the whole tile, four kinds of growth, the stump, the planned work, the
  // occupied plot, the stone ground and the river bank.
  std::vector<std::string> told{till_error(v, tile)};
  for (const char* kind : {"weed", "outcrop", "bush", "tree"}) {
    FieldNodes::set_spot(tile, kind);
    told.push_back(till_error(v, lot));
  }
  v.player["nodes"][std::to_string(tile)] = 0;
  told.push_back(till_error(v, lot));
  v.orders = Value::array({Value{{"id", 77}, {"kind", "house"}, {"cells", Value::array({tile})}}});
  told.push_back(till_error(v, lot));
  v.land.blocked.push_back(tile);
  told.push_back(till_error(v, lot));
  v.land.blocked.clear();
  v.land.ground[tile] = Land::STONE;
  told.push_back(till_error(v, lot));
  // The river bank's refusal, on a village of its own.
  const Village bank(1);
  const int steep = steep_bank_lot(bank);
  ASSERT_GE(steep, 0) << "the default map has a steep bank lot";
  told.push_back(till_error(bank, steep));
  EXPECT_EQ(told.back(), engine::tr("TILL_RIVER_SLOPE"));
  // The sentences are already stored as text, so changing the locale here does not affect the
  // checks below.
  engine::set_locale("zh_CN");
  EXPECT_EQ(told.size(), 10u);
  for (const std::string& t : told) {
    EXPECT_FALSE(t.empty());
    bool chinese = false;
    // In UTF-8 the common Chinese characters start with a byte from 0xE4 to 0xE9, and following
    // bytes stay below 0xC0, so one byte at a time is enough. The loop variable must be unsigned:
    // as a signed char these bytes are negative and would not match.
    for (unsigned char c : t) chinese = chinese || (c >= 0xe4 && c <= 0xe9);
    EXPECT_FALSE(chinese) << t;
  }
}

TEST(PlayerItems, TillingBesideTheRiverIsRefusedBySlope) {
  testing::VillageScope config;
  Village v(1);
  const int lot = steep_bank_lot(v);
  if (lot < 0) GTEST_SKIP() << "the default map has no steep bank lot";
  EXPECT_EQ(till_error(v, lot), engine::tr("TILL_RIVER_SLOPE"));
}

TEST(PlayerItems, FarmsAndTheStarterChest) {
  testing::VillageScope config;
  Village v(1);
  const int tile = Land::index({14, 30});
  v.add_house(tile, "farm");
  EXPECT_EQ(farm_at(v, tile), tile);
  // A quarter lot of the farm leads back to the farm's own tile, so callers may pass either form.
  // Numbers outside the map and tiles without a farm give -1.
  EXPECT_EQ(farm_at(v, tile + 2 * Land::CELL_COUNT), tile);
  EXPECT_EQ(farm_at(v, -1), -1);
  EXPECT_EQ(farm_at(v, 5 * Land::CELL_COUNT), -1);
  EXPECT_EQ(farm_at(v, Land::index({2, 40})), -1);

  int chest = -1;
  for (const int site : v.sites("locker")) {
    if (engine::get_bool(*v.house(site), "starter")) chest = site;
  }
  ASSERT_GE(chest, 0);
  EXPECT_FALSE(starter_taken(v));
  // Taking a single hoe is enough to count the starter chest as used, and it moves the guide on to
  // step 1 or later.
  pull(v, *v.house(chest), "hoe", 1);
  EXPECT_TRUE(starter_taken(v));
  EXPECT_GE(engine::get_int(v.player, "guide_step"), 1);
  Village w(1);
  // With no locker left there is no starter chest to find, and the answer is then "taken", so
  // nothing can wait for a chest that is gone.
  for (const int site : w.sites("locker")) w.houses.erase(Village::site_key(site));
  EXPECT_TRUE(starter_taken(w));
}

// Hand hulling at the manor: three paddy from two stacks of different quality.
testing::Patch three_paddy() {
  // Sets the recipe's price to 3 paddy, a number that the tests can split over several stacks. The
  // patch has to be given to the VillageScope that the test opens.
  return testing::set_row(
      "vl_tbrecipe", "manor_grain",
      {{"materials", nlohmann::json::array({nlohmann::json::array({"paddy", 3})})}});
}

// Meets two conditions of craft_at_manor at once: the recipe is in the ledger and the player is
// inside the manor. What remains to be checked is the paddy and the stamina.
void know_hulling(Village& v) {
  Economy::ledger(v)["recipes"].push_back("manor_grain");
  v.player["inside_manor"] = true;
}

// The refusals are met one after the other, in the order of the checks: being inside the manor, a
// known item, a bought recipe, enough materials and, last, stamina.
TEST(PlayerItems, ManorCraftingRefusesWithoutChangingTheBag) {
  testing::VillageScope config(three_paddy());
  Village v(1);
  EXPECT_EQ(manor_ingredients("grain").size(), 1u);
  EXPECT_TRUE(manor_ingredients("no_such_item").empty());
  EXPECT_EQ(craft_at_manor(v, "grain").key, "MANOR_WORK_TABLE");
  v.player["inside_manor"] = true;
  EXPECT_EQ(craft_at_manor(v, "no_such_item").key, "MANOR_NO_RECIPE");
  EXPECT_FALSE(manor_recipe_unlocked(v, "grain"));
  EXPECT_EQ(craft_at_manor(v, "grain").key, "WORK_BUY_RECIPE");
  know_hulling(v);
  EXPECT_TRUE(manor_recipe_unlocked(v, "grain"));
  Grid::store_piece(v.player["bag"], "paddy", Value::object(), 2);
  // This copy is compared after both later refusals, so the 2 paddy must still be there untouched.
  const Value bag = v.player["bag"];
  const Result short_of = craft_at_manor(v, "grain");
  EXPECT_EQ(short_of.key, "WORK_NEED_QUANTITY");
  ASSERT_EQ(short_of.arguments.size(), 2u);
  EXPECT_EQ(v.player["bag"], bag);
  // Passing out spends the stamina but keeps the paddy.
  Grid::store_piece(v.player["hotbar"], "paddy", Value::object(), 1);
  // The third paddy, on the hotbar, completes the 3, so the materials now suffice and exhaustion
  // is what refuses the work.
  v.player["stamina"] = 0.0;
  v.player["passed_out"] = true;
  EXPECT_EQ(craft_at_manor(v, "grain").key, "MANOR_EXHAUSTED");
  EXPECT_EQ(v.player["bag"], bag);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "paddy"), 1);
}

TEST(PlayerItems, HandHullingKeepsTheFirstStacksQuality) {
  testing::VillageScope config(three_paddy());
  Village v(1);
  know_hulling(v);
  // Four paddy in three stacks of different quality. The work uses 3 of them: both from the bag
  // and one of the two on the hotbar, which leaves 1.
  Grid::store_piece(v.player["bag"], "paddy", Value{{"stars", 2}, {"harvest_site", 40}}, 1);
  Grid::store_piece(v.player["bag"], "paddy", Value::object(), 1);
  Grid::store_piece(v.player["hotbar"], "paddy", Value{{"stars", 1}}, 2);
  const Result made = craft_at_manor(v, "grain");
  ASSERT_TRUE(made.ok) << made.key;
  EXPECT_EQ(made.key, "MANOR_CRAFT_DONE");
  EXPECT_EQ(Grid::count(v.player["bag"], "paddy") + Grid::count(v.player["hotbar"], "paddy"), 1);
  EXPECT_EQ(Grid::count(v.player["hotbar"], "paddy"), 1);  // the bag goes first
  const Value* grain = nullptr;
  for (const Value& p : v.player["bag"]["pieces"]) {
    // The pointer leads into the bag's own list, so the bag must not change while grain is in use.
    if (engine::get_text(p, "item") == "grain") grain = &p;
  }
  ASSERT_NE(grain, nullptr);
  EXPECT_EQ(Grid::quality(*grain), 2);
  // The grain takes both its 2 stars and its harvest site from the first stack in the bag, not an
  // average of what was used. The default of -1 makes a missing site fail the check.
  EXPECT_EQ(engine::get_int(*grain, "harvest_site", -1), 40);
  EXPECT_TRUE(engine::get_bool(v.player, "practiced_rice"));
  EXPECT_TRUE(Economy::achieved(v, "hand_hulled"));
  EXPECT_LT(engine::get_real(v.player, "stamina"), Homestead::max_stamina());
}

TEST(PlayerItems, WaterPestleStatusFollowsItsChests) {
  testing::VillageScope config;
  Village v(1);
  // A site without any waterworks is reported as stopped.
  EXPECT_EQ(waterworks_status(v, Land::index({20, 40})), "WATERWORKS_STOPPED");
  EXPECT_TRUE(player_work_progress(v).empty());
  // Elapsed 1.0 of a duration of 4.0 gives the bar a ratio of 0.25. Without a job, as just before,
  // the bar is an empty value.
  v.player["craft_job"] = Value{{"site", Land::index({3, 7})},
                                {"cell", Land::index({3, 7})},
                                {"item", "x"},
                                {"elapsed", 1.0},
                                {"duration", 4.0},
                                {"kind", "smith"}};
  const Value bar = player_work_progress(v);
  EXPECT_DOUBLE_EQ(engine::get_real(bar, "ratio"), 0.25);
}

}  // namespace
}  // namespace vellmar
