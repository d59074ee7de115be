// Entering mountain floors on the real trip rules and the real scene: what each floor holds, the
// exit's rule, the notes, the camp caches, going back down, and what stays the same when a floor
// is entered again the same day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/math3d.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/life/world_ambience.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {
namespace {

// The copper, the news lines and the note of each entry.
std::int64_t copper(Village& v) { return v.copper; }
// Counts the village's reports with the given key, skipping entries that are not objects. Callers
// compare counts from before and after an action, so reports already there do not matter.
int news_count(Village& v, const std::string& key) {
  int n = 0;
  for (const auto& r : v.reports)
    if (r.is_object() && engine::get_text(r, "key") == key) ++n;
  return n;
}

TEST_F(FloorTest, CampAndSummitPayTheirCacheOnceAndShowTheirNote) {
  struct Case {
    // open is whether the exit is unlocked on arrival, seconds is how long the note stays, and pay
    // is the copper the first visit adds.
    int floor;
    bool open, beacon;
    const char* note;
    double seconds;
    int pay;
  };
  const Case cases[] = {
      {10, true, true, "RANGE_CAMP_VISIT", 3.5, 25},
      {120, false, false, "RANGE_SUMMIT", 4.5, 135},
  };
  // Both cases run on this one village, so copper and news carry over from the camp to the summit.
  // That is why the checks below use differences from a baseline and not totals.
  mount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    // Drops the survey record left by the case before, so the climb to 120 does not start from
    // what the climb to 10 reached.
    sim().player.erase("range_survey");
    const std::int64_t before = copper(sim());
    const int news = news_count(sim(), "NEWS_TRAIL_COINS");
    climb_to(c.floor);
    ASSERT_EQ(screen->depth, c.floor);
    // A camp holds nothing to mine, break or pick up.
    EXPECT_EQ(screen->decorations, 0);
    EXPECT_TRUE(screen->rocks.empty());
    EXPECT_TRUE(screen->boulders.empty());
    EXPECT_TRUE(screen->containers.empty());
    EXPECT_TRUE(screen->finds.empty());
    EXPECT_EQ(screen->gate_unlocked, c.open);
    // gate_beacon is a node id, and 0 means that no beacon stands.
    EXPECT_EQ(screen->gate_beacon != 0, c.beacon);
    // The trip rules are asked as well as the screen, so the exit shown and the rule behind it
    // must agree.
    EXPECT_EQ(Mining::gate_open(sim(), c.floor), c.open);
    EXPECT_EQ(screen->note->text(), engine::tr(c.note));
    EXPECT_NEAR(screen->note_timer, c.seconds, 1e-9);
    EXPECT_EQ(copper(sim()) - before, c.pay);
    EXPECT_EQ(news_count(sim(), "NEWS_TRAIL_COINS"), news + 1);
    // The cart driver stands on every station floor, camps included.
    EXPECT_NE(screen->driver_actor, 0u);
    // Once per village: the same camp pays nothing the next time.
    scene->remove_child(screen);
    // The second climb is measured against the same baseline. On floor 10 the difference must
    // still be 25, where a second payment would make it 50.
    climb_to(c.floor);
    EXPECT_EQ(copper(sim()) - before, c.pay);
    EXPECT_EQ(news_count(sim(), "NEWS_TRAIL_COINS"), news + 1);
    scene->remove_child(screen);
  }
}

TEST_F(FloorTest, AnInfestedFloorOpensOnlyOnceEveryEnemyIsDown) {
  climb_to(14);
  ASSERT_EQ(screen->depth, 14);
  ASSERT_TRUE(Encounters::is_infested(14));
  EXPECT_FALSE(screen->gate_unlocked);
  EXPECT_EQ(screen->gate_beacon, 0u);
  EXPECT_TRUE(screen->boss_hud->visible());
  ASSERT_FALSE(screen->tracks.empty());
  // The boss is expected as the last record in tracks, with the reserved id BOSS_SLOT. Code that
  // reorders the list breaks this lookup.
  const auto& boss = screen->tracks.back();
  EXPECT_TRUE(boss.boss);
  EXPECT_EQ(boss.id, Mining::BOSS_SLOT);
  EXPECT_EQ(screen->boss_vitals->max_value, boss.max_hp);
  EXPECT_EQ(screen->note->text(), engine::tr("RANGE_UI_INFESTED_TIP"));
  // Every enemy falls; the next entry today finds the exit open at once.
  for (const auto& e : screen->tracks) Mining::mark(sim(), 14, Mining::enemy_bit(e.id));
  // The marks were written to the village's record, not to the screen's tracks, so they show only
  // once the floor is built anew. Stepping down to 13 and up again does that; the second argument
  // marks the entry as a return from above.
  screen->enter_range(13, true);
  ASSERT_EQ(screen->depth, 13);
  screen->enter_range(14);
  ASSERT_EQ(screen->depth, 14);
  EXPECT_TRUE(screen->tracks.empty());
  EXPECT_TRUE(screen->gate_unlocked);
  EXPECT_NE(screen->gate_beacon, 0u);
  EXPECT_FALSE(screen->boss_hud->visible());
}

TEST_F(FloorTest, GoingBackDownKeepsTheWoundsOfTheFloorBelow) {
  climb_to(13);
  ASSERT_EQ(screen->depth, 13);
  ASSERT_FALSE(screen->rocks.empty());
  ASSERT_FALSE(screen->boulders.empty());
  ASSERT_GE(screen->tracks.size(), 2u);
  // A lode and a boulder half broken, an enemy hurt and moved.
  // The model's height (fitting into its cell narrows it only across).
  auto scale_of = [&](engine::NodeId n) {
    const engine::Node3D* node = screen->viewport3->world.node(n);
    if (!node) return 0.0f;
    const float* m = node->transform.m;
    return std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
  };
  auto& lode = screen->rocks.front();
  // Integer division: a max_hp of 5 leaves 2. The check after the return repeats the same
  // division, so odd values agree.
  lode.hp = lode.max_hp / 2;
  auto& stone = screen->boulders.back();
  stone.hp = 1;
  // Ids, scales and the enemy's position are copied here because entering another floor refills
  // the lists, after which the references lode, stone and wolf must not be used. The records are
  // found again by id.
  const int lode_id = lode.id, stone_id = stone.id;
  // Setting hp by hand does not resize the models, so these are the sizes at full health, which
  // the later scales are divided by.
  const float lode_scale = scale_of(lode.node), stone_scale = scale_of(stone.node);
  auto& wolf = screen->tracks.front();
  wolf.hp = 1;
  wolf.p = {wolf.p.x + 0.5, wolf.p.y};
  const int wolf_id = wolf.id;
  const MapPoint wolf_at = wolf.p;
  Mining::choose_route(sim(), 13, std::string(Mining::route_info(sim(), 13)["choices"][0]));
  screen->enter_range(14);
  ASSERT_EQ(screen->depth, 14);
  screen->enter_range(13, true);
  ASSERT_EQ(screen->depth, 13);
  // The hero starts below the exit, facing down.
  EXPECT_NEAR(screen->pos.x, screen->gate.x, 1e-9);
  // The entry lies on the +y side, so adding 1.7 puts the hero just inside the floor from the
  // exit, and a positive face.y looks towards the entry.
  EXPECT_NEAR(screen->pos.y, screen->gate.y + 1.7, 1e-9);
  EXPECT_GT(screen->face.y, 0.0);
  for (const auto& r : screen->rocks) {
    if (r.id != lode_id) continue;
    EXPECT_EQ(r.hp, r.max_hp / 2);
    // A lode shrinks with its health from 1.0 at full towards 0.72. With 2 of 5 left the factor is
    // 0.72 + 0.28 * 0.4 = 0.832.
    EXPECT_NEAR(scale_of(r.node) / lode_scale, 0.72 + 0.28 * double(r.hp) / r.max_hp, 1e-3);
  }
  for (const auto& b : screen->boulders) {
    if (b.id != stone_id) continue;
    EXPECT_EQ(b.hp, 1);
    // Boulders follow the same pattern with a floor of 0.76. With 1 of 3 left the factor is 0.76 +
    // 0.08 = 0.84.
    EXPECT_NEAR(scale_of(b.node) / stone_scale, 0.76 + 0.24 / b.max_hp, 1e-3);
  }
  bool found = false;
  for (const auto& e : screen->tracks) {
    if (e.id != wolf_id) continue;
    found = true;
    EXPECT_EQ(e.hp, 1);
    EXPECT_EQ(e.hp_trail, 1.0);
    EXPECT_EQ(e.p, wolf_at);
  }
  // Without this the loop would pass silently if the hurt enemy were missing from the floor.
  EXPECT_TRUE(found);
  // Forward entries start at the entry, facing up.
  screen->enter_range(14);
  // No route is chosen again before this second ascent; the choice made on 13 earlier still holds.
  EXPECT_NEAR(screen->pos.y, screen->retreat.y - 1.9, 1e-9);
  EXPECT_LT(screen->face.y, 0.0);
  EXPECT_DOUBLE_EQ(screen->safe, 0.5);
}

TEST_F(FloorTest, AStationNotesTheForkUntilARouteIsChosen) {
  climb_to(5);
  ASSERT_EQ(screen->depth, 5);
  EXPECT_EQ(screen->note->text(), engine::tr("RANGE_FORK_VISIT"));
  EXPECT_NE(screen->driver_actor, 0u);
  EXPECT_NEAR(screen->driver_pos.x, screen->cart_pos.x + 0.64, 1e-9);
  EXPECT_NEAR(screen->driver_pos.y, screen->cart_pos.y + 0.22, 1e-9);
  // Once floor 5 has its route, entering it again gives the plain station note, with the floor
  // number filled in, in place of the fork note.
  choose(5, "");
  screen->enter_range(5);
  EXPECT_EQ(screen->note->text(), engine::format(engine::tr("RANGE_STOP_VISIT"), {5}));
  // Floor 1 names the gate's choice in its note.
  sim().player.erase("range_survey");
  scene->remove_child(screen);
  climb_to(1);
  EXPECT_EQ(screen->note->text(), engine::format(engine::tr("RANGE_FIRST_STEP"),
                                                 {engine::tr("MINE_PICK_NEXT_ROUTE")}));
  // Floor 1 is no station, so the driver's node id stays 0.
  EXPECT_EQ(screen->driver_actor, 0u);
}

TEST_F(FloorTest, AnAlarmOrAFaintHoldsTheFloorAndRefusedArrivalsAreSilent) {
  climb_to(1);
  // Node ids can be reused, so an equal root id alone would not prove that the floor was left
  // standing. The depth and the boulder count are compared with it.
  const std::size_t boulders = screen->boulders.size();
  const engine::NodeId root = screen->world;
  struct Case {
    const char* name;
    // set brings about the hindrance and clear takes it away again, so the second case is not held
    // up by the first one's alarm.
    std::function<void()> set, clear;
  };
  const Case cases[] = {
      {"an alarm waits",
       [&] { sim().player["defense"] = {{"due", sim().day}, {"due_clock", 0.0}}; },
       [&] { sim().player.erase("defense"); }},
      {"passed out", [&] { sim().player["passed_out"] = true; },
       [&] { sim().player["passed_out"] = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    // With the route from floor 1 chosen, the alarm or the faint is what remains to stop the
    // arrival on 2.
    choose(1, "");
    screen->enter_range(2);
    EXPECT_EQ(screen->depth, 1);
    EXPECT_EQ(screen->world, root);
    EXPECT_EQ(screen->boulders.size(), boulders);
    EXPECT_EQ(screen->note->text(), engine::tr("RANGE_UI_BUSY"));
    EXPECT_NEAR(screen->note_timer, 3.2, 1e-9);
    c.clear();
  }
  // Two floors ahead is not an arrival the route graph allows: nothing, not even a note.
  screen->show_note("");
  // The note was hidden just before, so a visible one afterwards could only come from this call.
  screen->enter_range(3);
  EXPECT_EQ(screen->depth, 1);
  EXPECT_EQ(screen->world, root);
  EXPECT_FALSE(screen->note->visible());
}

// A digest of everything placed on the floor: its records, with the model transforms when
// `transforms` (the pinned digests leave them out: they round differently between compilers).
std::uint32_t placement_digest(RangeExpedition& s, bool transforms) {
  // Each placed thing becomes one small array, and the arrays are hashed in list order. Adding a
  // field, reordering the lists or changing the rounding changes the pinned digests below.
  std::vector<engine::Value> parts;
  const auto at = [&](engine::NodeId n) {
    const engine::Node3D* node = s.viewport3->world.node(n);
    engine::Value m = engine::Value::array();
    // A missing node, or transforms left out, gives an empty array, so the record keeps its shape
    // either way.
    if (node && transforms)
      for (float f : node->transform.m) m.push_back(std::lround(f * 1000.0f));
    return m;
  };
  // Positions are kept to hundredths: 3.146 becomes 315. Smaller shifts can go unseen here.
  const auto point = [](MapPoint p) {
    return engine::Value::array({std::lround(p.x * 100), std::lround(p.y * 100)});
  };
  for (const auto& r : s.rocks) parts.push_back({r.id, point(r.p), r.mineral, r.hp, at(r.node)});
  for (const auto& b : s.boulders) parts.push_back({b.id, point(b.p), b.hp, at(b.node)});
  for (const auto& c : s.containers) parts.push_back({c.id, point(c.p), c.kind, at(c.node)});
  for (const auto& f : s.finds) parts.push_back({f.id, point(f.p), f.item});
  for (const auto& e : s.tracks) parts.push_back({e.id, e.kind, point(e.p), e.hp});
  parts.push_back(s.decorations);
  std::uint32_t h = 0;
  // The hash so far goes in with the next record, so the order of the records counts as well as
  // their contents.
  for (const auto& p : parts) h = engine::stable_hash_of({engine::Value(h), p});
  return h;
}

TEST_F(FloorTest, AFloorEnteredAgainTheSameDayIsPlacedAlike) {
  // Pinned placements of floors of every biome and kind on a fixed village and day.
  struct Case {
    // A lodes value of 0 means that the count is not checked for that floor, not that it must be
    // empty.
    int floor;
    const char* route;
    std::size_t lodes;
    std::uint32_t digest;
  };
  const Case cases[] = {
      {1, "", 5, 328412864u},   {14, "", 0, 1129465819u}, {21, "ore", 8, 3032243183u},
      {41, "", 0, 3285645997u}, {61, "", 0, 3523105494u}, {65, "", 0, 2297321541u},
      {95, "", 0, 3360685358u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    fixed_village(c.floor);
    climb_to(c.floor, c.route);
    ASSERT_EQ(screen->depth, c.floor);
    if (c.lodes) EXPECT_EQ(screen->rocks.size(), c.lodes);
    const std::uint32_t first = placement_digest(*screen, false);
    // The digest with transforms is not pinned. It is only compared with the one taken after
    // entering again in the same run.
    const std::uint32_t whole = placement_digest(*screen, true);
    EXPECT_EQ(first, c.digest);
    reenter();
    ASSERT_EQ(screen->depth, c.floor);
    EXPECT_EQ(placement_digest(*screen, true), whole);
    EXPECT_EQ(screen->placement_failures, 0);
    scene->remove_child(screen);
  }
}

TEST_F(FloorTest, WhatIsMinedOrDefeatedTodayMovesNothingPlacedAfterIt) {
  fixed_village(21);
  climb_to(21, "ore");
  ASSERT_EQ(screen->depth, 21);
  ASSERT_GE(screen->rocks.size(), 3u);
  ASSERT_GE(screen->tracks.size(), 3u);
  // These are copies, since entering again refills the screen's own lists.
  const auto before_rocks = screen->rocks;
  const auto before_tracks = screen->tracks;
  const auto before_boulders = screen->boulders;
  const auto before_containers = screen->containers;
  Mining::mark(sim(), 21, before_rocks[1].id);
  // Lodes and enemies share the floor's marks: a lode is marked by its own id, an enemy through
  // enemy_bit.
  Mining::mark(sim(), 21, Mining::enemy_bit(before_tracks[0].id));
  reenter();
  ASSERT_EQ(screen->rocks.size(), before_rocks.size() - 1);
  ASSERT_EQ(screen->tracks.size(), before_tracks.size() - 1);
  for (std::size_t i = 0; i < screen->rocks.size(); ++i) {
    // Steps over the mined lode at index 1: new index 0 matches old 0, 1 matches old 2, and 2
    // matches old 3.
    const auto& was = before_rocks[i < 1 ? i : i + 1];
    EXPECT_EQ(screen->rocks[i].id, was.id);
    EXPECT_EQ(screen->rocks[i].p, was.p);
  }
  for (std::size_t i = 0; i < screen->tracks.size(); ++i)
    EXPECT_EQ(screen->tracks[i].p, before_tracks[i + 1].p);
  // Nothing was marked among the boulders and containers, so they must match index for index.
  ASSERT_EQ(screen->boulders.size(), before_boulders.size());
  for (std::size_t i = 0; i < before_boulders.size(); ++i)
    EXPECT_EQ(screen->boulders[i].p, before_boulders[i].p);
  ASSERT_EQ(screen->containers.size(), before_containers.size());
  for (std::size_t i = 0; i < before_containers.size(); ++i)
    EXPECT_EQ(screen->containers[i].p, before_containers[i].p);
}

TEST_F(FloorTest, TheSeaIsHeardNearTheShoreOfACoastalFloorOnly) {
  struct Case {
    int floor;
    bool by_the_sea;
  };
  const Case cases[] = {{51, true}, {41, false}};
  mount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    ASSERT_EQ(Encounters::coast(c.floor), c.by_the_sea);
    sim().player.erase("range_survey");
    climb_to(c.floor);
    ASSERT_EQ(screen->depth, c.floor);
    scene->expedition = screen;
    scene->village_book = screen;
    // Makes the ambience due at once, so the single short frame below is enough to bring its
    // levels up to date.
    scene->world_ambience->until_update = 0.0;
    // A step from the shore, where there is one.
    const double shore = screen->land.shore_x(screen->pos.y);
    if (c.by_the_sea) screen->pos.x = shore - 1.0;
    frame(0.05);
    const double sea = scene->world_ambience->levels[2];
    if (c.by_the_sea) {
      EXPECT_GT(sea, 0.9);
    } else {
      EXPECT_EQ(sea, 0.0);
    }
    EXPECT_EQ(scene->world_ambience->levels[1], 0.0) << "no village river up here";
    // Both pointers are cleared before the screen is removed, so the scene does not keep pointing
    // at it.
    scene->village_book = nullptr;
    scene->expedition = nullptr;
    scene->remove_child(screen);
  }
}

}  // namespace
}  // namespace vellmar::testing
