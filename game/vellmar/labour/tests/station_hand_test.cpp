// Hand work at stations: starting batches and their refusals, the countdown that pauses when the
// player walks away, the dropped output, practice, and hand cooking's skill.
#include "game/vellmar/labour/station_hand.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/clock/update.hpp"

namespace vellmar {
namespace {

using testing::at;

// Every test starts at nine o'clock with 100 stamina and English texts, so expected stamina can be
// written as 100 minus a cost and messages can be compared word for word.
class StationHandTest : public testing::StockTest {
 protected:
  StationHandTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    village.clock = testing::hour(9);
    village.player["stamina"] = 100.0;
  }
  // Writes recipe ids straight into the player's economy record, so nothing is paid and no
  // condition of buying is checked. The ids used here join station and item, as in
  // "kiln_charcoal".
  void buy(std::initializer_list<const char*> ids) {
    for (const char* id : ids) village.player["economy"]["recipes"].push_back(id);
  }
  engine::Value& bag() { return village.player["bag"]; }
  void carry(const char* item, int n) { stack(bag(), item, n); }
  void stand_at(int tile) {
    const Cell c = Land::cell(tile);
    village.player["x"] = c.x;
    village.player["y"] = c.y;
  }
  // A building is worked from the tile Economy::station() gives for it, which is also the cell the
  // progress bar reports, so tests stand there and not on the site's own tile.
  void stand_at_station(int site) { stand_at(Economy::station(village, site)); }
  double stamina() const { return engine::get_real(village.player, "stamina"); }
  // Call this only while a batch exists. Whether there is one is asked with engine::has(), because
  // a finished batch is removed from the player record.
  const engine::Value& batch() { return village.player["hand_batch"]; }
  // Units of the item lying on the ground, bound for the site.
  int on_ground(std::string_view item, int site) const {
    // Adds up amounts over all matching piles, so two batches dropped separately count together.
    // The pile's cell is not compared, only its destination.
    int n = 0;
    for (const GroundPileRecord& p : village.ground_piles) {
      if (engine::get_text(p, "item") == item && engine::get_int(p, "destination") == site) {
        n += static_cast<int>(engine::get_int(p, "amount"));
      }
    }
    return n;
  }
};

TEST_F(StationHandTest, AHandBatchCountsDownPausesAwayAndDropsItsOutput) {
  build(6, 30, "kiln");
  const int kiln = at(6, 30);
  buy({"kiln_charcoal"});
  carry("wood", 4);
  stand_at_station(kiln);
  int beats = 0;
  std::vector<std::string> notices;
  // The comparison adds 1 for a kiln beat and 0 for any other kind, so beats from other work do
  // not disturb the count.
  auto beat = village.work_beat.connect([&](const std::string& kind) { beats += kind == "kiln"; });
  auto note = village.notice.connect([&](const std::string& text) { notices.push_back(text); });

  const Result started = Economy::begin_manual(village, kiln, "charcoal");
  ASSERT_TRUE(started.ok) << started.key;
  EXPECT_EQ(started.message(), "Making Charcoal");
  EXPECT_EQ(count(bag(), "wood"), 1) << "three wood went into the batch";
  const double duration = engine::get_real(batch(), "duration");
  EXPECT_DOUBLE_EQ(duration, 8.0);
  // The effort is charged in full when the batch starts, before any time has been counted down.
  EXPECT_DOUBLE_EQ(stamina(), 100.0 - Skills::effort(village.player, "craft", 3.0));

  // 41 steps of 0.05 s make 2.05 s and leave 5.95 of 8. The one step beyond 2 s carries the
  // countdown clearly past 6.0, so rounding cannot decide whether the second beat has sounded.
  for (int i = 0; i < 41; ++i) update(village, 0.05);  // 2.05 s of 8
  EXPECT_NEAR(engine::get_real(batch(), "time"), 5.95, 1e-9);
  const engine::Value bar = Economy::hand_progress(village);
  EXPECT_NEAR(engine::get_real(bar, "ratio"), 2.05 / 8.0, 1e-9);
  EXPECT_EQ(engine::get_int(bar, "cell"), Economy::station(village, kiln));
  EXPECT_EQ(engine::get_text(bar, "kind"), "Making Charcoal");
  // The countdown has passed 7 and 6, one beat for each.
  EXPECT_EQ(beats, 2);

  // Away from the kiln the batch waits, and shows no bar; inside the manor it waits too.
  stand_at(at(2, 14));
  // These 100 steps are 5 s, which would bring a running batch down to 0.95, so an unchanged 5.95
  // shows that it stood still.
  for (int i = 0; i < 100; ++i) update(village, 0.05);
  EXPECT_NEAR(engine::get_real(batch(), "time"), 5.95, 1e-9);
  EXPECT_TRUE(Economy::hand_progress(village).empty());
  stand_at_station(kiln);
  // The player's position is still the kiln's station here, so the flag alone must hold the batch.
  village.player["inside_manor"] = true;
  for (int i = 0; i < 100; ++i) update(village, 0.05);
  EXPECT_NEAR(engine::get_real(batch(), "time"), 5.95, 1e-9);
  village.player["inside_manor"] = false;

  // A ruined kiln holds the batch as well.
  (*village.house(kiln))["ruined"] = true;
  // Calls the hand step directly with a whole second; a batch that ignored the ruin would drop to
  // 4.95.
  Economy::update_hand(village, 1.0);
  EXPECT_NEAR(engine::get_real(batch(), "time"), 5.95, 1e-9);
  (*village.house(kiln))["ruined"] = false;

  // The remaining 5.95 s need about 119 steps. The limit of 130 leaves some slack and lets a batch
  // that never ends fail the next check instead of looping forever.
  for (int i = 0; i < 130 && engine::has(village.player, "hand_batch"); ++i) {
    update(village, 0.05);
  }
  EXPECT_FALSE(engine::has(village.player, "hand_batch"));
  EXPECT_EQ(beats, 8) << "one beat for each whole second counted down";
  EXPECT_EQ(on_ground("charcoal", kiln), 2) << "the output lies at the kiln, bound for it";
  // Nothing enters the kiln's own stock: the finished charcoal exists only as a ground pile.
  EXPECT_EQ(stored(*village.house(kiln), "charcoal"), 0);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "Charcoal\xE5\x88\xB6\xE4\xBD\x9C\xE5\xAE\x8C\xE6\x88\x90");
  EXPECT_TRUE(engine::get_bool(*village.house(kiln), "practiced"));
  EXPECT_TRUE(Economy::achieved(village, "hand_kiln"));
  EXPECT_EQ(engine::get_int(village.player["proficiency"], "craft"), 3);
}

TEST_F(StationHandTest, RefusalsChangeNothing) {
  build(6, 30, "kiln");
  build(2, 30, "weaver");
  const int kiln = at(6, 30);
  buy({"kiln_charcoal"});
  // A charcoal batch takes three wood, so two are one short. The cases that end in another key
  // with the same two wood show that place, repair and running work are judged before materials.
  carry("wood", 2);
  // An empty text means that only the key is compared, not the message. The setup runs after the
  // player has been placed at the kiln, so it can move the player away again.
  struct Case {
    const char* name;
    std::function<void()> setup;
    int site;
    const char* item;
    const char* key;
    const char* text;
  };
  // The setups capture the fixture by reference and change the live village, which is why the loop
  // restores it after each case.
  const std::vector<Case> cases = {
      {"no building", [] {}, at(20, 20), "charcoal", "WORK_WRONG_STATION", ""},
      {"far away", [&] { stand_at(at(2, 14)); }, kiln, "charcoal", "WORK_NEAR_STATION", ""},
      {"ruined", [&] { (*village.house(kiln))["ruined"] = true; }, kiln, "charcoal", "WORK_REPAIR",
       ""},
      {"batch running",
       [&] {
         // A bare record is enough to count as work in progress. A craft job blocks a hand batch
         // in the same way, with the same key.
         village.player["hand_batch"] = {{"site", kiln}, {"item", "charcoal"}, {"time", 1}};
       },
       kiln, "charcoal", "WORK_ALREADY_ACTIVE", ""},
      {"crafting",
       [&] {
         village.player["craft_job"] = {{"site", kiln}, {"item", "hoe"}};
       },
       kiln, "charcoal", "WORK_ALREADY_ACTIVE", ""},
      {"not bought", [] {}, kiln, "iron", "WORK_RECIPE_LOCKED", ""},
      {"not made here", [] {}, kiln, "cloth", "WORK_RECIPE_LOCKED", ""},
      {"short of wood", [] {}, kiln, "charcoal", "WORK_LACKS_ITEM",
       "You are not carrying enough Wood."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the player is moved, so that every case begins from the same state as the
    // first.
    const engine::Value player = village.player;
    const engine::Value kiln_before = *village.house(kiln);
    stand_at_station(kiln);
    const engine::Value placed = village.player;
    c.setup();
    // The comparison uses this copy, taken after the setup, so changes made by the setup are not
    // mistaken for changes made by the refused call.
    const engine::Value set_up = village.player;
    const std::int64_t revision = village.inventory_revision;
    const Result r = Economy::begin_manual(village, c.site, c.item);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.key, c.key);
    if (*c.text) {
      EXPECT_EQ(r.message(), c.text);
    }
    EXPECT_EQ(village.player, set_up) << "the player record is untouched";
    EXPECT_EQ(village.inventory_revision, revision);
    // Both records go back: most setups change the player, but the ruined case changes the kiln,
    // and without restoring it the later cases would all be refused for repair.
    village.player = player;
    *village.house(kiln) = kiln_before;
    (void)placed;
  }
}

TEST_F(StationHandTest, PassingOutSpendsTheStaminaButKeepsTheMaterials) {
  build(6, 30, "kiln");
  const int kiln = at(6, 30);
  buy({"kiln_charcoal"});
  carry("wood", 3);
  stand_at_station(kiln);
  // Just enough wood is carried and the recipe is bought, so exhaustion is the only thing left to
  // stop the batch.
  village.player["stamina"] = -14.0;  // one step above passing out
  const Result r = Economy::begin_manual(village, kiln, "charcoal");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.key, "WORK_EXHAUSTED");
  EXPECT_TRUE(engine::get_bool(village.player, "passed_out"));
  // The effort is not given back when the player passes out, although the wood is kept and no
  // batch is created.
  EXPECT_LT(stamina(), -14.0);
  EXPECT_EQ(count(bag(), "wood"), 3);
  EXPECT_FALSE(engine::has(village.player, "hand_batch"));
}

TEST_F(StationHandTest, WoodNeedsNoRecipeAndAHandBatchGetsNoMasteryUnit) {
  build(4, 36, "timber");
  const int yard = at(4, 36);
  stand_at_station(yard);
  // No recipe has been bought at this point, and the yard still accepts the work.
  const Result first = Economy::begin_manual(village, yard, "wood");
  ASSERT_TRUE(first.ok) << first.key;
  // Without a cost of its own a woodyard batch costs what a stroke with a tier-1 tool does.
  village.player["hand_batch"]["time"] = 0.01;
  // With 0.01 s left, a step of 0.05 s finishes the batch at once, so the test need not run its
  // full length.
  Economy::update_hand(village, 0.05);
  EXPECT_EQ(on_ground("wood", yard), 1);

  buy({"timber_wood"});
  ASSERT_TRUE(Economy::begin_manual(village, yard, "wood").ok);
  village.player["hand_batch"]["time"] = 0.01;
  Economy::update_hand(village, 0.05);
  // The total covers both batches, 1 + 1. A mastery unit on the second would make it 3.
  EXPECT_EQ(on_ground("wood", yard), 2) << "a mastered worker adds a unit; the hand does not";
  EXPECT_TRUE(Economy::achieved(village, "hand_timber"));
}

TEST_F(StationHandTest, StartNextMovesTheCursorOnlyForTheBatchThatStarts) {
  build(6, 30, "kiln");
  const int kiln = at(6, 30);
  buy({"kiln_charcoal", "kiln_iron"});
  carry("wood", 6);
  carry("ore", 2);
  carry("charcoal", 1);
  stand_at_station(kiln);
  // With no queue set and two recipes to choose from, the call refuses instead of picking one.
  EXPECT_EQ(Economy::start_next(village, kiln).key, "WORK_PLAN_EMPTY") << "two options, no queue";
  BuildingRecord& house = *village.house(kiln);
  house["queue"] = {"iron", "charcoal"};
  // The cursor is an index into the queue: 0 is iron and 1 is charcoal, so the next start must
  // make charcoal.
  house["cursor"] = 1;
  const Result first = Economy::start_next(village, kiln);
  ASSERT_TRUE(first.ok) << first.key;
  EXPECT_EQ(engine::get_text(batch(), "item"), "charcoal");
  const Result second = Economy::start_next(village, kiln);
  EXPECT_EQ(second.key, "WORK_ALREADY_ACTIVE");
  // Checked after both calls. The successful start moves the cursor from 1 past the end to 0; if
  // the refused one had moved it too, it would be back at 1.
  EXPECT_EQ(engine::get_int(house, "cursor"), 0) << "moved once, wrapping";
  // A refused start leaves the cursor where it was.
  village.player.erase("hand_batch");
  house["cursor"] = 1;
  // The running batch is erased above, or the start would be refused as already active. Replacing
  // the bag then leaves missing materials as the reason.
  village.player["bag"] = engine::Value::object();
  EXPECT_EQ(Economy::start_next(village, kiln).key, "WORK_LACKS_ITEM");
  EXPECT_EQ(engine::get_int(house, "cursor"), 1);
  EXPECT_EQ(Economy::start_next(village, at(20, 20)).key, "WORK_WRONG_STATION");
}

TEST_F(StationHandTest, FieldsKitchensAndTheManorTableTakeTheirOwnPaths) {
  build(4, 36, "farm");
  build(6, 30, "canteen");
  stand_at_station(at(4, 36));
  // No farm recipe has been bought, yet the answer is about seed and not about a locked recipe:
  // fields have their own checks.
  EXPECT_EQ(Economy::begin_manual(village, at(4, 36), "wheat").key, "CROP_NEEDS_SEED");
  stand_at_station(at(6, 30));
  // The canteen has no queue either, but start_next() answers with a lack of ingredients and not
  // with an empty plan.
  EXPECT_EQ(Economy::start_next(village, at(6, 30)).key, "CANTEEN_NO_INGREDIENTS");
  // Bought so that a locked recipe cannot be the reason for the refusal at the manor.
  buy({"manor_wood_axe"});
  stand_at_station(village.manor_site);
  EXPECT_EQ(Economy::begin_manual(village, village.manor_site, "wood_axe").key, "MANOR_WORK_TABLE");
}

TEST_F(StationHandTest, TheDefencePlatformIsWorkedByStandingAtTheArmory) {
  build(6, 30, "armory");
  const int armory = at(6, 30);
  engine::Value& defence = Defense::state(village);
  // The expansion is written straight into the defence state. No hand batch is started for it;
  // update_hand() works it down whenever the player stands at the armory.
  defence["expansion"] = {{"site", armory}, {"remaining", 1.0}};
  const std::size_t slots = defence["slots"].size();
  stand_at(at(2, 14));
  Economy::update_hand(village, 0.5);
  EXPECT_DOUBLE_EQ(engine::get_real(defence["expansion"], "remaining"), 1.0) << "too far";
  stand_at_station(armory);
  Economy::update_hand(village, 0.5);
  EXPECT_DOUBLE_EQ(engine::get_real(defence["expansion"], "remaining"), 0.5);
  EXPECT_LT(stamina(), 100.0);
  // Only 0.5 remains, so a step of 0.8 overshoots. The expansion is removed and gives exactly one
  // slot; the surplus 0.3 does not carry over into another.
  Economy::update_hand(village, 0.8);
  EXPECT_FALSE(engine::has(defence, "expansion"));
  EXPECT_EQ(defence["slots"].size(), slots + 1);
}

TEST_F(StationHandTest, HandCookingGainsTheSkillAndGrowsLighterWithItsLevel) {
  BuildingRecord& canteen = build(6, 30, "canteen");
  const int site = at(6, 30);
  Canteen::ensure_config(canteen);
  const Canteen::MenuEntry* dish = nullptr;
  // Takes the first dish that names no recipe, since this test buys none.
  for (const Canteen::MenuEntry& e : Canteen::MENU()) {
    if (e.recipe_id.empty()) {
      dish = &e;
      break;
    }
  }
  ASSERT_NE(dish, nullptr);
  // Three portions are packed for two cookings, so running out of ingredients cannot be what stops
  // the second.
  for (int i = 0; i < 3; ++i) {
    for (const auto& [item, amount] : dish->materials) {
      stack(bag(), item.c_str(), static_cast<int>(amount));
    }
  }
  stand_at_station(site);
  // Worked out before cooking, because the cooking itself adds proficiency, and the effort depends
  // on the skill's level.
  const double base = Skills::effort(village.player, dish->skill, dish->stamina_cost);
  ASSERT_TRUE(Canteen::cook_manual(village, site, dish->id).ok);
  EXPECT_NEAR(stamina(), 100.0 - base, 1e-9);
  EXPECT_EQ(engine::get_int(village.player["proficiency"], dish->skill), dish->skill_xp);
  // Cooking by hand is complete when the call returns: stamina, proficiency and the practiced mark
  // are all checked without any update in between.
  EXPECT_TRUE(engine::get_bool(canteen, "practiced"));
  EXPECT_TRUE(Economy::achieved(village, "hand_canteen"));
  // A higher level of the skill makes the same dish cost less.
  village.player["proficiency"][dish->skill] = 100000;
  // Makes sure the large proficiency really raised the level; otherwise the comparison of costs
  // below would say nothing about levels.
  ASSERT_GT(Skills::level(village.player, dish->skill), 1);
  const double before = stamina();
  ASSERT_TRUE(Canteen::cook_manual(village, site, dish->id).ok);
  // The small margin demands a saving larger than rounding error. The check after it recomputes
  // the effort at the raised level and expects exactly that cost.
  EXPECT_LT(before - stamina(), base - 1e-9);
  EXPECT_NEAR(before - stamina(), Skills::effort(village.player, dish->skill, dish->stamina_cost),
              1e-9);
}

}  // namespace
}  // namespace vellmar
