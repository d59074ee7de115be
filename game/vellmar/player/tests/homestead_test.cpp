// The homestead's stamina, tool plans and costs, wild seeds, eating, the farming lesson and its
// saved keys.
#include "game/vellmar/player/homestead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/bare_land.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Sites below Land::CELL_COUNT are whole cells and each quarter lot adds another CELL_COUNT, so
// adding it once picks the first quarter of the cell at (x, y).
int lot_of(int x, int y) { return Land::index({x, y}) + Land::CELL_COUNT; }

// Builds a loose piece that lies in no grid, which is enough for the plans, since they are given
// the piece itself. Keys in extra overwrite the defaults, so {"water", 4} adds a water level and
// an "id" there would replace the 1.
Value piece(std::string item, Value extra = Value::object()) {
  Value p = {{"id", 1}, {"item", std::move(item)}, {"x", 0}, {"y", 0}, {"rot", 0}};
  p.update(extra);
  return p;
}

// The plan in short: "effect:motion:cost", "msg:" + text, "key:" + key, or "" for no use.
std::string describe(const Value& plan) {
  // The order matters: a plan with a key is described by that key alone, even if it also carries a
  // message or an effect.
  if (engine::has(plan, "key")) return "key:" + engine::get_text(plan, "key");
  if (engine::has(plan, "message")) return "msg:" + engine::get_text(plan, "message");
  if (!engine::has(plan, "effect")) return "";
  std::string out = engine::get_text(plan, "effect") + ":" + engine::get_text(plan, "motion");
  // The cost is optional. A till plan reads "till:Hoe:3.0", a refill without a cost
  // "refill:Refill", and a meal without a motion "eat:", where the colon stays although nothing
  // follows it.
  if (const Value* cost = engine::find(plan, "cost")) {
    out += ":" + engine::format("%.1f", {cost->get<double>()});
  }
  return out;
}

// A village with a bare lot, four fields (fallow, sown dry, sown and watered, ripe) and a lot on
// a water cell, on land without resource spots.
struct Homefield {
  // Members are built in this order and destroyed in reverse, so the changed item table and the
  // bare land are in place before the village is made and outlast it.
  testing::VillageScope config{testing::set_row("vl_tbitem", "test_hoe", {{"tool_tier", 4}})};
  testing::BareLand bare;
  Village v{1};
  // The lots lie in row 30 from x = 12 to 18. Cell 17 gets no name and no building here; the tool
  // tier test uses it as its untouched spare lot.
  int lot = lot_of(12, 30), fallow = lot_of(13, 30), dry = lot_of(14, 30), wet = lot_of(15, 30),
      ripe = lot_of(16, 30), water = lot_of(18, 30);

  Homefield() {
    for (int x = 12; x <= 18; ++x) v.land.ground[Land::index({x, 30})] = Land::GRASS;
    // Comes after the loop, which lays grass on x = 18 too and would otherwise cover the water
    // again.
    v.land.ground[Land::index({18, 30})] = Land::WATER;
    for (const int site : {fallow, dry, wet, ripe}) v.add_house(site, "farm");
    sow(dry, 0.3, 0.0);
    sow(wet, 0.3, Crops::WATERED);
    sow(ripe, 1.0, 0.0);
  }
  // Writes the crop straight into the building, past the seed, the stamina cost and the lesson.
  // The site must already hold a building, because the pointer from house() is used unchecked;
  // that is why the constructor adds the farms first.
  void sow(int site, double growth, double moisture) {
    BuildingRecord& field = *v.house(site);
    field["crop"] = "wheat";
    field["growth"] = growth;
    field["moisture"] = moisture;
  }
  const BuildingRecord& field(int site) { return *v.house(site); }
};

TEST(Homestead, ExertionFloorsAtThePassOutLevelAndFatigueFollowsStamina) {
  testing::VillageScope config;
  PlayerRecord p = {{"stamina", 5.0}};
  // 5 - 30 would be -25, but the loss stops at -15. The answer is false because the player passed
  // out on this very effort.
  EXPECT_FALSE(Homestead::exert(p, 30.0));
  EXPECT_DOUBLE_EQ(engine::get_real(p, "stamina"), -15.0);
  EXPECT_TRUE(engine::get_bool(p, "exhausted"));
  EXPECT_TRUE(engine::get_bool(p, "passed_out"));
  EXPECT_FALSE(Homestead::exert(p, 1.0)) << "a passed-out player spends nothing";
  EXPECT_DOUBLE_EQ(engine::get_real(p, "stamina"), -15.0);

  // 10 - 10 lands exactly on 0, which is enough to set exhausted but not to pass out, so the
  // effort still counts as done.
  PlayerRecord q = {{"stamina", 10.0}};
  EXPECT_TRUE(Homestead::exert(q, 10.0)) << "exhausted at 0, not passed out";
  EXPECT_TRUE(engine::get_bool(q, "exhausted"));
  EXPECT_FALSE(engine::get_bool(q, "passed_out"));

  for (const auto& [item, acts] : std::vector<std::pair<std::string, bool>>{{"watering_can", true},
                                                                            {"fishing_rod", true},
                                                                            {"ration", true},
                                                                            {"steel_hoe", true},
                                                                            {"seed_wheat", true},
                                                                            {"wood", false},
                                                                            {"", false}}) {
    EXPECT_EQ(Homestead::tool_action(item), acts) << item;
  }
  // Both limits belong to the worse level: 15.0 is already level 1 while 15.1 is 0, and 0.0 is
  // already level 2 while 0.5 is still 1.
  for (const auto& [stamina, level] :
       std::vector<std::pair<double, int>>{{15.1, 0}, {15.0, 1}, {0.5, 1}, {0.0, 2}, {-3.0, 2}}) {
    EXPECT_EQ(Homestead::fatigue_level({{"stamina", stamina}}), level) << stamina;
  }
}

TEST(Homestead, UsePlansFollowTheFirstRuleThatApplies) {
  Homefield f;
  testing::load_shipped_translations();
  // The locale has to be set before the expected texts are built. Most of them come from the same
  // translation calls as the plans, but the ground message is a literal and matches in this locale
  // only.
  engine::set_locale("zh_CN");
  Village& v = f.v;
  const std::string wheat = Crops::variety("wheat")->name;
  const std::string refill = "key:TOOL_REFILL_REQUIRED";
  const std::string pick = "msg:" + engine::format(engine::tr("FARM_TAP_TO_PICK"), {wheat});
  const std::string hint = "msg:" + Homestead::field_hint(v, f.field(f.dry));
  const std::string wet_hint = "msg:" + Homestead::field_hint(v, f.field(f.wet));
  // If hint and plain status were equal, the three dry-field rows that expect the hint could not
  // tell which of the two the plan answered with.
  ASSERT_NE(hint, "msg:" + Crops::status(f.field(f.dry))) << "a dry crop adds the can's hint";
  const std::string fallow = "msg:" + Crops::status(f.field(f.fallow));
  const std::string sow_empty = "msg:" + engine::tr("FARM_SOW_EMPTY");
  const std::string target = "msg:" + engine::tr("FARM_WATER_TARGET");
  const std::string ground = "msg:只能在草地和土路上耕地。";
  const Value hand = Value::object(), hoe = piece("hoe"), seed = piece("seed_wild"),
              can = piece("watering_can", {{"water", 4}}),
              empty = piece("watering_can", {{"water", 0}}), wood = piece("wood");
  // item is a reference, so each row must name one of the pieces declared above. A piece(...)
  // written directly in the table would be destroyed before the loop reads it.
  struct Case {
    int site;
    const Value& item;
    std::string plan;
  };
  // Several rules can fit one row, and the table fixes which wins. Ripeness beats the tool, so a
  // can or seed on the ripe field only gets the picking message. Water under the site beats the
  // empty can, which refills there but asks for a refill on the dry field. A can waters even a
  // fallow field, yet a wet one just reports its status. The last two sites, -1 and 5 *
  // CELL_COUNT, lie just outside the valid range and give an empty plan.
  const std::vector<Case> cases = {
      {f.lot, hand, ""},
      {f.lot, hoe, "till:Hoe:3.0"},
      {f.lot, seed, sow_empty},
      {f.lot, can, target},
      {f.lot, empty, refill},
      {f.lot, wood, ""},
      {f.fallow, hand, ""},
      {f.fallow, hoe, fallow},
      {f.fallow, seed, "sow:Sow:1.0"},
      {f.fallow, can, "water:Water:1.0"},
      {f.fallow, wood, fallow},
      {f.dry, hand, hint},
      {f.dry, hoe, hint},
      {f.dry, seed, hint},
      {f.dry, can, "water:Water:1.0"},
      {f.dry, empty, refill},
      {f.wet, can, "msg:" + Crops::status(f.field(f.wet))},
      {f.wet, wood, wet_hint},
      {f.ripe, hand, "harvest:PickUp:2.0"},
      {f.ripe, hoe, "harvest:Hoe:2.0"},
      {f.ripe, can, pick},
      {f.ripe, seed, pick},
      {f.water, empty, "refill:Refill"},
      {f.water, can, "refill:Refill"},
      {f.water, hoe, ground},
      {-1, hoe, ""},
      {5 * Land::CELL_COUNT, hoe, ""},
  };
  // All rows share one village and their texts are ready before the loop starts, so the table
  // holds only as long as prepare_use leaves the fields as they are.
  for (const Case& c : cases) {
    EXPECT_EQ(describe(Homestead::prepare_use(v, c.site, c.item)), c.plan)
        << c.site << " " << engine::get_text(c.item, "item");
  }
  // Food needs no site; a full, healthy player cannot eat.
  v.player["hp"] = 100;
  v.player["stamina"] = 50.0;
  EXPECT_EQ(describe(Homestead::prepare_use(v, -1, piece("ration"))), "eat:");
  v.player["stamina"] = Homestead::max_stamina();
  EXPECT_EQ(describe(Homestead::prepare_use(v, -1, piece("steamed_rice"))),
            "msg:" + engine::tr("FARM_FULL"));
  // Stamina is still at its maximum here, so only the missing hp can make a food worth eating: the
  // ration passes, while steamed rice is refused as before.
  v.player["hp"] = 60;
  EXPECT_EQ(describe(Homestead::prepare_use(v, -1, piece("ration"))), "eat:")
      << "a food that heals still goes down";
  EXPECT_EQ(describe(Homestead::prepare_use(v, -1, piece("steamed_rice"))),
            "msg:" + engine::tr("FARM_FULL"));
  // Passing out comes before the other rules: the bare hand on the ripe field, planned as a
  // harvest in the table, now gets no plan.
  v.player["passed_out"] = true;
  EXPECT_EQ(describe(Homestead::prepare_use(v, f.ripe, hand)), "");
}

TEST(Homestead, ToolTiersLowerTheBaseCostDownToOne) {
  Homefield f;
  Village& v = f.v;
  // Stamina spent by the use, less the farming effort of the base cost.
  auto overspent = [&](int site, const char* tool, const char* effect, double base) {
    // Each use starts from full stamina, so earlier costs cannot add up and make the player pass
    // out halfway through the test.
    v.player["stamina"] = Homestead::max_stamina();
    // Worked out before the use, so that a change the use makes to the player's skills cannot
    // shift the expected cost.
    const double effort = Skills::effort(v.player, "farm", base);
    const Homestead::ToolAnswer answer = Homestead::apply_tool(v, site, piece(tool), effect);
    // The answer is either a text or a Result. A text passes here, and a Result passes only when
    // it is ok.
    EXPECT_FALSE(std::holds_alternative<Result>(answer) && !std::get<Result>(answer).ok);
    return Homestead::max_stamina() - engine::get_real(v.player, "stamina") - effort;
  };
  // The steel hoe takes 0.8 off the plain hoe's base cost: 3.0 becomes 2.2 for tilling and, below,
  // 2.0 becomes 1.2 for a harvest. The tier 4 test_hoe then shows the floor of 1.0.
  EXPECT_NEAR(overspent(f.lot, "steel_hoe", "till", 2.2), 0.0, 1e-9);
  EXPECT_EQ(engine::get_text(f.field(f.lot), "kind"), "farm");
  EXPECT_GE(engine::get_int(v.player, "guide_step"), 2);
  EXPECT_NEAR(overspent(f.ripe, "steel_hoe", "harvest", 1.2), 0.0, 1e-9);
  EXPECT_EQ(engine::get_int(v.player, "harvested"), 1);
  // The next harvest needs a ripe crop again. This relies on the harvest leaving the farm building
  // in place, since sow writes into it.
  f.sow(f.ripe, 1.0, 0.0);
  EXPECT_NEAR(overspent(f.ripe, "test_hoe", "harvest", 1.0), 0.0, 1e-9);
  f.sow(f.ripe, 1.0, 0.0);
  EXPECT_NEAR(overspent(f.ripe, "hoe", "harvest", 2.0), 0.0, 1e-9);
  // A changed situation: the plan no longer gives the effect, nothing is spent.
  v.player["stamina"] = 50.0;
  // The lot is already a field, so the hoe's plan is a message without the "till" effect.
  // apply_tool then hands back that message as a plain string, not as a Result.
  const Homestead::ToolAnswer stale = Homestead::apply_tool(v, f.fallow, piece("hoe"), "till");
  EXPECT_EQ(std::get<std::string>(stale), Crops::status(f.field(f.fallow)));
  // apply_use returns text for the player, so the plan's key arrives here already translated.
  EXPECT_EQ(Homestead::apply_use(v, f.lot + 1, piece("watering_can", {{"water", 0}}), "water"),
            engine::tr("TOOL_REFILL_REQUIRED"));
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "stamina"), 50.0);
  // Passing out on the stroke: charged, nothing done.
  v.player["stamina"] = -14.0;
  // Set by hand to go with the negative stamina, as from save version 24 a player at 0 or below
  // must carry this flag. From -14 the stroke costs more than the one point left, so stamina stops
  // at the pass-out level.
  v.player["exhausted"] = true;
  const int spare = lot_of(17, 30);
  const Homestead::ToolAnswer out = Homestead::apply_tool(v, spare, piece("hoe"), "till");
  EXPECT_EQ(std::get<Result>(out).key, "TOOL_PASSED_OUT");
  EXPECT_EQ(v.house(spare), nullptr);
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "stamina"), Homestead::pass_out_stamina());
}

TEST(Homestead, AWildSeedIsWheatInTheFirstSpringDaysElseARolledPoolCrop) {
  testing::VillageScope config;
  testing::BareLand bare;
  // Day 2 is the last day with certain wheat and day 3 the first with a roll, so the two runs sit
  // on either side of the change.
  for (const std::int64_t day : {2, 3}) {
    Village v(7);
    v.day = day;
    const int site = lot_of(12, 30);
    v.land.ground[Land::index({12, 30})] = Land::GRASS;
    v.add_house(site, "farm");
    ItemGridRecord& bar = v.player["hotbar"];
    // Two seeds, so that a use must leave exactly one behind.
    ASSERT_TRUE(Grid::put_at(bar, "seed_wild", Value::object(), 2, {0, 0}, 1));
    const Homestead::ToolAnswer sown =
        Homestead::apply_tool(v, site, *Grid::find_piece(bar, 1), "sow");
    ASSERT_TRUE(std::holds_alternative<std::string>(sown));
    // The roll depends only on the weather seed, the site and the day, in this order, so the same
    // lot on the same day gives the same crop after a reload. A roll of 7, for example, gives 7 %
    // 3 = 1, the second crop of the pool.
    const std::uint32_t roll =
        engine::stable_hash_of({Value(v.weather_seed), Value(site), Value(day)});
    const std::string expected = day == 2 ? "wheat" : std::string(Crops::WILD_POOLS[0][roll % 3]);
    EXPECT_EQ(engine::get_text(*v.house(site), "crop"), expected) << day;
    EXPECT_TRUE(engine::get_bool(*v.house(site), "wild_seed"));
    EXPECT_EQ(Grid::count(bar, "seed_wild"), 1);
    EXPECT_GE(engine::get_int(v.player, "guide_step"), 3);
  }
}

TEST(Homestead, MealsAreOfferedWhenTiredAndEatenOnlyAsTheVeryPiece) {
  testing::VillageScope config;
  Village v(1);
  ItemGridRecord& bar = v.player["hotbar"];
  ASSERT_TRUE(Grid::put_at(bar, "wood", Value::object(), 1, {0, 0}, 1));
  ASSERT_TRUE(Grid::put_at(bar, "steamed_rice", Value::object(), 2, {4, 0}, 2));
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "ration", Value::object(), 1));
  // The selected column holds wood, so the offer has to find the rice in column 4 by itself. It
  // also prefers the hotbar to the ration in the bag.
  v.player["hotbar_slot"] = 0;
  v.player["stamina"] = 31.0;
  EXPECT_TRUE(Homestead::meal_offer(v).empty());
  // The limit is inclusive: 31 brings no offer, 30 does.
  v.player["stamina"] = 30.0;
  Value offer = Homestead::meal_offer(v);
  // Stops the test on an empty offer, because reading offer["piece"] from it would silently insert
  // a null.
  ASSERT_EQ(engine::get_text(offer, "board"), "hotbar");
  EXPECT_EQ(engine::get_text(offer["piece"], "item"), "steamed_rice");

  const Value held = offer["piece"];
  EXPECT_EQ(Homestead::eat(v, v.player["bag"], held), "") << "another board";
  // The copy has equal contents, so its refusal shows that eat goes by the identity of the board
  // object and not by comparing values.
  const ItemGridRecord copy = bar;
  EXPECT_EQ(Homestead::eat(v, copy, held), "") << "a copy of the board is not the board";
  const std::string ate = Homestead::eat(v, bar, held);
  EXPECT_EQ(ate, engine::format(engine::tr("FARM_ATE"), {Economy::result_name("steamed_rice")}));
  // The rice was stored without a quality, so the first multiplier applies to its 25 points; with
  // a multiplier of 1.0 stamina would go from 30 to 55.
  const double scale = ConfigDB::cfg().quality_multipliers[0];
  EXPECT_DOUBLE_EQ(engine::get_real(v.player, "stamina"), 30.0 + 25.0 * scale);
  EXPECT_EQ(Grid::count(bar, "steamed_rice"), 1);
  // Moving the stack renews it: the piece shown before is stale.
  ASSERT_TRUE(Pack::transfer(bar, bar, 2, true, {6, 0}));
  // held was copied before the move and still says x = 4, while the stack now lies at x = 6. The
  // refusal must not use up any rice either.
  EXPECT_EQ(Homestead::eat(v, bar, held), "");
  EXPECT_EQ(Grid::count(bar, "steamed_rice"), 1);
}

TEST(Homestead, TheFarmingLessonAnswersByStep) {
  testing::VillageScope config;
  Village v(1);
  v.player["training"] = "guided";
  struct Case {
    std::int64_t step;
    std::int64_t harvested;
    std::string key;
    std::int64_t after;
  };
  // tutorial_key can move the lesson on as well as answer. In the fifth row, step 4 with one
  // harvest gives no key and leaves the step at 5; the other rows keep their step.
  const std::vector<Case> cases = {
      {0, 0, "GUIDE_START_CHEST", 0},
      {2, 0, "GUIDE_SOW", 2},
      {3, 0, "GUIDE_TAKE_CAN", 3},
      {4, 0, "GUIDE_FIRST_HARVEST", 4},
      {4, 1, "", 5},
      {5, 0, "GUIDE_DAILY_WATER", 5},
      {6, 1, "", 6},
  };
  for (const Case& c : cases) {
    // Both values are set again for each row, since the call may have changed the step.
    v.player["guide_step"] = c.step;
    v.player["harvested"] = c.harvested;
    EXPECT_EQ(Homestead::tutorial_key(v), c.key) << c.step;
    EXPECT_EQ(engine::get_int(v.player, "guide_step"), c.after) << c.step;
  }
  // The hoe leaves the starter chest: the lesson moves on to tilling.
  int chest = -1;
  for (const int site : v.sites("locker")) {
    if (engine::get_bool(*v.house(site), "starter")) chest = site;
  }
  ASSERT_GE(chest, 0);
  v.player["guide_step"] = 0;
  v.player["harvested"] = 0;
  // Takes the hoe straight out of the chest's grid without telling the lesson. The next
  // tutorial_key call notices it, moves from step 0 to 1 and records starter_looted.
  Pack::take((*v.house(chest))["grid"], "hoe", 1);
  EXPECT_EQ(Homestead::tutorial_key(v), "GUIDE_TILL");
  EXPECT_EQ(engine::get_int(v.player, "guide_step"), 1);
  EXPECT_TRUE(engine::get_bool(v.player, "starter_looted"));
  // With the chest standing, step 5 without a harvest asked for daily watering in the table;
  // without it the same step gives nothing.
  v.houses.erase(Village::site_key(chest));
  v.player["guide_step"] = 5;
  EXPECT_EQ(Homestead::tutorial_key(v), "") << "no starter chest left";
  // Step 2 answered GUIDE_SOW in guided training, so the empty answer comes from the training mode
  // alone.
  v.player["training"] = "free";
  v.player["guide_step"] = 2;
  EXPECT_EQ(Homestead::tutorial_key(v), "");
  // The watering step names the can at hand.
  v.player["training"] = "guided";
  v.player["guide_step"] = 3;
  ItemGridRecord& bar = v.player["hotbar"];
  // Step 3 asked to take the can while none was carried. With a can on the hotbar the answer
  // depends on its water: 0 asks for a refill, 3 for watering.
  ASSERT_TRUE(Grid::put_at(bar, "watering_can", Value{{"water", 0}}, 1, {2, 0}, 7));
  EXPECT_EQ(Homestead::tutorial_key(v), "TOOL_REFILL_REQUIRED");
  (*Grid::find_piece(bar, 7))["water"] = 3;
  EXPECT_EQ(Homestead::tutorial_key(v), "GUIDE_WATER");
  // The turnback holds until the sown field is wet.
  v.player["intro_seen"] = true;
  EXPECT_TRUE(Homestead::farming_turnback(v.player));
  v.player["guide_step"] = 4;
  EXPECT_FALSE(Homestead::farming_turnback(v.player));
}

TEST(Homestead, TheTillingLessonLooksOnRingsAroundItsSpot) {
  testing::VillageScope config;
  testing::BareLand bare;
  Village v(1);
  const int centre = Land::quarter_at(Homestead::STARTER_TILL_SITE);
  ASSERT_EQ(till_error(v, centre), "");
  EXPECT_EQ(Homestead::preferred_till_lot(v), centre);
  // Occupies the centre, so the search has to go out to the next ring. Quarter lots lie half a
  // cell apart, so the first candidate is half a cell less in both x and y: a spot at (10, 20)
  // would lead to (9.5, 19.5).
  v.add_house(centre, "locker");
  const MapPoint first{Homestead::STARTER_TILL_SITE.x - 0.5, Homestead::STARTER_TILL_SITE.y - 0.5};
  // Makes sure the expected lot can itself be tilled; otherwise the search would rightly pass over
  // it.
  ASSERT_EQ(till_error(v, Land::quarter_at(first)), "");
  EXPECT_EQ(Homestead::preferred_till_lot(v), Land::quarter_at(first));
  // With no tillable ground left the answer is -1, which callers must check before using it as a
  // site.
  for (int tile = 0; tile < Land::CELL_COUNT; ++tile) v.land.ground[tile] = Land::STONE;
  EXPECT_EQ(Homestead::preferred_till_lot(v), -1);
}

TEST(Homestead, SavedKeysAreCheckedByVersion) {
  testing::VillageScope config;
  Village v(1);
  const PlayerRecord fresh = v.player;
  // Each variant is a copy of the fresh player with one aspect changed, so a refusal can only come
  // from that change.
  auto with = [&](auto change) {
    PlayerRecord p = fresh;
    change(p);
    return p;
  };
  const PlayerRecord narrow = with([](PlayerRecord& p) {
    p["hotbar"] = Grid::create(7, 1);
    // Keeps the bar personal like the fresh one, leaving its width as the only difference.
    p["hotbar"]["personal"] = true;
  });
  const PlayerRecord sixth = with([](PlayerRecord& p) { p["guide_step"] = 6; });
  const PlayerRecord spent = with([](PlayerRecord& p) {
    p["stamina"] = -5.0;
    p["exhausted"] = true;
  });
  const PlayerRecord unlatched = with([](PlayerRecord& p) { p["stamina"] = 0.0; });
  const PlayerRecord slot = with([](PlayerRecord& p) { p["hotbar_slot"] = 12; });
  const PlayerRecord flag = with([](PlayerRecord& p) { p["tutorial_slept"] = 1; });
  struct Case {
    // A reference again: the players must be named variables that outlive the table.
    const PlayerRecord& player;
    std::int64_t version;
    bool valid;
  };
  // Most variants appear on both sides of the version that changed their rule. The 7-wide bar
  // passes up to 22, step 6 only from 29, and negative stamina only from 24. Zero stamina without
  // the exhausted flag goes the other way, allowed at 23 and refused at 24. The last two fail at
  // 29 for a slot outside the bar and for a number where a bool belongs.
  for (const Case& c : std::vector<Case>{{fresh, 29, true},
                                         {narrow, 22, true},
                                         {narrow, 23, false},
                                         {sixth, 28, false},
                                         {sixth, 29, true},
                                         {spent, 23, false},
                                         {spent, 24, true},
                                         {unlatched, 23, true},
                                         {unlatched, 24, false},
                                         {slot, 29, false},
                                         {flag, 29, false}}) {
    EXPECT_EQ(Homestead::valid(c.player, c.version), c.valid) << c.version;
  }
  // initialize fills what is missing and keeps what is there.
  PlayerRecord bare = Value::object();
  Homestead::initialize(bare);
  EXPECT_EQ(engine::get_int(bare["hotbar"], "w"), Homestead::HOTBAR_SIZE);
  EXPECT_TRUE(engine::get_bool(bare["hotbar"], "personal"));
  PlayerRecord again = bare;
  // A second call on a complete record must change nothing, even with the second argument set.
  Homestead::initialize(again, true);
  EXPECT_EQ(again, bare);
}

}  // namespace
}  // namespace vellmar
