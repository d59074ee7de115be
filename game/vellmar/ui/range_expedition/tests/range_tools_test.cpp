// The field tools on a real floor: the hoe's digs and their finds through the day record, the
// pick's swings at boulders and at nothing, tap-and-hold mining and what stops it, a hand change
// in a swing, the tool tracks and timing, the marker and where the sea begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"

namespace vellmar::testing {
namespace {

using Cell2 = RangeExpedition::ToolCell;

// Most tests here call the screen's own steps, such as contact_lode, directly instead of waiting
// for frames. A check then covers exactly one contact, with no stamina regained or other action
// mixed in. The tests that need time to pass call run or run_until.
struct ToolTest : PlayTest {
  // The fixed village with a day record in today's full form, as a save must hold it.
  void fixed_village(int deepest) {
    // The base must be named: this method hides the one it extends, and an unqualified call would
    // recurse without end.
    PlayTest::fixed_village(deepest);
    full_record();
  }
  static constexpr MapPoint HERE{2.0, 8.0};
  // The floor is cleared only after play has brought the screen to it. Facing -y makes the ground
  // in front of HERE the cell (2, 7), which the tests below aim at.
  void bare_floor(int floor = 1) {
    fixed_village(floor);
    play(60, floor);
    clear_floor(HERE);
    RangeExpedition& s = *screen;
    s.finds.clear();
    s.face = {0.0, -1.0};
    sim().player["stamina"] = 100.0;
  }
  double stamina() { return engine::get_real(sim().player, "stamina"); }
  std::string note() const { return screen->note && screen->note->visible() ? screen->note->text() : ""; }
  // The record goes through text and back, so the check sees the types a parser yields, not those
  // the running game happens to hold.
  bool record_ok() {
    return Mining::valid_survey(nlohmann::json::parse(Mining::survey(sim()).dump()));
  }
  // Searches from the newest cue back and gives nullptr when there is none, so callers assert
  // before reading the pitch. The pointer leads into screen->cues and must not be kept past a
  // clear or another cue.
  const RangeExpedition::Cue* last_cue(const std::string& cue) const {
    for (auto it = screen->cues.rbegin(); it != screen->cues.rend(); ++it)
      if (it->cue == cue) return &*it;
    return nullptr;
  }
  // A hoe (or other tool) contact at a cell, as the frame loop resolves it.
  void contact(const std::string& action, Cell2 cell) {
    // These three fields are what a swing leaves behind for its contact. Setting them by hand
    // skips the swing, so a test can aim at cells the hoe would not face by itself. The point is
    // the cell's own coordinates, with no half-cell offset.
    screen->pending_tool_action = action;
    screen->pending_tool_cell = cell;
    screen->pending_tool_point = {double(cell.first), double(cell.second)};
    screen->contact_lode();
  }
  // The reference leads into the boulder vector, so another add_boulder may leave it dangling.
  // Tests that go on to use the boulder read it from s.boulders instead.
  RangeExpedition::FloorBoulderRecord& add_boulder(MapPoint at, int hp, int id = 0) {
    RangeExpedition::FloorBoulderRecord b;
    b.id = id;
    b.p = at;
    b.hp = b.max_hp = hp;
    screen->boulders.push_back(b);
    return screen->boulders.back();
  }
};

TEST_F(ToolTest, AHoeRefusedByTheCellOnlyWhooshesButStillCostsItsEffort) {
  bare_floor();
  RangeExpedition& s = *screen;
  hold("hoe");
  // The control case: plain ground in front of the player can be dug, so the refusals below come
  // from each cell's own obstacle and not from the floor.
  const Cell2 open{2, 7};
  ASSERT_TRUE(s._can_dig_cell(open));
  RangeExpedition::FloorLodeRecord lode;
  lode.id = 3;
  // The lode lies 0.7 from cell (5, 7), and the boulder below lies 0.8 from cell (8, 8). Neither
  // sits exactly on the cell it blocks, so the refusal has to allow for some clearance.
  lode.p = {5.0, 7.7};
  s.rocks.push_back(lode);
  add_boulder({8.0, 7.2}, 4);
  s.dug_cells.insert({3, 3});
  struct Case {
    const char* why;
    Cell2 cell;
  };
  for (const Case& c : {Case{"dug already", {3, 3}}, Case{"by a lode", {5, 7}},
                        Case{"by a boulder", {8, 8}}, Case{"outside the fence", {60, 60}}}) {
    EXPECT_FALSE(s._can_dig_cell(c.cell)) << c.why;
    const double before = stamina();
    // Emptied for each case, otherwise a whoosh left from the case before would satisfy the check.
    s.cues.clear();
    contact("hoe", c.cell);
    EXPECT_LT(stamina(), before) << c.why;
    ASSERT_NE(last_cue("blade_swing"), nullptr) << c.why;
    EXPECT_NEAR(last_cue("blade_swing")->pitch, 0.92, 1e-12) << c.why;
  }
}

TEST_F(ToolTest, DigRollsArePinnedAFindWaitsInTheRecordAndComesBackUnfallenUntilTheNextDay) {
  bare_floor();
  RangeExpedition& s = *screen;
  // The rolls for fixed cells of this village's day, floors 3, 7 and 18.
  std::map<std::string, int> items;
  int found = 0;
  // Ten by ten cells make 100 rolls, so the bounds below ask for a find in roughly a quarter to a
  // half of them.
  for (int x = -5; x < 5; ++x)
    for (int y = 0; y < 10; ++y) {
      const std::string item = s._roll_dig_loot({x, y});
      if (!item.empty()) ++found, ++items[item];
    }
  EXPECT_GE(found, 22);
  EXPECT_LE(found, 46);
  const std::set<std::string> shallow = {"seed_wild", "rock", "wood", "wild_fruit", "charcoal"};
  for (const auto& [item, n] : items) EXPECT_TRUE(shallow.count(item)) << item;
  // Deeper floors draw from longer pools.
  const auto pool_seen = [&](int floor) {
    // Changing only the depth is enough to change the rolls, as no floor is built here. It must be
    // back at 1 before the real dig, whose key starts with the floor.
    s.depth = floor;
    std::set<std::string> seen;
    // The 1,600 cells give even a rare item room to turn up, which lets the pool sizes below be
    // exact numbers and not lower bounds.
    for (int x = -20; x < 20; ++x)
      for (int y = -20; y < 20; ++y)
        if (const std::string item = s._roll_dig_loot({x, y}); !item.empty()) seen.insert(item);
    return seen;
  };
  EXPECT_EQ(pool_seen(3).size(), 5u);
  EXPECT_EQ(pool_seen(7).size(), 7u);
  EXPECT_EQ(pool_seen(18).size(), 9u);
  EXPECT_TRUE(pool_seen(18).count("magnetite"));
  // Golden values: the hashed lists are fixed, so a save and its replay find the same things.
  s.depth = 17;
  std::string golden;
  // Each cell adds its item and a comma, so an empty cell leaves a bare comma and positions stay
  // readable: the first find, copper_ore, belongs to x = 1.
  for (int x = 0; x < 16; ++x) golden += s._roll_dig_loot({x, 3}) + ",";
  EXPECT_EQ(golden, ",copper_ore,,,rock,,,rock,ore,,wild_fruit,,rock,tin_ore,,,");
  s.depth = 1;

  // A dig with a find: false in the record while the find lies, true once it is taken.
  hold("hoe");
  Cell2 rich{0, 0};
  // Checked in both loop conditions, so the search ends at the first cell that can be dug and
  // holds something, and rich is not overwritten by a later one.
  bool have = false;
  for (int x = 0; x < 6 && !have; ++x)
    for (int y = 5; y < 11 && !have; ++y)
      if (s._can_dig_cell({x, y}) && !s._roll_dig_loot({x, y}).empty()) rich = {x, y}, have = true;
  ASSERT_TRUE(have);
  // Floor, x and y: cell (2, 6) on floor 1 gives "1/2/6". The same key ties together the record's
  // entry and the find on the ground.
  const std::string key = "1/" + std::to_string(rich.first) + "/" + std::to_string(rich.second);
  s.pos = {double(rich.first), double(rich.second) + 1.0};
  contact("hoe", rich);
  EXPECT_TRUE(s.dug_cells.count(rich));
  ASSERT_TRUE(s.dug_patches.count(rich));
  EXPECT_EQ(Mining::survey(sim())["digs"][key], false);
  ASSERT_FALSE(s.finds.empty());
  EXPECT_EQ(s.finds.back().dig_key, key);
  EXPECT_EQ(s.finds.back().id, "701");
  EXPECT_GT(s.finds.back().settle, 0.0) << "a fresh find falls into place";
  EXPECT_FALSE(note().empty());
  EXPECT_TRUE(record_ok());
  // Back the same day: the patch and the untaken find, lying still.
  reenter();
  EXPECT_TRUE(s.dug_cells.count(rich));
  EXPECT_FALSE(s._can_dig_cell(rich));
  const auto back = std::find_if(s.finds.begin(), s.finds.end(),
                                 [&](const auto& f) { return f.dig_key == key; });
  ASSERT_NE(back, s.finds.end());
  EXPECT_EQ(back->settle, 0.0);
  // Taken, the record says so, and it stays taken on the next entry.
  s.pos = back->p;
  // Compared by address, so a different find lying nearer would fail here even with the same item.
  // The iterator must not be used after collect_finds, which takes the find out of the list.
  ASSERT_EQ(s.nearest_find(), &*back);
  EXPECT_TRUE(s.collect_finds());
  EXPECT_EQ(Mining::survey(sim())["digs"][key], true);
  reenter();
  EXPECT_TRUE(std::none_of(s.finds.begin(), s.finds.end(),
                           [&](const auto& f) { return f.dig_key == key; }));
  EXPECT_TRUE(record_ok());
  // The next day the ground may be dug again.
  sim().day += 1;
  // The new day's trip is begun before the floor is entered again, and the assertion on s.day then
  // shows that the screen has moved to that day.
  ASSERT_TRUE(Mining::begin_day_trip(sim(), 1));
  s.enter_range(1);
  ASSERT_EQ(s.day, sim().day);
  EXPECT_FALSE(s.dug_cells.count(rich));
  EXPECT_TRUE(s._can_dig_cell(rich));
}

TEST_F(ToolTest, APickOfPowerTwoLeavesOneStrikeOnAThreeHealthBoulderThenBreaksIt) {
  bare_floor();
  RangeExpedition& s = *screen;
  hold("iron_pick");
  ASSERT_EQ(Mining::pick_power("iron_pick"), 2);
  // Power 2 against 3 health leaves 3 - 2 = 1, and the second blow takes more than what remains.
  // The boulder stands 1.2 ahead while the target is looked up at 1.0, so the pick must reach a
  // stone slightly off its point.
  add_boulder({HERE.x, HERE.y - 1.2}, 3, 4);
  const engine::Value target = s._front_pick_target({HERE.x, HERE.y - 1.0});
  ASSERT_EQ(engine::get_text(target, "kind"), "boulder");
  // An empty object means no target of that kind. Of the three target arguments, the second
  // carries a boulder and the third a container.
  const engine::Value none = engine::Value::object();
  const double before = stamina();
  s._start_pick_swing(none, target, none);
  EXPECT_GT(s.pick_contact_in, 0.0);
  // Resolves the blow at once instead of letting pick_contact_in run down.
  s.contact_lode();
  ASSERT_EQ(s.boulders.size(), 1u);
  EXPECT_EQ(s.boulders[0].hp, 1);
  EXPECT_EQ(note(), engine::format(engine::tr("TOOL_STRIKES_LEFT"), {1}));
  EXPECT_LT(stamina(), before);
  ASSERT_NE(last_cue("pick_rock"), nullptr);
  s._start_pick_swing(none, target, none);
  s.contact_lode();
  EXPECT_TRUE(s.boulders.empty());
  ASSERT_FALSE(s.finds.empty());
  EXPECT_EQ(s.finds.back().id, "104");
  EXPECT_TRUE(s.finds.back().ephemeral);
  // The boulder stood at y = 6.8 and the player stands at 8, so the find lies at 7.02.
  EXPECT_NEAR(s.finds.back().p.y, HERE.y - 1.2 + 0.22, 1e-6) << "0.22 toward the player";
  const std::string key = s.finds.back().boulder_key;
  EXPECT_FALSE(engine::get_text(Mining::survey(sim())["boulders"][key], "item").empty());
  EXPECT_TRUE(record_ok());
}

TEST_F(ToolTest, APickAtNothingCostsTheStoneEffortAndAJarCostsNone) {
  bare_floor();
  RangeExpedition& s = *screen;
  hold("iron_pick");
  const engine::Value none = engine::Value::object();
  double before = stamina();
  s._start_pick_swing(none, none, none);
  s.contact_lode();
  // The expected cost is computed from the same rules and the same player as the swing, so
  // retuning the effort does not break this check.
  EXPECT_NEAR(before - stamina(), Skills::effort(sim().player, "stone", Rural::gathering_cost(2)), 1e-9);
  ASSERT_NE(last_cue("blade_swing"), nullptr);
  EXPECT_NEAR(last_cue("blade_swing")->pitch, 0.9, 1e-12);
  s.add_container({HERE.x, HERE.y - 1.0}, 2, "trail_jar");
  const engine::Value jar = s._front_pick_target({HERE.x, HERE.y - 1.0});
  ASSERT_EQ(engine::get_text(jar, "kind"), "box");
  // Read again because the swing at nothing has already lowered it.
  before = stamina();
  s._start_pick_swing(none, none, jar);
  s.contact_lode();
  EXPECT_EQ(stamina(), before);
  EXPECT_TRUE(s.containers.empty());
}

TEST_F(ToolTest, TappedMiningStopsAtTheTiredLevelAndAFarTapSaysTooFarOrWalks) {
  bare_floor();
  RangeExpedition& s = *screen;
  hold("iron_pick");
  // At 2 health a blow, 60 health lasts 30 blows, so the mining below cannot end merely because
  // the stone broke.
  add_boulder({HERE.x, HERE.y - 1.3}, 60, 1);
  const double tired = Homestead::tired_stamina();
  // Half a point above the tired level, so the first blows carry stamina across it and mining has
  // to stop by itself.
  sim().player["stamina"] = tired + 0.5;
  ASSERT_TRUE(s._tap_pick(pixel_of(s.boulders[0].p)));
  ASSERT_FALSE(s.tapped_stone.empty());
  EXPECT_TRUE(s.stop_at_fatigue);
  ASSERT_TRUE(run_until([&] { return s.tapped_stone.empty(); }, 6.0));
  EXPECT_LE(stamina(), tired);
  EXPECT_GT(stamina(), tired - 6.0) << "one swing past the level at most";
  // Started tired, it goes on.
  run(1.0);
  // Starting below the level must not arm the stop, or tapping would end at once for a tired
  // player.
  sim().player["stamina"] = tired - 1.0;
  ASSERT_TRUE(s._tap_pick(pixel_of(s.boulders[0].p)));
  EXPECT_FALSE(s.stop_at_fatigue);
  run(1.5);
  EXPECT_FALSE(s.tapped_stone.empty());
  s._cancel_tapped_mining();
  run(1.0);
  // A stone just out of reach: a tap near it on near ground is too far, one on far ground walks.
  s.boulders[0].p = {HERE.x, HERE.y - 2.6};
  // Well rested, so tiredness cannot be the reason no mining starts.
  sim().player["stamina"] = 80.0;
  s.belt->show_tip("");
  EXPECT_TRUE(s._tap_pick(pixel_of({HERE.x, HERE.y - 2.15})));
  EXPECT_TRUE(s.tapped_stone.empty());
  EXPECT_FALSE(s._tap_pick(pixel_of({HERE.x, HERE.y - 2.7})));
}

TEST_F(ToolTest, AHotbarChangeAbandonsTheContactWhileTheHandStaysBusy) {
  bare_floor();
  RangeExpedition& s = *screen;
  hold("hoe");
  const Cell2 cell = s._front_tool_cell();
  ASSERT_TRUE(s._can_dig_cell(cell));
  s.use_hand();
  ASSERT_EQ(s.pending_tool_action, "hoe");
  // Kept to show that changing the item does not shorten the swing: the contact is dropped, but
  // the hand is free no sooner than before.
  const double busy = s.attack;
  EXPECT_GT(busy, 0.16);
  hold("sword");
  EXPECT_TRUE(s.pending_tool_action.empty());
  EXPECT_EQ(s.pick_contact_in, -1.0);
  EXPECT_EQ(s.attack, busy);
  // Long enough for the abandoned contact to have come due, so an undug cell proves it was really
  // dropped.
  run(1.0);
  EXPECT_FALSE(s.dug_cells.count(cell));
}

TEST_F(ToolTest, SwingsTimeByTheirClipAndTracksFallBackToTheHammer) {
  bare_floor();
  RangeExpedition& s = *screen;
  // The axe's clip has no "Contact" marker: contact at 0.45 of the swing.
  hold("iron_axe");
  const engine::Value none = engine::Value::object();
  s._start_tool_swing("axe", "SwordSlash", 2.2, {2, 7}, {2.0, 7.0}, none, none, none);
  // Both times follow from the swing's length: a swing of 0.8 would make contact at 0.36 and keep
  // the hand busy until 0.96.
  EXPECT_NEAR(s.pick_contact_in, 0.45 * s.pick_swing_time, 1e-9);
  EXPECT_NEAR(s.attack, s.pick_swing_time + 0.16, 1e-9);
  // The hammer's clip has one, before the share.
  s._start_tool_swing("pick", "BuildHammer", 2.2, {2, 7}, {2.0, 7.0}, none, none, none);
  EXPECT_GT(s.pick_contact_in, 0.0);
  EXPECT_LT(s.pick_contact_in, s.pick_swing_time);
  // Sampled at the start, during a swing and long after one. An unknown track still reports
  // success, and the values must match exactly because both names read the same track.
  for (const double t : {0.0, 0.13, 0.4, 9.0}) {
    engine::Vec3 a, b;
    engine::Quat qa, qb;
    ASSERT_TRUE(RangeExpedition::tool_track_pose("NoSuchTrack", t, a, qa));
    ASSERT_TRUE(RangeExpedition::tool_track_pose("BuildHammer", t, b, qb));
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(qa.w, qb.w);
  }
}

TEST_F(ToolTest, TheMarkerIsGreenOverAnUndugCellRedOverADugOneAndNeverForBladesOrTheBow) {
  bare_floor();
  RangeExpedition& s = *screen;
  // A marker without a node counts as hidden, so this can be asked before the marker was ever
  // shown.
  const auto shown = [&] {
    const engine::Node3D* n = s.viewport3->world.node(s.tool_tile_marker);
    return n && n->visible;
  };
  hold("hoe");
  s._update_tool_marker();
  ASSERT_TRUE(shown());
  EXPECT_EQ(s.tool_tile_mat->albedo, engine::Color::rgba8(0x63d18acc));
  // Marked as dug directly, without a dig, so only the marker's colour is under test.
  s.dug_cells.insert(s._front_tool_cell());
  s._update_tool_marker();
  EXPECT_EQ(s.tool_tile_mat->albedo, engine::Color::rgba8(0xd95f52b8));
  for (const char* item : {"scythe", "bow", "sword", ""}) {
    hold(item);
    s._update_tool_marker();
    EXPECT_FALSE(shown()) << item;
  }
}

TEST_F(ToolTest, TheCanRefillsFullAtWaterAndItsLastUnitSaysItIsEmpty) {
  bare_floor(65);
  RangeExpedition& s = *screen;
  hold("watering_can");
  engine::Value& bar = sim().player["hotbar"];
  // Looks the can up on each call, so no reference to the item is held while the screen's methods
  // change the hotbar. The can must be in cell (11, 0), as the result is used without a null
  // check.
  const auto can = [&]() -> engine::Value& { return *Grid::at_cell(bar, {11, 0}); };
  // An empty can away from water asks for a refill and starts nothing.
  can()["water"] = 0;
  s._use_watering_can({int(HERE.x), int(HERE.y) - 1}, {HERE.x, HERE.y - 1.0});
  EXPECT_EQ(note(), engine::tr("TOOL_REFILL_REQUIRED"));
  EXPECT_TRUE(s.pending_tool_action.empty());
  // A pond on this floor: refilled to the capacity, even when full already.
  MapPoint pond{1e9, 1e9};
  for (int x = -40; x <= 40 && pond.x > 1e8; ++x)
    for (int y = -40; y <= 40 && pond.x > 1e8; ++y)
      if (s._is_water_cell({double(x), double(y)})) pond = {double(x), double(y)};
  ASSERT_LT(pond.x, 1e8) << "floor 65 has ponds";
  for (const int before : {0, Homestead::can_capacity()}) {
    can()["water"] = before;
    FieldAction::cancel(s.hero_figure);  // as the arm action's own end would
    // Beside the pond and not on it, one cell toward +y.
    s.pos = {pond.x, pond.y + 1.0};
    s._use_watering_can({int(pond.x), int(pond.y)}, pond);
    ASSERT_EQ(s.pending_tool_action, "refill");
    EXPECT_TRUE(s.range_field_action);
    EXPECT_GE(s.attack, 0.45);
    s._contact_range_field_action();
    EXPECT_EQ(engine::get_int(can(), "water"), Homestead::can_capacity()) << before;
    EXPECT_EQ(note(), engine::tr("FARM_CAN_FULL"));
  }
  // Watering with the last unit empties it and says so; it costs the farm effort.
  can()["water"] = 1;
  // Back on dry ground: the target decides between refilling and watering, so the same call that
  // refilled at the pond now waters cell (2, 7).
  s.pos = HERE;
  const double before = stamina();
  s._use_watering_can({int(HERE.x), int(HERE.y) - 1}, {HERE.x, HERE.y - 1.0});
  ASSERT_EQ(s.pending_tool_action, "water");
  s._contact_range_field_action();
  EXPECT_EQ(engine::get_int(can(), "water"), 0);
  EXPECT_EQ(note(), engine::tr("TOOL_WATERED_EMPTY"));
  EXPECT_LT(stamina(), before);
}

TEST_F(ToolTest, OnACoastFloorTheSeaBeginsHalfACellShortOfTheShore) {
  // Finds the first coast floor instead of naming one, so the test follows the encounter rules.
  // Ending at 120 means none was found, and the assertion stops there.
  int floor = 1;
  while (floor < 120 && !Encounters::coast(floor)) ++floor;
  ASSERT_LT(floor, 120);
  fixed_village(floor);
  climb_to(floor);
  RangeExpedition& s = *screen;
  for (const double y : {-10.0, 0.0, 12.0}) {
    // The shore's x depends on y, hence the three rows. The sea lies toward greater x and starts
    // at shore - 0.5, so 0.4 short is already sea and 0.6 short is still land.
    const double shore = s.land.shore_x(y);
    EXPECT_TRUE(s._is_sea({shore - 0.4, y})) << y;
    EXPECT_FALSE(s._is_sea({shore - 0.6, y})) << y;
  }
  // Only the depth changes and the land keeps its coast shape, so a point 3 past the shore is dry
  // only if the floor itself is asked too. The check is skipped when the next floor is also a
  // coast.
  s.depth = floor + 1;
  if (!Encounters::coast(floor + 1)) EXPECT_FALSE(s._is_sea({s.land.shore_x(0.0) + 3.0, 0.0}));
}

}  // namespace
}  // namespace vellmar::testing
