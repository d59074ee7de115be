// What blows do on a real floor in both directions (damage, stagger, alerts, kills with their
// drops and the floor's chest and coins; armour and the invulnerability after a hit) and the
// ways off a floor under the travel fan: home, the town and the floor below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

using Enemy = RangeExpedition::FloorEnemyRecord;

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct OutcomeTest : PlayTest {
  // The fixed village with a day record in today's full form, as a save must hold it.
  void fixed_village(int deepest) {
    PlayTest::fixed_village(deepest);
    full_record();
  }
  static constexpr MapPoint HERE{2.0, 8.0};
  // The first floor with nothing on it but what a test adds.
  void bare_floor(int floor = 1) {
    fixed_village(floor);
    climb_to(floor);
    clear_floor(HERE);
    screen->safe = 0.0;
    sim().player["body"] = "";
    sim().player["head"] = "";
    sim().player["hp"] = 100.0;
    sim().player["grace"] = 0.0;
  }
  Enemy& add_enemy(int kind, MapPoint at, int id, int hp = 40) {
    Enemy e;
    e.id = id;
    e.kind = kind;
    e.p = at;
    e.hp = e.max_hp = hp;
    RangeExpedition& s = *screen;
    e.node = kind >= 4 ? s.raider_model(kind) : s.effects->animal(s.world, kind);
    e.warn = kind == 1 ? s.effects->fox_trail(s.world) : s.effects->warning(s.world, false);
    s.tracks.push_back(e);
    return s.tracks.back();
  }
  Enemy* enemy(int id) {
    for (Enemy& e : screen->tracks)
      if (e.id == id) return &e;
    return nullptr;
  }
  std::string note() const { return screen->note && screen->note->visible() ? screen->note->text() : ""; }
  bool cued(const std::string& cue) const {
    for (const auto& c : screen->cues)
      if (c.cue == cue) return true;
    return false;
  }
  // The day record as a save brings it back.
  bool record_survives_a_save() {
    const nlohmann::json stored = nlohmann::json::parse(Mining::survey(sim()).dump());
    return Mining::valid_survey(stored);
  }
};

// --- Strikes -----------------------------------------------------------------------------------

TEST_F(OutcomeTest, ABuriedFoxTakesNothingAndAFinisherBreaksAWindUpButAChargedArrowDoesNot) {
  bare_floor();
  RangeExpedition& s = *screen;
  for (const char* state : {"burrow", "lock", "emerge"}) {
    s.tracks.clear();
    s.cues.clear();
    Enemy& fox = add_enemy(1, {HERE.x, HERE.y - 1.0}, 1);
    fox.state = state;
    s.strike(fox, 9, {0.0, -1.0}, 0.72, true);
    EXPECT_EQ(enemy(1)->hp, 40) << state;
    EXPECT_FALSE(enemy(1)->alerted) << state;
    EXPECT_TRUE(s.cues.empty()) << state;
    EXPECT_TRUE(s.popups.empty()) << state;
  }
  struct Case {
    const char* name;
    double push;
    bool melee, charged;
    const char* state_after;
    double freeze;
  };
  for (const Case& c : {Case{"finisher", 0.72, true, false, "recover", 0.082},
                        Case{"charged arrow", 0.56, false, true, "wind", 0.082},
                        Case{"plain cut", 0.34, true, false, "wind", 0.045},
                        Case{"plain arrow", 0.36, false, false, "wind", 0.052}}) {
    s.tracks.clear();
    Enemy& wolf = add_enemy(0, {HERE.x, HERE.y - 1.0}, 1);
    wolf.state = "wind";
    wolf.t = 0.3;
    wolf.glinted = true;
    s.freeze = 0.5;  // set, not raised: a longer hold already running is cut short
    s.strike(wolf, 7, {0.0, -1.0}, c.push, c.melee, c.charged);
    const Enemy& hit = *enemy(1);
    EXPECT_EQ(hit.hp, 33) << c.name;
    EXPECT_EQ(hit.state, c.state_after) << c.name;
    EXPECT_NEAR(s.freeze, c.freeze, 1e-12) << c.name;
    EXPECT_TRUE(hit.alerted) << c.name;
    EXPECT_NEAR(hit.p.y, HERE.y - 1.0 - c.push * 0.28, 1e-6) << c.name;
    EXPECT_NEAR(hit.kb_vel.y, -c.push * 10.8, 1e-9) << c.name;
    if (std::string(c.state_after) == "recover") {
      EXPECT_NEAR(hit.t, 0.4, 1e-12);
      EXPECT_FALSE(hit.glinted);
    }
  }
}

TEST_F(OutcomeTest, FromFloorTwentyOneAHitAlertsTheNeighboursWithinSixAndAHalf) {
  bare_floor();
  RangeExpedition& s = *screen;
  for (const int floor : {20, 21}) {
    s.depth = floor;
    s.tracks.clear();
    add_enemy(0, {HERE.x, HERE.y - 1.0}, 1, 90);
    add_enemy(0, {HERE.x + 6.0, HERE.y - 1.0}, 2, 90);   // within 6.5
    add_enemy(0, {HERE.x - 6.8, HERE.y - 1.0}, 3, 90);   // beyond
    s.strike(*enemy(1), 5, {0.0, -1.0}, 0.34, true);
    EXPECT_TRUE(enemy(1)->alerted) << floor;
    EXPECT_EQ(enemy(2)->alerted, floor == 21) << floor;
    EXPECT_FALSE(enemy(3)->alerted) << floor;
  }
}

TEST_F(OutcomeTest, AKillMarksTheDayDropsItsFindAndTheLastOneBringsTheChestAndCoinsOnce) {
  bare_floor(2);
  RangeExpedition& s = *screen;
  ASSERT_EQ(s.depth, 2);
  const std::int64_t copper = sim().copper;
  const std::int64_t hunts = Quests::count(sim(), "hunt");
  s.trail_action->route = "coins";
  add_enemy(0, {HERE.x, HERE.y - 1.0}, 0, 5);
  add_enemy(5, {HERE.x + 1.0, HERE.y - 1.0}, 1, 5);
  // A wolf: its bit, its fang in the record and on the ground, the hunters' counters.
  s.strike(*enemy(0), 9, {0.0, -1.0}, 0.34, true);
  EXPECT_EQ(enemy(0), nullptr);
  EXPECT_TRUE(Mining::cleared(sim(), 2, Mining::enemy_bit(0)));
  const engine::Value& loot = Mining::survey(sim())["loot"]["2/0"];
  EXPECT_EQ(engine::get_text(loot, "item"), "fang");
  ASSERT_FALSE(s.finds.empty());
  EXPECT_TRUE(s.finds.back().enemy);
  EXPECT_EQ(s.finds.back().item, "fang");
  EXPECT_EQ(Quests::count(sim(), "hunt"), hunts + 1);
  EXPECT_EQ(Quests::count(sim(), "hunt_0"), 1);
  EXPECT_NE(note().find(engine::tr("RANGE_DROP").substr(0, 3)), std::string::npos);
  EXPECT_EQ(sim().copper, copper) << "enemies are left";
  // The knife raider, the last: his goods, the open gate, the chest with 30 copper.
  s.strike(*enemy(1), 9, {0.0, -1.0}, 0.34, true);
  EXPECT_EQ(engine::get_text(Mining::survey(sim())["loot"]["2/1"], "item"), "rock");
  EXPECT_EQ(Quests::count(sim(), "hunt"), hunts + 1) << "raiders are no hunt";
  EXPECT_TRUE(s.gate_unlocked);
  EXPECT_TRUE(Mining::gate_open(sim(), 2));
  EXPECT_EQ(sim().copper, copper + RangeExpedition::CHEST_COINS);
  EXPECT_EQ(note(), engine::tr("RANGE_CHEST_COINS"));
  EXPECT_TRUE(cued("milestone"));
  EXPECT_TRUE(record_survives_a_save());
  // The floor is won: a second last kill the same day pays nothing more.
  add_enemy(0, {HERE.x, HERE.y - 1.0}, 2, 5);
  s.strike(*enemy(2), 9, {0.0, -1.0}, 0.34, true);
  EXPECT_EQ(sim().copper, copper + RangeExpedition::CHEST_COINS);
  EXPECT_EQ(note(), engine::tr("RANGE_CHEST_READY"));
}

TEST_F(OutcomeTest, OnAnyOtherRouteTheChestComesWithoutCopper) {
  bare_floor(2);
  RangeExpedition& s = *screen;
  s.trail_action->route = "ore";
  const std::int64_t copper = sim().copper;
  add_enemy(0, {HERE.x, HERE.y - 1.0}, 0, 5);
  add_enemy(2, {HERE.x + 1.0, HERE.y - 1.0}, 1, 5);
  s.strike(*enemy(0), 9, {0.0, -1.0}, 0.34, true);
  s.strike(*enemy(1), 9, {0.0, -1.0}, 0.34, true);
  EXPECT_EQ(sim().copper, copper);
  EXPECT_EQ(note(), engine::tr("RANGE_CHEST_READY"));
}

// --- Injuries ----------------------------------------------------------------------------------

TEST_F(OutcomeTest, ArmourTakesItsShareButEveryHitLeavesOneAndTheNextWaitsForTheGuard) {
  bare_floor();
  RangeExpedition& s = *screen;
  struct Case {
    const char *body, *head;
    int amount, lost;
    const char* sound;
  };
  for (const Case& c : {Case{"armor", "helm", 5, 1, "armor_hit"},
                        Case{"armor", "crest_helm", 3, 1, "armor_hit"},
                        Case{"armor", "", 10, 7, "armor_hit"},
                        Case{"", "helm", 10, 8, "armor_hit"},
                        Case{"", "", 10, 10, "body_hit"}}) {
    sim().player["body"] = c.body;
    sim().player["head"] = c.head;
    sim().player["hp"] = 100.0;
    s.safe = 0.0;
    s.cues.clear();
    s.injured(c.amount, {0.0, 1.0});
    EXPECT_EQ(engine::get_real(sim().player, "hp"), 100.0 - c.lost) << c.body << c.head << c.amount;
    ASSERT_GE(s.cues.size(), 2u);
    EXPECT_EQ(s.cues[0].cue, c.sound);
    EXPECT_TRUE(s.cues[1].cue == "wounded_m" || s.cues[1].cue == "wounded_f");
    EXPECT_NEAR(s.safe, 0.72, 1e-12);
    EXPECT_NEAR(s.hurt_vel.y, 3.0, 1e-9);
  }
  // A second hit within the guard does nothing, nor one in the grace after a rescue.
  sim().player["hp"] = 100.0;
  s.safe = 0.0;
  s.injured(10, {1.0, 0.0});
  s.safe -= 0.7;
  s.injured(10, {1.0, 0.0});
  EXPECT_EQ(engine::get_real(sim().player, "hp"), 90.0);
  s.safe = 0.0;
  sim().player["grace"] = 2.0;
  s.injured(10, {1.0, 0.0});
  EXPECT_EQ(engine::get_real(sim().player, "hp"), 90.0);
  // A blow from nowhere pushes the player back from where they face.
  sim().player["grace"] = 0.0;
  s.face = {1.0, 0.0};
  s.injured(4);
  EXPECT_NEAR(s.hurt_vel.x, -3.0, 1e-9);
  EXPECT_NEAR(s.hurt_blink_t, 0.68, 1e-12);
  EXPECT_NEAR(s.hurt_vignette_t, 0.46, 1e-12);
}

TEST_F(OutcomeTest, AHitStopsTapMining) {
  bare_floor();
  RangeExpedition& s = *screen;
  s.tapped_stone = {{"kind", "lode"}, {"id", 0}, {"x", HERE.x}, {"z", HERE.y - 1.0}};
  s.tapped_slot = 3;
  s.injured(4, {0.0, 1.0});
  EXPECT_TRUE(s.tapped_stone.empty());
  EXPECT_EQ(s.tapped_slot, -1);
}

// --- Leaving -----------------------------------------------------------------------------------

TEST_F(OutcomeTest, ThePortalLeadsHomeFromFloorOneToTheTownWhereTheTripBeganElseAFloorDown) {
  struct Case {
    int floor;
    const char* destination;
  };
  for (const Case& c : {Case{1, "room"}, Case{5, "market"}, Case{3, "woods"}}) {
    SCOPED_TRACE(c.floor);
    if (screen) {
      if (scene->village_book == screen) scene->village_book = nullptr;
      scene->remove_child(screen);
      screen = nullptr;
    }
    fixed_village(c.floor);
    play(60, c.floor);
    ASSERT_EQ(screen->depth, c.floor);
    screen->go_back();
    ASSERT_NE(scene->travel_fan, nullptr);
    EXPECT_EQ(scene->travel_fan->destination, c.destination);
    if (std::string(c.destination) == "woods") {
      EXPECT_FALSE(screen->ended);
      // Under the fan the floor below is entered at its way up.
      ASSERT_TRUE(run_until([&] { return screen->depth == c.floor - 1; }, 3.0));
      EXPECT_NEAR(screen->pos.x, screen->gate.x, 1e-9);
      EXPECT_NEAR(screen->pos.y, screen->gate.y + 1.7, 1e-9);
      EXPECT_TRUE(record_survives_a_save());
    } else {
      EXPECT_TRUE(screen->ended);
      EXPECT_NEAR(scene->travel_fan->hold, RangeExpedition::LEAVE_HOLD, 1e-12);
      RangeExpedition* leaving = screen;
      ASSERT_TRUE(run_until([&] { return scene->village_book != leaving; }, 3.0));
      screen = nullptr;  // the book's closing freed it
      if (std::string(c.destination) == "market" && scene->town)
        EXPECT_EQ(scene->town->position_2d, RangeExpedition::TOWN_RETURN);
      run(1.0);
    }
  }
}

TEST_F(OutcomeTest, ASecondLeaveInTheFanDoesNothingAndADayChangeCancelsARetreat) {
  fixed_village(3);
  play(60, 3);
  int arrivals = 0;
  screen->leave_range("market", [&] { ++arrivals; });
  screen->leave_range("room", [&] { arrivals += 10; });
  EXPECT_EQ(scene->travel_fan->destination, "market");
  run(1.5);
  EXPECT_EQ(arrivals, 1);
  // A retreat whose day ends under the fan stays where it was.
  scene->travel_fan->cancel();
  screen->ended = false;
  screen->go_back();
  ASSERT_EQ(scene->travel_fan->destination, "woods");
  sim().day += 1;
  run(1.5);
  EXPECT_EQ(screen->depth, 3);
}

// --- The whole trip on the real rules ---------------------------------------------------------

TEST_F(OutcomeTest, AnInfestedFloorIsClearedItsDropsTakenAndLeftByThePortalWithASoundRecord) {
  fixed_village(7);
  play(60, 5);
  ASSERT_EQ(screen->depth, 5);
  EXPECT_TRUE(record_survives_a_save());
  for (int d = 5; d < 7; ++d) {
    choose(d, "hunt");
    screen->enter_range(d + 1);
    ASSERT_EQ(screen->depth, d + 1);
    EXPECT_TRUE(record_survives_a_save()) << d + 1;
  }
  ASSERT_TRUE(Encounters::is_infested(7));
  RangeExpedition& s = *screen;
  ASSERT_TRUE(std::any_of(s.tracks.begin(), s.tracks.end(), [](const Enemy& e) { return e.boss; }));
  EXPECT_FALSE(s.gate_unlocked);
  // Every enemy falls (an underground fox waits until it surfaces); the floor runs meanwhile.
  sim().player["hp"] = 100000.0;
  for (int round = 0; round < 400 && !s.tracks.empty(); ++round) {
    Enemy& e = s.tracks.front();
    s.pos = {e.p.x, e.p.y + 1.0};
    s.strike(e, 999, {0.0, -1.0}, 0.34, true);
    run(0.1);
    sim().player["stamina"] = 100.0;
  }
  ASSERT_TRUE(s.tracks.empty());
  EXPECT_TRUE(s.gate_unlocked);
  EXPECT_TRUE(Mining::gate_open(sim(), 7));
  EXPECT_FALSE(s.boss_hud->visible());
  EXPECT_TRUE(record_survives_a_save());
  // Their drops, picked up one by one, leave the record's loot.
  for (int guard = 0; guard < 40; ++guard) {
    const auto drop = std::find_if(s.finds.begin(), s.finds.end(),
                                   [](const auto& f) { return f.enemy; });
    if (drop == s.finds.end()) break;
    s.pos = drop->p;
    run(0.5);  // it settles
    ASSERT_TRUE(s.collect_finds());
  }
  const engine::Value& data = Mining::survey(sim());
  if (const engine::Value* loot = engine::find(data, "loot"))
    for (auto it = loot->begin(); it != loot->end(); ++it)
      EXPECT_NE(it.key().rfind("7/", 0), 0u) << it.key() << " still lies";
  // Down by the portal: floor 6 entered at its way up.
  s.pos = s.retreat;
  s.go_back();
  ASSERT_TRUE(run_until([&] { return s.depth == 6; }, 3.0));
  EXPECT_NEAR(s.pos.y, s.gate.y + 1.7, 1e-9);
  EXPECT_TRUE(record_survives_a_save());
}

}  // namespace
}  // namespace vellmar::testing
