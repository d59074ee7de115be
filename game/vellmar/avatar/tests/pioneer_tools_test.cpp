// Using the hotbar piece: stamina per strike by tool and tier, strike power, what cancels a use
// before its contact, the scythe's sweep, a hoe on ground it cannot work, and digging a stump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::AvatarVillage;

// Runs frames until the avatar is ready again; the messages told meanwhile.
std::vector<std::string> finish(AvatarVillage& w) {
  std::vector<std::string> told;
  auto link = w.avatar.tool_resolved.connect(
      [&](std::string message, std::string) { told.push_back(message); });
  // The limit of 200 frames, 4 s, ends the loop even if the avatar never becomes ready, so a fault
  // shows as a failed check and not as a hang.
  for (int i = 0; i < 200 && !w.avatar.tool_ready(); ++i) w.avatar.step(0.02);
  // The callback writes to a local vector by reference, so it must be unhooked before that vector
  // goes away; later swings would otherwise write to dead memory.
  link.disconnect();
  return told;
}

// Adds up units over all piles of the item in the cell, as one cell can hold several. A pile
// without an amount counts as 1, and one without a cell matches no real cell.
int lying(const Village& v, int cell, std::string_view item) {
  int units = 0;
  for (const Value& pile : v.ground_piles)
    if (engine::get_int(pile, "cell", -1) == cell && engine::get_text(pile, "item") == item)
      units += static_cast<int>(engine::get_int(pile, "amount", 1));
  return units;
}

// Pins the two table values the tests below count on: a gold axe of tier 4 and an outcrop of five
// strikes. Handed to the village's constructor, so they hold before anything is looked up.
testing::Patch tools() {
  return testing::all_of({testing::set_row("vl_tbitem", "gold_axe", {{"tool_tier", 4}}),
                          testing::set_row("vl_tbresourcenode", "outcrop", {{"yield_count", 5}})});
}

TEST(PioneerTools, AStrikeCostsByToolAndTier) {
  struct Case {
    const char* item;
    const char* spot;
    const char* skill;
    double base;
  };
  // Both tool kinds get cheaper with a better tier: the axe falls from 5 to 2, the hoe from 2 to
  // 1.
  const Case cases[] = {{"wood_axe", "tree", "wood", 5},
                        {"gold_axe", "tree", "wood", 2},
                        {"hoe", "weed", "farm", 2},
                        {"steel_hoe", "weed", "farm", 1}};
  for (const Case& c : cases) {
    AvatarVillage w{tools()};
    const int tile = Land::index({22, 31});
    FieldNodes::set_spot(tile, c.spot);
    w.hold(c.item);
    // The base cost goes through the player's skill. It is worked out before the strike, so that
    // experience earned by the strike cannot shift the expected value.
    const double expected = Skills::effort(w.v.player, c.skill, c.base);
    // An empty string means the swing was accepted. The cost and the effect come later, at the
    // contact, which is why finish has to run before they are checked.
    EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(tile)), "") << c.item;
    EXPECT_FALSE(w.avatar.tool_ready()) << c.item;
    finish(w);
    EXPECT_NEAR(100.0 - engine::get_real(w.v.player, "stamina"), expected, 1e-9) << c.item;
    EXPECT_LT(w.avatar.remaining(tile), FieldNodes::full_yield(c.spot)) << c.item;
  }
}

TEST(PioneerTools, ATierTwoPickOnFiveStrikesReportsTwoMore) {
  AvatarVillage w{tools()};
  const int tile = Land::index({22, 31});
  FieldNodes::set_spot(tile, "outcrop");
  ASSERT_EQ(w.avatar.remaining(tile), 5);
  w.hold("iron_pick");
  w.avatar.begin_tool(tile);
  const std::vector<std::string> told = finish(w);
  EXPECT_EQ(w.avatar.remaining(tile), 3);
  // The tier 2 pick takes 2 of the 5, leaving 3. The message counts strikes and not units: 3 at 2
  // a strike rounds up to 2 more.
  EXPECT_EQ(told, (std::vector<std::string>{Result(true, "TOOL_STRIKES_LEFT", {2}).message()}));
  EXPECT_EQ(w.body.clip, "work/BuildHammer");
}

TEST(PioneerTools, MovingSwitchingOrANewDayBeforeTheContactCancelsEffectAndCost) {
  struct Case {
    const char* name;
    void (*meddle)(AvatarVillage&);
  };
  const Case cases[] = {
      {"moved",
       [](AvatarVillage& w) {
         // A shift of 0.01 cells is enough to count as having moved.
         w.put({22.01, 30.0});
       }},
      {"another slot", [](AvatarVillage& w) { hotbar_select(w.v, 2); }},
      {"another piece in the slot",
       [](AvatarVillage& w) {
         // Swaps in an empty hotbar of the same width and puts another wood axe in the same slot,
         // under id 7. Slot and item name are unchanged, so the use must be tied to the piece
         // itself.
         Value& bar = w.v.player["hotbar"];
         bar = Grid::create(engine::get_int(bar, "w"), 1);
         w.hold("wood_axe", 0, 7);
       }},
      {"a new day", [](AvatarVillage& w) { ++w.v.day; }},
  };
  for (const Case& c : cases) {
    AvatarVillage w;
    const int tile = Land::index({22, 31});
    FieldNodes::set_spot(tile, "tree");
    w.hold("wood_axe");
    w.avatar.begin_tool(tile);
    // Far enough to be in the swing but still before the contact, which is when the conditions are
    // checked again.
    w.avatar.step(0.05);
    c.meddle(w);
    const std::vector<std::string> told = finish(w);
    // A cancelled use ends silently: the swing plays to its end, but no message, cost or lost unit
    // may come of it.
    EXPECT_TRUE(told.empty()) << c.name;
    EXPECT_EQ(engine::get_real(w.v.player, "stamina"), 100.0) << c.name;
    EXPECT_EQ(w.avatar.remaining(tile), 3) << c.name;
  }
}

TEST(PioneerTools, TheScytheSweepsAheadWithASliverBehind) {
  AvatarVillage w;
  const MapPoint o = w.at();
  const MapPoint ahead{0.0, 1.0};
  struct Case {
    MapPoint p;
    double radius;
    bool in;
  };
  // The radius itself is included: 1.25 is in, 1.26 is out. The two points at x = 23.2 are both
  // about 1.20 away, so the radius cannot tell them apart; 0.04 behind the avatar is still in,
  // 0.06 is not.
  const Case cases[] = {{{22.0, 31.25}, 1.25, true}, {{22.0, 31.26}, 1.25, false},
                        {{23.2, 29.96}, 1.25, true}, {{23.2, 29.94}, 1.25, false},
                        {{22.0, 31.7}, 1.75, true},  {{22.0, 32.2}, 2.25, true}};
  for (const Case& c : cases)
    EXPECT_EQ(w.avatar.in_sweep(o, c.p, ahead, c.radius), c.in) << c.p.x << "," << c.p.y;
  // A tier-1 sweep cuts the weed ahead, not the one behind, costs nothing and drops no hay
  // without a pasture.
  const int front = Land::index({22, 31}), back = Land::index({22, 29});
  FieldNodes::set_spot(front, "weed");
  FieldNodes::set_spot(back, "weed");
  w.hold("scythe");
  // The scythe needs no target tile: with -1 it still sweeps what lies ahead.
  EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(-1)), "");
  EXPECT_TRUE(finish(w).empty()) << "a sweep tells nothing";
  EXPECT_EQ(w.avatar.remaining(front), 0);
  EXPECT_EQ(w.avatar.remaining(back), 1);
  EXPECT_EQ(engine::get_real(w.v.player, "stamina"), 100.0);
  EXPECT_EQ(lying(w.v, front, "hay"), 0);
}

TEST(PioneerTools, AHoeOnGroundItCannotWorkSwingsCostsAndSaysWhy) {
  AvatarVillage w;
  const int cell = Land::index({23, 30});
  w.v.land.ground[cell] = Land::STONE;
  w.v.land.refresh();
  // Lots numbered from CELL_COUNT up lie within a cell, and the remainder by CELL_COUNT gives that
  // cell back.
  const int lot = Land::CELL_COUNT + cell;
  ASSERT_FALSE(till_error(w.v, lot).empty());
  w.hold("hoe");
  const double expected = Skills::effort(w.v.player, "farm", 3.0);
  // The swing is accepted although the ground is wrong. The reason is told at the contact through
  // tool_resolved, not returned here, and the effort is spent all the same.
  EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(lot)), "");
  EXPECT_EQ(w.body.clip, "work/Hoe");
  const std::vector<std::string> told = finish(w);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], till_error(w.v, lot));
  EXPECT_NEAR(100.0 - engine::get_real(w.v.player, "stamina"), expected, 1e-9);
}

TEST(PioneerTools, AStumpIsDugWithAPickForOneWoodAndStoneExperience) {
  AvatarVillage w;
  const int tile = Land::index({22, 31});
  FieldNodes::set_spot(tile, "tree");
  w.v.player["nodes"][std::to_string(tile)] = 0;
  w.hold("wood_axe");
  // The wrong tool is refused with the reason before any swing starts, so no finish is needed
  // before changing tools.
  EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(tile)), engine::tr("ACTION_NEED_PICK"));
  Value& bar = w.v.player["hotbar"];
  // Empties the hotbar so that the pick takes the axe's place as the piece in hand.
  bar = Grid::create(engine::get_int(bar, "w"), 1);
  w.hold("wood_pick");
  const std::int64_t stone = Skills::experience(w.v.player, "stone");
  w.avatar.begin_tool(tile);
  EXPECT_EQ(finish(w), (std::vector<std::string>{engine::tr("TOOL_STUMP_CLEARED")}));
  EXPECT_EQ(lying(w.v, tile, "wood"), 1);
  // Compared with the value read before the dig, since only the gain of 3 matters.
  EXPECT_EQ(Skills::experience(w.v.player, "stone"), stone + 3);
  EXPECT_FALSE(is_stump(w.v, tile));
}

TEST(PioneerTools, WithoutATargetEachItemDoesWhatItCan) {
  AvatarVillage w;
  w.hold("wood_axe", 0, 1);
  w.hold("watering_can", 1, 2);
  w.hold("wood", 2, 3);
  EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(-1)), "");
  EXPECT_EQ(w.body.clip, "work/SwordSlash") << "a swing into nothing";
  // Changing slots during a swing would interfere with it, so each use is played out before the
  // next slot is selected.
  finish(w);
  EXPECT_LT(engine::get_real(w.v.player, "stamina"), 100.0);
  hotbar_select(w.v, 1);
  w.avatar.begin_tool(-1);
  EXPECT_EQ(w.body.arm, "Water");
  finish(w);
  // The can starts with 3 units, and pouring without a target still uses one up.
  EXPECT_EQ(engine::get_real(hotbar_item(w.v), "water"), 2.0) << "one unit poured";
  hotbar_select(w.v, 2);
  // Wood has no swing of its own, so without a ground to aim at the use is refused with a message.
  EXPECT_EQ(std::get<std::string>(w.avatar.begin_tool(-1)), engine::tr("ACTION_AIM_GROUND"));
}

}  // namespace
}  // namespace vellmar
