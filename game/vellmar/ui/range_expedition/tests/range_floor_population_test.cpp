// What a floor holds and what taking it writes: jars and crates, forage, boulder drops, the pick
// up with a full pack, a double break, a placement search that finds no ground, and the raiders'
// figures walking and striking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/blend_graph.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using Find = RangeExpedition::FloorFindRecord;

const Find* find_of(const RangeExpedition& s, const std::string& id) {
  for (const Find& f : s.finds)
    if (f.id == id) return &f;
  return nullptr;
}

std::vector<int> container_ids(const RangeExpedition& s) {
  std::vector<int> ids;
  for (const auto& c : s.containers) ids.push_back(c.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(FloorTest, SupplyAlcovesHoldTwoContainersEachAndABrokenOneShowsItsFindAtOnce) {
  fixed_village(21);
  climb_to(21, "supply");
  ASSERT_EQ(screen->trail_action->route, "supply");
  // Slots 3 and 4 in the first alcove, 5 and 6 in the second (0 to 2 belong to a house ruin).
  std::vector<int> ids = container_ids(*screen);
  ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id < 3; }), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(Mining::cache_item(sim(), 21, 3), "ration");
  EXPECT_EQ(Mining::cache_item(sim(), 21, 5), "ration");
  // Breaking: once, even when a cut and an arrow land in the same frame.
  const std::int64_t caches = Quests::count(sim(), "ridge_caches");
  engine::World& world = screen->viewport3->world;
  engine::NodeId crate = 0;
  for (const auto& c : screen->containers)
    if (c.id == 3) crate = c.node;
  ASSERT_TRUE(world.alive(crate));
  // The camera over the alcove, so its debris is in view.
  MapPoint crate_at{};
  for (const auto& c : screen->containers)
    if (c.id == 3) crate_at = c.p;
  screen->camera.target = screen->floor_point(crate_at, 0.0);
  screen->camera.position = screen->camera.target + engine::Vec3{18.0f, 18.0f, 18.0f};
  const std::size_t thrown = screen->debris.thrown();
  ASSERT_TRUE(screen->break_container(3, {1.0, 0.0}));
  // Wood chips 0.22 above it, thrown up and along the blow.
  ASSERT_EQ(screen->debris.thrown(), thrown + 1);
  {
    const LaborBurst& chips = screen->debris.bursts().back();
    EXPECT_EQ(chips.kind, "wood");
    EXPECT_NEAR(chips.from.y, screen->floor_point(crate_at, 0.22).y, 1e-4f);
    EXPECT_NEAR(chips.along.x / chips.along.y, 0.55f, 1e-4f);
    EXPECT_NEAR(chips.along.z, 0.0f, 1e-6f);
  }
  // Flashed, squashed flat and wide, and gone after 0.085 s.
  ASSERT_TRUE(world.alive(crate));
  EXPECT_EQ(world.node(crate)->material_overlay, screen->flash_white_mat);
  const float height = world.node(crate)->transform.m[5];
  world.update(0.05f);
  ASSERT_TRUE(world.alive(crate));
  EXPECT_LT(world.node(crate)->transform.m[5], height);
  world.update(0.05f);
  EXPECT_FALSE(world.alive(crate));
  EXPECT_FALSE(screen->break_container(3, {1.0, 0.0}));
  EXPECT_EQ(screen->debris.thrown(), thrown + 1) << "a second blow throws nothing";
  EXPECT_TRUE(Mining::cleared(sim(), 21, Mining::CONTAINER_BIT + 3));
  EXPECT_EQ(Quests::count(sim(), "ridge_caches"), caches + 1) << "slot 3 is a crate";
  ASSERT_FALSE(screen->cues.empty());
  EXPECT_EQ(screen->cues.back().cue, "wood_break");
  // A jar struck with no direction throws soil the way the hero faces.
  screen->face = {0.0, -1.0};
  ASSERT_TRUE(screen->break_container(4));
  ASSERT_EQ(screen->debris.thrown(), thrown + 2);
  EXPECT_EQ(screen->debris.bursts().back().kind, "soil");
  EXPECT_NEAR(screen->debris.bursts().back().along.z / screen->debris.bursts().back().along.y,
              -0.55f, 1e-4f);
  const Find* dropped = find_of(*screen, "3");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->item, "ration");
  EXPECT_GT(dropped->settle, 0.0) << "a fresh drop falls";
  // It settles over 0.28 s and then sits on the ground at full size.
  screen->tick_finds(0.1);
  EXPECT_GT(find_of(*screen, "3")->settle, 0.0);
  screen->tick_finds(0.3);
  EXPECT_EQ(find_of(*screen, "3")->settle, 0.0);
  EXPECT_NEAR(find_of(*screen, "3")->lift, 0.0, 1e-9);
  EXPECT_FLOAT_EQ(find_of(*screen, "3")->scale.y, 1.0f);
  // Entered again: the broken crate is not rebuilt and its ration lies there at once.
  const MapPoint at = dropped->p;
  reenter();
  const std::vector<int> standing = container_ids(*screen);
  EXPECT_EQ(std::count(standing.begin(), standing.end(), 3), 0);
  const Find* lying = find_of(*screen, "3");
  ASSERT_NE(lying, nullptr);
  EXPECT_EQ(lying->p, at);
  EXPECT_EQ(lying->settle, 0.0);
}

TEST_F(FloorTest, TheForestRouteGrowsTwoFruitsBesidesTheWaysideOne) {
  fixed_village(21);
  climb_to(21, "forest");
  ASSERT_EQ(screen->trail_action->route, "forest");
  for (const char* id : {"50", "51", "52"}) {
    SCOPED_TRACE(id);
    const Find* f = find_of(*screen, id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->item, "wild_fruit");
    EXPECT_TRUE(f->ephemeral);
    EXPECT_EQ(f->settle, 0.0);
  }
  // Picking one up marks its bit and counts the forage; it stays taken today.
  const Find fruit = *find_of(*screen, "51");
  screen->pos = fruit.p;
  const std::int64_t forage = Quests::count(sim(), "ridge_forage");
  EXPECT_TRUE(screen->collect_finds());
  EXPECT_TRUE(Mining::cleared(sim(), 21, Mining::FORAGE_BIT + 1));
  EXPECT_EQ(Quests::count(sim(), "ridge_forage"), forage + 1);
  EXPECT_EQ(find_of(*screen, "51"), nullptr);
  EXPECT_EQ(screen->note->text(), engine::format(engine::tr("RANGE_UI_COLLECTED"),
                                                 {Catalog::NAMES().at("wild_fruit")}));
  ASSERT_FALSE(screen->cues.empty());
  EXPECT_EQ(screen->cues.back().cue, "loot");
  reenter();
  EXPECT_EQ(find_of(*screen, "51"), nullptr);
  EXPECT_NE(find_of(*screen, "50"), nullptr);
  // Nothing within reach: no pick-up.
  screen->pos = {screen->retreat.x, screen->retreat.y};
  screen->finds.clear();
  EXPECT_FALSE(screen->collect_finds());
}

TEST_F(FloorTest, AFullPackKeepsTheFindAndUsesThePress) {
  climb_to(1);
  ASSERT_FALSE(screen->finds.empty());
  const Find f = screen->finds.front();
  for (const char* grid : {"bag", "hotbar"}) {
    engine::Value& g = sim().player[grid];
    while (Grid::empty_cell(g).x >= 0)
      Grid::put_at(g, "shed_antler", engine::Value::object(), Grid::stack_limit("shed_antler"),
                   Grid::empty_cell(g), Grid::next_id(g));
  }
  screen->pos = f.p;
  EXPECT_TRUE(screen->collect_finds());
  EXPECT_EQ(screen->note->text(), engine::tr("RANGE_PICKUP_FULL"));
  ASSERT_NE(find_of(*screen, f.id), nullptr);
  EXPECT_FALSE(Mining::cleared(sim(), 1, Mining::FORAGE_BIT + (std::stoi(f.id) - 50)));
}

TEST_F(FloorTest, ABoulderBrokenTodayStaysBrokenAndItsTakenDropStaysTaken) {
  climb_to(1);
  ASSERT_GE(screen->boulders.size(), 2u);
  const auto first = screen->boulders[0], second = screen->boulders[1];
  engine::Value& data = Mining::survey(sim());
  data["boulders"][screen->_boulder_key(first.p)] = engine::Value::object();
  data["boulders"][screen->_boulder_key(second.p)] = {{"item", "rock"}, {"x", second.p.x},
                                                      {"z", second.p.y}};
  reenter();
  for (const auto& b : screen->boulders) {
    EXPECT_NE(b.p, first.p);
    EXPECT_NE(b.p, second.p);
  }
  EXPECT_EQ(find_of(*screen, std::to_string(100 + first.id)), nullptr);
  const Find* drop = find_of(*screen, std::to_string(100 + second.id));
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->boulder_key, screen->_boulder_key(second.p));
  // Taken: the key stays with an empty record, and nothing lies there on the next entry.
  screen->pos = drop->p;
  ASSERT_TRUE(screen->collect_finds());
  EXPECT_TRUE(Mining::survey(sim())["boulders"][screen->_boulder_key(second.p)].empty());
  reenter();
  EXPECT_EQ(find_of(*screen, std::to_string(100 + second.id)), nullptr);
}

TEST_F(FloorTest, ASearchWithNoOpenGroundLogsAndAnswersTheOrigin) {
  climb_to(1);
  // Reserve the whole floor.
  screen->reserved.clear();
  for (int x = -30; x <= 30; ++x)
    for (int y = -30; y <= 30; ++y) screen->reserved.push_back({double(x), double(y)});
  const std::size_t reserved = screen->reserved.size();
  std::vector<std::string> lines;
  engine::set_log_sink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const MapPoint got = screen->free_site({2.3, 4.1}, true);
  engine::set_log_sink(nullptr);
  EXPECT_EQ(got, (MapPoint{2.3, 4.1}));
  EXPECT_EQ(screen->reserved.size(), reserved) << "the origin is not reserved";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "No reachable placement on mountain floor 1"),
            lines.end());
  // With ground free again the first open point is reserved and answered.
  screen->reserved.clear();
  const MapPoint open = screen->free_site(screen->land.map_data->mid_a);
  EXPECT_TRUE(screen->open_ground(open) == false) << "now reserved itself";
  EXPECT_EQ(screen->reserved.size(), 1u);
}

TEST_F(FloorTest, WalkingKeepsClearOfStonesAndContainers) {
  climb_to(1);
  ASSERT_FALSE(screen->rocks.empty());
  ASSERT_FALSE(screen->boulders.empty());
  const MapPoint lode = screen->rocks.front().p, stone = screen->boulders.front().p;
  EXPECT_FALSE(screen->nav_clear({lode.x + 0.58, lode.y}));
  EXPECT_FALSE(screen->nav_clear({stone.x + 0.61, stone.y}));
  if (!screen->containers.empty()) {
    const MapPoint c = screen->containers.front().p;
    EXPECT_FALSE(screen->nav_clear({c.x + 0.4, c.y}));
  }
  // A walk cancels tapped mining and plans over clear ground.
  screen->tapped_stone = {{"kind", "lode"}, {"id", screen->rocks.front().id}, {"x", lode.x},
                          {"z", lode.y}};
  screen->tapped_slot = 0;
  screen->pos = {screen->retreat.x, screen->retreat.y - 1.9};
  EXPECT_TRUE(screen->walk_to({screen->pos.x, screen->pos.y - 1.0}));
  EXPECT_TRUE(screen->tapped_stone.empty());
  EXPECT_EQ(screen->tapped_slot, -1);
}

TEST_F(FloorTest, RaidersStrikeWithTheUpperBodyWhileTheirLegsWalkOn) {
  fixed_village(41);
  climb_to(41);
  ASSERT_EQ(screen->depth, 41);
  // Every raider of the floor stands in its graph, idle, from the start.
  int standing = 0;
  for (const auto& e : screen->tracks) {
    if (e.kind < Encounters::SCOUT) continue;
    ++standing;
    const auto it = screen->raiders.find(e.node);
    ASSERT_NE(it, screen->raiders.end());
    ASSERT_TRUE(it->second.mixer);
    EXPECT_EQ(it->second.mixer->output(), "strike");
    EXPECT_EQ(it->second.figure, screen->figures.at(e.node).get());
    EXPECT_FLOAT_EQ(it->second.mixer->blend_amount("gait"), 0.0f);
    EXPECT_FALSE(it->second.mixer->firing("strike"));
  }
  EXPECT_GT(standing, 0);
  // What each kind holds and how fast it strikes.
  struct Case {
    int kind;
    float tempo;
    const char* hand;
    const char* body;
  };
  for (const Case& c : {Case{Encounters::SCOUT, 1.15f, "sword", ""},
                        Case{Encounters::SCOUT + 1, 1.15f, "sword", ""},
                        Case{Encounters::ARCHER, 1.25f, "bow", ""},
                        Case{Encounters::CHIEF, 2.1f, "sword", "armor"}}) {
    SCOPED_TRACE(c.kind);
    const RangeExpedition::RaiderModel& m = screen->raiders.at(screen->raider_model(c.kind));
    ASSERT_TRUE(m.mixer);
    EXPECT_FLOAT_EQ(m.mixer->scale("tempo"), c.tempo);
    EXPECT_EQ(m.gear->gear.item("hand"), c.hand);
    EXPECT_EQ(m.gear->gear.item("body"), c.body);
  }
  // Two sword raiders walking in step; one of them cuts.
  const RangeExpedition::RaiderModel& cutter =
      screen->raiders.at(screen->raider_model(Encounters::SCOUT));
  const RangeExpedition::RaiderModel& walker =
      screen->raiders.at(screen->raider_model(Encounters::SCOUT));
  for (const auto* m : {&cutter, &walker}) m->mixer->set_blend("gait", 1.0f);
  cutter.mixer->fire("strike");
  screen->animate_raiders(0.2);
  ASSERT_TRUE(cutter.mixer->firing("strike"));
  const engine::Skeleton& bones = cutter.figure->animator()->skeleton();
  const auto turn_between = [&](std::string_view bone) {
    const int b = bones.find(bone);
    EXPECT_GE(b, 0) << bone;
    if (b < 0) return 0.0f;
    const engine::Quat p = cutter.figure->animator()->pose().local(b).rotation;
    const engine::Quat q = walker.figure->animator()->pose().local(b).rotation;
    return 1.0f - std::abs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
  };
  for (const char* leg : {"Hips", "LeftUpperLeg", "RightLowerLeg", "LeftFoot"})
    EXPECT_NEAR(turn_between(leg), 0.0f, 1e-6f) << leg;
  float upper = 0.0f;
  for (const char* arm : {"Spine", "Chest", "RightUpperArm", "RightLowerArm", "RightHand"})
    upper = std::max(upper, turn_between(arm));
  EXPECT_GT(upper, 1e-3f);
  // The cut plays once, then the arms swing with the walk again.
  screen->animate_raiders(2.0);
  EXPECT_FALSE(cutter.mixer->firing("strike"));
  EXPECT_NEAR(turn_between("RightUpperArm"), 0.0f, 1e-6f);
  // Entering again lets the extra figures and their graphs go.
  reenter();
  EXPECT_EQ(screen->raiders.size(), std::size_t(standing));
  for (const auto& [root, m] : screen->raiders) EXPECT_TRUE(screen->figures.count(root));
}

}  // namespace
}  // namespace vellmar::testing
