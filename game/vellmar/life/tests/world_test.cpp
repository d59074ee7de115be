// The world layer: night value, interpolated figures, map rebuilds on counters and preview rows.
#include "game/vellmar/life/world.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

TEST(WorldNight, FullAtMidnightAndNoneAtSixAndEighteen) {
  struct Case {
    double clock, night;
  };
  // Clock values are fractions of a day, so 0.25 is six in the morning, and 0.0 and 1.0 are both
  // midnight and have to agree.
  for (const Case c :
       {Case{0.0, 1.0}, Case{0.25, 0.0}, Case{0.75, 0.0}, Case{0.5, 0.0}, Case{1.0, 1.0}}) {
    EXPECT_DOUBLE_EQ(World::night_value(c.clock), c.night) << c.clock;
  }
  // Falls through the early morning: partial between 02:35 and 05:49.
  const double four = World::night_value(4.0 / 24.0);
  EXPECT_GT(four, 0.0);
  EXPECT_LT(four, 1.0);
}

class WorldTest : public testing::StockTest {
 protected:
  WorldTest() {
    // The world receives the village here, and the later calls read its changes without passing it
    // again.
    world.setup(village);
    world.publish = [this](std::string_view name, double value) {
      published_name = std::string(name);
      published = value;
    };
  }
  World world;
  std::string published_name;
  double published = -1.0;
};

TEST_F(WorldTest, FiguresStandOneStepBehindAndNewcomersAtTheirPosition) {
  village.people = Value::array();
  village.people.push_back({{"id", 11}, {"x", 2.0}, {"y", 20.0}});
  // Stores where everyone stands before the step. The move to x = 3 that follows is then blended
  // by the fraction: 2 + 0.5 * (3 - 2) = 2.5.
  world.remember_positions();
  village.people[0]["x"] = 3.0;
  // Has no remembered position, so the figure stands at its present place for each fraction
  // instead of sliding in from elsewhere.
  village.people.push_back({{"id", 12}, {"x", 5.0}, {"y", 21.0}});  // arrived in this step
  struct Case {
    double fraction;
    MapPoint first;
  };
  for (const Case c : {Case{0.0, {2.0, 20.0}}, Case{1.0, {3.0, 20.0}}, Case{0.5, {2.5, 20.0}}}) {
    world.display(0.016, c.fraction);
    EXPECT_EQ(world.people.at(11).position, Land::iso(c.first)) << c.fraction;
    EXPECT_EQ(world.people.at(12).position, Land::iso({5.0, 21.0})) << c.fraction;
  }
  EXPECT_EQ(published_name, "village_night");
  EXPECT_DOUBLE_EQ(published, World::night_value(village.clock));
  // The official has no figure while his record is empty, and one once he arrives.
  EXPECT_FALSE(world.people.contains(Village::OFFICIAL_ID));
  village.official = {{"id", Village::OFFICIAL_ID}, {"x", 4.0}, {"y", 20.0}};
  world.display(0.0);
  EXPECT_TRUE(world.people.contains(Village::OFFICIAL_ID));
  // A resident who leaves loses the figure.
  village.people.erase(0);
  // Figures are matched with the residents on display, so the erased resident's figure goes only
  // with this call.
  world.display(0.0);
  EXPECT_FALSE(world.people.contains(11));
}

TEST_F(WorldTest, TheMapIsRebuiltOnlyWhenACounterMoves) {
  // The first display builds the map and notes the counters; without it the probe below would be
  // swept away by the initial build.
  world.display(0.0);
  const std::size_t markers = world.scenery.size();
  ASSERT_EQ(world.last_revision, village.land.revision);
  // No rebuild produces a "probe", so whether it is still in the list tells if the scenery was
  // built anew.
  world.scenery.push_back({"probe", -1, 0, false, {}});
  world.display(0.0);  // nothing moved: the probe stays
  EXPECT_EQ(world.scenery.size(), markers + 1);
  for (int change = 0; change < 3; ++change) {
    world.scenery.push_back({"probe", -1, 0, false, {}});
    if (change == 0) ++village.land.revision;
    if (change == 1) ++village.appearance_revision;
    // The test touches no counter here, so adding a house has to move one by itself for the
    // rebuild to happen.
    if (change == 2) village.add_house(at(3, 22), "warehouse");
    world.ensure_map_current();
    const bool probe = std::any_of(world.scenery.begin(), world.scenery.end(),
                                   [](const WorldMarker& m) { return m.kind == "probe"; });
    EXPECT_FALSE(probe) << change;
  }
  EXPECT_EQ(world.building_tiles.at(at(3, 22)), at(3, 22));
}

TEST_F(WorldTest, TheWellAppearsFromTheThirdBuildingOnOpenGrass) {
  village.houses = Value::object();
  auto wells = [&] {
    // Rebuilds without looking at the counters, so the count reflects the houses of this moment.
    world.refresh_map();
    return std::count_if(world.scenery.begin(), world.scenery.end(),
                         [](const WorldMarker& m) { return m.kind == "well"; });
  };
  village.add_house(at(2, 20), "warehouse");
  village.add_house(at(2, 23), "warehouse");
  EXPECT_EQ(wells(), 0);
  village.add_house(at(2, 26), "warehouse");
  // The stock land may have something other than grass at the site, so the expected count follows
  // the ground there.
  EXPECT_EQ(wells(), village.land.ground[World::WELL_SITE] == Land::GRASS ? 1 : 0);
}

TEST_F(WorldTest, PreviewRowsPerTool) {
  // Only an empty cell list is refused, so a placement's validity here depends on whether a
  // footprint was found.
  world.rules.placement_error = [](std::string_view, const std::vector<int>& cells, bool) {
    return cells.empty() ? std::string("empty") : std::string();
  };
  world.rules.farm_at = [](int) { return 1700; };
  world.rules.demolition_target = [](int plot) -> Value {
    if (plot == 300) return {{"kind", "span"}, {"site", 300}, {"cells", {300, 301, 302}}};
    return Value();
  };
  world.rules.bridge_plan = [](int a, int b, std::string_view) {
    return std::optional<std::vector<int>>(std::vector<int>{a, b});
  };
  struct Case {
    const char* tool;
    int plot;
    std::vector<int> cells;
    bool ok;
    bool ghost;
  };
  const int p = at(4, 24);
  // The farm rule answers 1700 for any plot, so fill_field marks that cell and not the one pointed
  // at. Only plot 300 has something to demolish, and its whole span is marked. A warehouse and a
  // wall are both valid, but only the warehouse shows a ghost.
  const std::vector<Case> cases{
      {"fill_field", p, {1700}, false, false},
      {"demolish", 300, {300, 301, 302}, false, false},
      {"demolish", p, {}, false, false},
      {"relocate", p, {}, false, false},
      {"warehouse", p, village.footprint(p, "warehouse"), true, true},
      {"wall", p, village.footprint(p, "wall"), true, false},
  };
  for (const Case& c : cases) {
    world.preview(c.tool, c.plot);
    EXPECT_EQ(world.preview_tool, c.tool);
    EXPECT_EQ(world.preview_cells, c.cells) << c.tool << " " << c.plot;
    EXPECT_EQ(world.preview_ok, c.ok) << c.tool << " " << c.plot;
    EXPECT_EQ(world.ghost_visible, c.ghost) << c.tool << " " << c.plot;
  }
  // Clearing keeps the last validity.
  world.preview("warehouse", p);
  world.preview("", -1);
  EXPECT_TRUE(world.preview_cells.empty());
  EXPECT_FALSE(world.ghost_visible);
  EXPECT_TRUE(world.preview_ok);
  // A bridge from its first bank: the span, a ghost at the banks' midpoint, vertical on one x.
  world.bridge_start = at(6, 10);
  world.preview("bridge", at(6, 14));
  EXPECT_EQ(world.preview_cells, (std::vector<int>{at(6, 10), at(6, 14)}));
  EXPECT_TRUE(world.preview_ok);
  EXPECT_TRUE(world.bridge_vertical);
  EXPECT_EQ(world.ghost_position, Land::iso({6.0, 12.0}));
}

TEST_F(WorldTest, RoadPreviewsComeFromTheRoadPlan) {
  const int p = at(4, 24);
  // Without a planner a road is not allowed and the plan is empty.
  world.road.blocked = 7;
  world.preview("earth", p);
  EXPECT_TRUE(world.preview_cells.empty());
  EXPECT_FALSE(world.preview_ok);
  EXPECT_EQ(world.road.blocked, -1);
  // The planner answers through two outputs: the trace is what the preview marks, while plan.cells
  // keeps only the cells that still need a road. Here three cells are marked and two are planned.
  world.rules.plan_road = [&](RoadPlan& plan, std::string_view kind, int end,
                              std::vector<int>& trace) {
    EXPECT_EQ(kind, "stone");
    trace = {end - 2, end - 1, end};
    plan.cells = {end - 2, end};  // the middle cell is road already
    plan.blocked = -1;
    return true;
  };
  world.preview("stone", p);
  EXPECT_EQ(world.preview_cells, (std::vector<int>{p - 2, p - 1, p}));
  EXPECT_TRUE(world.preview_ok);
  EXPECT_EQ(world.road.cells, (std::vector<int>{p - 2, p}));
}

TEST_F(WorldTest, FlashLastsItsTimeAndCombatReachesOnlyFigures) {
  world.flash(5, true);
  EXPECT_TRUE(world.flash_invalid);
  world.tick_flash(0.4);
  // A flash lasts 0.42 s, so 0.4 s leave 0.02. The next tick takes more than is left and has to
  // stop at 0 instead of going negative.
  EXPECT_NEAR(world.flash_left, 0.02, 1e-12);
  world.tick_flash(0.4);
  EXPECT_EQ(world.flash_left, 0.0);
  village.people = Value::array();
  village.people.push_back({{"id", 11}, {"x", 2.0}, {"y", 20.0}, {"weapon", "bow"}});
  // Creates the figure for resident 11; the combat signals below find their target by figure, so
  // it has to exist before they are emitted.
  world.display(0.0);
  // The same resident serves as attacker and target; the shot clip follows from the bow in the
  // record.
  village.attack.emit(village.people[0], village.people[0], true);
  EXPECT_EQ(world.people.at(11).combat_clip, "BowShoot");
  // The impact arrives while the shot is still running and replaces it.
  village.impact.emit(village.people[0], 3);
  EXPECT_EQ(world.people.at(11).combat_clip, "Hit");
  village.impact.emit(village.player, 3);  // no figure: ignored
}

}  // namespace
}  // namespace vellmar
