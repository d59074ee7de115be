// The floor's enemies and everything in flight on a real floor cleared around the hero, stepped
// 60 and 30 times a second alike: the wolf's pacing, chasing around cover, the raiders' slashes,
// gong and charge, the stag's charge, the fox's dive, the doe's stones, and what a projectile
// stops at; then a wolf through the whole frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"

namespace vellmar::testing {
namespace {

using Enemy = RangeExpedition::FloorEnemyRecord;
using Shot = RangeExpedition::ProjectileRecord;

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
MapPoint add(MapPoint a, MapPoint b) { return {a.x + b.x, a.y + b.y}; }

struct EnemyTest : FloorTest, ::testing::WithParamInterface<int> {
  // Open ground on the first floor, ten cells across around here.
  static constexpr MapPoint HERE{2.0, 8.0};
  double dt = 1.0 / 60.0;
  double hp0 = 0.0;

  void SetUp() override {
    dt = 1.0 / GetParam();
    fixed_village(1);
    climb_to(1);
    clear_floor(HERE);
    RangeExpedition& s = *screen;
    s.safe = 0.0;
    // No armour and full health: a blow takes exactly its damage.
    sim().player["body"] = "";
    sim().player["head"] = "";
    sim().player["hp"] = 100.0;
    sim().player["grace"] = 0.0;
    hp0 = 100.0;
    for (double x = -4.0; x <= 4.0; x += 0.5)
      for (double y = -3.5; y <= 3.5; y += 0.5)
        ASSERT_FALSE(s.land.outside_fence(add(HERE, {x, y}), 0.3)) << x << "," << y;
  }
  // The player's health lost so far.
  double taken() const { return hp0 - engine::get_real(screen->sim->player, "hp"); }
  Enemy& add_enemy(int kind, MapPoint at, int id = 1, bool boss = false) {
    Enemy e;
    e.id = id;
    e.kind = kind;
    e.boss = boss;
    e.p = at;
    e.hp = e.max_hp = 60;
    // Its figure and ground mark, as the floor's population makes them.
    RangeExpedition& s = *screen;
    e.node = kind >= 4 ? s.raider_model(kind, boss) : s.effects->animal(s.world, kind, boss);
    e.warn = kind == 1 ? s.effects->fox_trail(s.world) : s.effects->warning(s.world, false);
    s.viewport3->world.node(e.warn)->visible = false;
    s.tracks.push_back(e);
    return s.tracks.back();
  }
  Enemy& enemy(int id) {
    for (Enemy& e : screen->tracks)
      if (e.id == id) return e;
    ADD_FAILURE() << "no enemy " << id;
    return screen->tracks.front();
  }
  // One step of what the frame loop moves: every enemy, then every projectile over a copy.
  void tick() {
    RangeExpedition& s = *screen;
    for (std::size_t i = 0; i < s.tracks.size(); ++i) s.tick_enemy(s.tracks[i], dt);
    const std::vector<Shot> flying = s.arrows;
    for (const Shot& a : flying) s.tick_arrow(a, dt);
    s.safe = std::max(0.0, s.safe - dt);
  }
  // Steps for about `seconds`, calling `each` after every step.
  void run(double seconds, const std::function<void()>& each = {}) {
    const int n = int(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) {
      tick();
      if (each) each();
    }
  }
  // Steps until `done` holds (at most `limit` seconds); answers the seconds it took, or -1.
  double run_until(const std::function<bool()>& done, double limit = 5.0) {
    for (double t = 0.0; t <= limit; t += dt) {
      if (done()) return t;
      tick();
    }
    return -1.0;
  }
  int cues(const std::string& name) const {
    int n = 0;
    for (const auto& c : screen->cues) n += c.cue == name;
    return n;
  }
};

INSTANTIATE_TEST_SUITE_P(Rates, EnemyTest, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

TEST(EnemyDamage, TheBossHitsOneAndAThirdHarderRoundedUp) {
  struct Case {
    int base;
    bool boss;
    int damage;
  } cases[] = {{8, false, 8}, {8, true, 11}, {20, true, 27}, {11, true, 15}, {1, true, 2},
               {6, false, 6}};
  for (const Case& c : cases) {
    Enemy e;
    e.boss = c.boss;
    EXPECT_EQ(RangeExpedition::enemy_damage(e, c.base), c.damage) << c.base << " " << c.boss;
  }
}

TEST_P(EnemyTest, AnUnawareWolfPacesBesideItsDenAndTurnsEarlyAtCover) {
  RangeExpedition& s = *screen;
  const MapPoint den = add(HERE, {-1.0, -3.2});  // 3.35 from the player: out of its notice
  add_enemy(0, den);
  double lo = 1e9, hi = -1e9;
  run(12.0, [&] {
    const Enemy& w = enemy(1);
    ASSERT_EQ(w.state, "roam");
    ASSERT_NEAR(w.p.y, den.y, 1e-9) << "along x only";
    lo = std::min(lo, w.p.x - den.x);
    hi = std::max(hi, w.p.x - den.x);
  });
  EXPECT_NEAR(hi, 0.85, 0.05);
  EXPECT_NEAR(lo, -0.85, 0.05);
  ASSERT_TRUE(enemy(1).den.has_value());
  EXPECT_NEAR(enemy(1).den->x, den.x, 1e-9);
  EXPECT_NEAR(std::abs(enemy(1).dir.x), 1.0, 1e-9) << "it looks where it walks";
  // A post half a cell east of the den turns it back before the end of its beat.
  s.tracks.clear();
  add_enemy(0, den);
  s.land.barrier(add(den, {0.5, -1.0}), add(den, {0.5, 1.0}), 0.08);
  lo = 1e9, hi = -1e9;
  run(12.0, [&] {
    lo = std::min(lo, enemy(1).p.x - den.x);
    hi = std::max(hi, enemy(1).p.x - den.x);
  });
  EXPECT_LT(hi, 0.5 - 0.08 - RangeExpedition::MOVER_RADIUS + 0.01);
  EXPECT_NEAR(lo, -0.85, 0.05) << "and still walks its full beat west";
}

TEST_P(EnemyTest, ARaiderBehindCoverChasesAroundItUntilItSeesThePlayer) {
  RangeExpedition& s = *screen;
  // A plank between the player and two knife raiders just inside their reach.
  s.land.barrier(add(HERE, {-0.7, -0.5}), add(HERE, {0.7, -0.5}), 0.1, "wood_hit");
  add_enemy(5, add(HERE, {0.0, -1.0}), 1);
  add_enemy(5, add(HERE, {0.1, -1.05}), 2);
  ASSERT_TRUE(s.land.occludes(enemy(1).p, s.pos));
  std::array<double, 3> wound_up_at_x{0.0, 0.0, 0.0};
  std::array<bool, 3> wound{false, false, false};
  run(4.0, [&] {
    for (int id : {1, 2}) {
      const Enemy& e = enemy(id);
      if (e.state == "wind" && !wound[id]) {
        wound[id] = true;
        wound_up_at_x[id] = e.p.x - HERE.x;
        EXPECT_FALSE(s.land.occludes(e.p, s.pos)) << "only in sight";
      }
    }
  });
  ASSERT_TRUE(wound[1] && wound[2]);
  // The two slip round opposite ends: an odd id to one side, an even one to the other.
  EXPECT_GT(std::abs(wound_up_at_x[1]), 0.5);
  EXPECT_GT(std::abs(wound_up_at_x[2]), 0.5);
  EXPECT_LT(wound_up_at_x[1] * wound_up_at_x[2], 0.0);
}

TEST_P(EnemyTest, AKnifeRaiderSlashesTwiceAndAFinisherInTheSecondWindUpCancelsIt) {
  RangeExpedition& s = *screen;
  const int d = s.depth;
  for (bool finisher : {false, true}) {
    s.tracks.clear();
    hp0 = engine::get_real(sim().player, "hp");
    add_enemy(5, add(HERE, {0.0, -0.8}));
    std::vector<int> shapes;
    std::vector<double> winds;
    std::string was = "roam";
    bool struck = false;
    run(2.6, [&] {
      Enemy& e = enemy(1);
      if (e.state != was && e.state == "wind") winds.push_back(e.wind_total);
      if (e.state != was && e.state == "active") shapes.push_back(e.slash_step);
      was = e.state;
      if (finisher && !struck && winds.size() == 2 && e.state == "wind") {
        struck = true;
        s.strike(e, 3, {0.0, -1.0}, 0.72, true);
        EXPECT_EQ(e.state, "recover");
        was = e.state;
      }
    });
    if (!finisher) {
      ASSERT_GE(shapes.size(), 2u);
      EXPECT_EQ(shapes[0], 1);
      EXPECT_EQ(shapes[1], 2);
      EXPECT_NEAR(winds[0], 0.84, 1e-9);
      EXPECT_NEAR(winds[1], 0.58, 1e-9);
      // Both slashes hit the player standing in them, 0.86 s apart: past the dodge window.
      EXPECT_DOUBLE_EQ(taken(), 2.0 * (9 + d / 16));
    } else {
      ASSERT_TRUE(struck);
      EXPECT_EQ(shapes.size(), 1u) << "no second slash";
      EXPECT_DOUBLE_EQ(taken(), 9 + d / 16);
    }
    s.safe = 0.0;
  }
}

TEST_P(EnemyTest, ASlashHitsOnlyInTheFirstFifthOfASecondOfItsActiveTime) {
  RangeExpedition& s = *screen;
  struct Case {
    double back_after;  // seconds into the active time the player steps back into the slash
    bool hit;
  } cases[] = {{0.0, true}, {0.1, true}, {0.2, false}, {0.26, false}};
  for (const Case& c : cases) {
    s.tracks.clear();
    s.safe = 0.0;
    hp0 = engine::get_real(sim().player, "hp");
    s.pos = HERE;
    add_enemy(4, add(HERE, {0.0, -0.9}));
    ASSERT_GT(run_until([&] { return enemy(1).state == "active"; }), 0.0);
    const MapPoint origin = enemy(1).slash_origin;
    ASSERT_TRUE(Slash::reaches({HERE.x - origin.x, HERE.y - origin.y}, enemy(1).slash_face, 1));
    s.pos = add(HERE, {4.0, 0.0});
    run(c.back_after);
    s.pos = HERE;
    run(0.3);
    EXPECT_EQ(taken() > 0.0, c.hit) << c.back_after;
  }
}

TEST_P(EnemyTest, TheChiefsGongRalliesRaidersWithinFiveAndItsChargeHitsHarder) {
  RangeExpedition& s = *screen;
  const int d = s.depth;
  add_enemy(7, add(HERE, {0.0, -2.0}), 1);
  add_enemy(4, add(HERE, {3.5, -2.0}), 2);   // 3.5 from the chief
  add_enemy(4, add(HERE, {-7.0, -2.0}), 3);  // 7 from it
  ASSERT_GT(run_until([&] { return enemy(1).state == "active"; }), 0.8);
  EXPECT_EQ(s.gong_rings, 1);
  EXPECT_EQ(cues("rally_gong"), 1);
  EXPECT_NEAR(enemy(1).rally, 1.8, 1e-9);
  // Stepped after the chief in this same step, the scout's rally has begun to run down.
  EXPECT_NEAR(enemy(2).rally, 1.8 - dt, 1e-9);
  EXPECT_EQ(enemy(3).rally, 0.0);
  // The rallied scout runs at 1.72, the other at 1.22.
  const MapPoint near0 = enemy(2).p, far0 = enemy(3).p;
  tick();
  EXPECT_NEAR(dist(enemy(2).p, near0), 1.72 * dt, 1e-6);
  EXPECT_NEAR(dist(enemy(3).p, far0), 1.22 * dt, 1e-6);
  // The chief's own charge carries the rally's +2.
  run(0.3);
  EXPECT_DOUBLE_EQ(taken(), 9 + d / 16 + 2);
  // The rally runs out after 1.8 s.
  run(1.6);
  EXPECT_EQ(enemy(2).rally, 0.0);
}

TEST_P(EnemyTest, AChargingStagRunsAtWhereThePlayerStoodAndLeapsPastOneWhoMoved) {
  RangeExpedition& s = *screen;
  s.depth = 24;  // slot 0 of a floor ending in 4 from the charging floor on charges
  for (bool moved : {false, true}) {
    s.tracks.clear();
    s.safe = 0.0;
    s.pos = add(HERE, {0.0, 2.0});
    hp0 = engine::get_real(sim().player, "hp");
    add_enemy(3, add(HERE, {0.0, -2.0}), 0);
    ASSERT_TRUE(s.charging(enemy(0)));
    ASSERT_GE(run_until([&] { return enemy(0).state == "wind"; }), 0.0);
    EXPECT_NEAR(enemy(0).wind_total, 1.2, 1e-9);
    const MapPoint stood = s.pos;
    if (moved) s.pos = add(s.pos, {2.5, 0.0});
    double closest = 1e9;
    ASSERT_GT(run_until([&] {
                if (enemy(0).state == "active") closest = std::min(closest, dist(enemy(0).p, stood));
                return enemy(0).state == "recover";
              }),
              0.0);
    EXPECT_LT(closest, 0.5) << "through the spot";
    EXPECT_NEAR(enemy(0).t, 1.2, 2.0 * dt);
    if (moved) {
      EXPECT_EQ(taken(), 0.0);
      EXPECT_GT(enemy(0).p.y, stood.y) << "past it";
    } else {
      EXPECT_DOUBLE_EQ(taken(), RangeExpedition::enemy_damage(enemy(0), 11 + 24 / 15));
    }
  }
  EXPECT_GE(cues("brush_dash"), 2);
  EXPECT_GE(cues("land_thud"), 2);
}

TEST_P(EnemyTest, AFoxThatCannotReachThePlayerUndergroundSurfacesWhereItIsUnfed) {
  RangeExpedition& s = *screen;
  add_enemy(1, add(HERE, {0.0, -1.5}));
  ASSERT_GE(run_until([&] { return enemy(1).state == "burrow"; }), 0.8);
  // The player is far off by the time it is under.
  s.pos = add(HERE, {0.0, 3.5});
  std::vector<std::string> states{"burrow"};
  run(2.8, [&] {
    if (enemy(1).state != states.back()) states.push_back(enemy(1).state);
  });
  ASSERT_GE(states.size(), 4u);
  EXPECT_EQ(states[1], "retreat");
  EXPECT_EQ(states[2], "recover");
  EXPECT_EQ(states[3], "roam");
  EXPECT_EQ(taken(), 0.0);
  EXPECT_EQ(enemy(1).footprint, 0u);
}

TEST_P(EnemyTest, AFoxLockedUnderThePlayerBitesUnlessThePlayerSteppedHalfACellAway) {
  RangeExpedition& s = *screen;
  const int d = s.depth;
  struct Case {
    double step_away;
    bool bitten;
  } cases[] = {{0.0, true}, {0.3, true}, {0.5, false}};
  for (const Case& c : cases) {
    s.tracks.clear();
    s.safe = 0.0;
    s.pos = HERE;
    hp0 = engine::get_real(sim().player, "hp");
    add_enemy(1, add(HERE, {0.0, -1.5}));
    ASSERT_GE(run_until([&] { return enemy(1).state == "lock"; }), 0.8);
    const MapPoint locked = enemy(1).p;
    ASSERT_NE(enemy(1).footprint, 0u);
    ASSERT_TRUE(s.viewport3->world.alive(enemy(1).footprint));
    EXPECT_FALSE(s.viewport3->world.node(enemy(1).node)->visible) << "under ground";
    EXPECT_TRUE(s.viewport3->world.node(enemy(1).warn)->visible) << "its trail shows instead";
    s.pos = add(s.pos, {c.step_away, 0.0});
    // Lock 0.32 s and surfacing 0.24 s, then the bite.
    const double surfaced = run_until([&] { return enemy(1).state == "active"; });
    EXPECT_NEAR(surfaced, 0.56, 2.0 * dt);
    EXPECT_NEAR(dist(enemy(1).p, locked), 0.0, 1e-9) << "it stays where it locked on";
    EXPECT_EQ(enemy(1).footprint, 0u) << "the footprint goes as it surfaces";
    EXPECT_TRUE(s.viewport3->world.node(enemy(1).node)->visible);
    EXPECT_FALSE(s.viewport3->world.node(enemy(1).warn)->visible);
    run(0.25);
    EXPECT_EQ(taken(), c.bitten ? double(11 + d / 15) : 0.0) << c.step_away;
  }
}

TEST_P(EnemyTest, AnArrowPassesOverABurrowingFoxAndIsSpentOnOneLockingOn) {
  RangeExpedition& s = *screen;
  s.pos = add(HERE, {0.0, 3.0});
  for (const char* state : {"burrow", "lock", "roam"}) {
    s.tracks.clear();
    s.arrows.clear();
    Enemy& fox = add_enemy(1, add(HERE, {0.0, -1.0}));
    fox.state = state;
    fox.t = 5.0;
    s.launch(add(HERE, {0.0, 1.0}), {0.0, -1.0}, 12.0, 7, false);
    run(0.3);
    const std::string st = state;
    EXPECT_EQ(s.arrows.size(), st == "burrow" ? 1u : 0u) << state;
    if (st == "roam") EXPECT_LT(enemy(1).hp, 60);
    else EXPECT_EQ(enemy(1).hp, 60) << state;
  }
}

TEST_P(EnemyTest, ADoesStoneStopsAtCoverLodesBouldersAndCratesWithoutBreakingThem) {
  RangeExpedition& s = *screen;
  const MapPoint doe = add(HERE, {-3.0, 0.0});
  struct Case {
    const char* what;
    const char* sound;
  } cases[] = {{"barrier", "stone_hit"}, {"lode", "stone_hit"}, {"boulder", "stone_hit"},
               {"crate", "wood_hit"}, {"jar", "stone_hit"}};
  for (const Case& c : cases) {
    s.land.cover.clear();
    s.rocks.clear();
    s.boulders.clear();
    s.containers.clear();
    s.tracks.clear();
    s.arrows.clear();
    s.cues.clear();
    s.safe = 0.0;
    hp0 = engine::get_real(sim().player, "hp");
    add_enemy(2, doe);
    ASSERT_GE(run_until([&] { return !s.arrows.empty(); }), 0.8) << c.what;
    EXPECT_TRUE(s.arrows[0].stone);
    EXPECT_EQ(s.arrows[0].damage, 11 + s.depth / 18);
    // What stands in the way is put there once the stone flies: cover would have hidden the
    // player from the doe.
    s.cues.clear();
    const MapPoint mid = add(HERE, {-1.5, 0.0});
    const std::string what = c.what;
    if (what == "barrier") {
      s.land.barrier(add(mid, {0.0, -0.6}), add(mid, {0.0, 0.6}), 0.12, "stone_hit");
    } else if (what == "lode") {
      RangeExpedition::FloorLodeRecord l;
      l.p = mid;
      s.rocks.push_back(l);
    } else if (what == "boulder") {
      RangeExpedition::FloorBoulderRecord b;
      b.p = mid;
      s.boulders.push_back(b);
    } else {
      s.containers.push_back({mid, 3, what == "crate" ? "trail_crate" : "trail_jar", 0});
    }
    ASSERT_GE(run_until([&] { return s.arrows.empty(); }, 1.3), 0.0);
    EXPECT_EQ(taken(), 0.0) << c.what;
    EXPECT_EQ(cues(c.sound), 1) << c.what;
    if (what == "crate" || what == "jar") EXPECT_EQ(s.containers.size(), 1u) << "not broken";
  }
  // Without anything between, the stone hits.
  s.containers.clear();
  s.tracks.clear();
  add_enemy(2, doe);
  ASSERT_GE(run_until([&] { return !s.arrows.empty(); }), 0.8);
  ASSERT_GE(run_until([&] { return s.arrows.empty(); }, 1.3), 0.0);
  EXPECT_DOUBLE_EQ(taken(), 11 + s.depth / 18);
  // A player's arrow breaks the crate.
  s.containers.push_back({add(HERE, {-1.5, 0.0}), 3, "trail_crate", 0});
  s.launch(HERE, {-1.0, 0.0}, 12.0, 5, false);
  run(0.3);
  EXPECT_TRUE(s.arrows.empty());
  EXPECT_TRUE(s.containers.empty());
}

TEST_P(EnemyTest, AShotAtADodgingPlayerIsSpentWithoutHarm) {
  RangeExpedition& s = *screen;
  for (double safe : {1.0, 0.0}) {
    s.arrows.clear();
    hp0 = engine::get_real(sim().player, "hp");
    s.launch(add(HERE, {-2.0, 0.3}), {1.0, 0.0}, 10.5, 10, true, true);
    s.safe = safe;  // a dodge's safety still on when the shot arrives, or none
    run(0.4);
    EXPECT_TRUE(s.arrows.empty()) << "spent on contact";
    EXPECT_EQ(taken(), safe > 0.0 ? 0.0 : 10.0);
  }
}

TEST_P(EnemyTest, AProjectileLeavingTheFloorHitsTheEdgeAtTheFirstPointOutside) {
  RangeExpedition& s = *screen;
  // Due west across the open ground until the floor's edge.
  const MapPoint from = add(HERE, {-8.0, 0.0});
  double edge = 0.0;
  while (!s.land.outside_fence(add(from, {-edge, 0.0}), 0.0) && edge < 40.0) edge += 0.01;
  ASSERT_LT(edge, 12.0);
  s.launch(from, {-1.0, 0.0}, 10.0, 5, false);
  ASSERT_GE(run_until([&] { return s.arrows.empty(); }, 1.3), 0.0);
  ASSERT_FALSE(s.cues.empty());
  const auto& hit = s.cues.back();
  EXPECT_EQ(hit.cue, "stone_hit");
  // The first sample past the edge: at most 0.2 beyond it, never short of it.
  EXPECT_LE(from.x - hit.at.x, edge + 0.2 + 1e-9);
  EXPECT_GE(from.x - hit.at.x, edge - 1e-9);
  EXPECT_TRUE(s.land.outside_fence(hit.at, 0.0));
}

TEST_P(EnemyTest, WindUpsShowTheirLaneAtTheTablesSizeAndTheWarningTint) {
  RangeExpedition& s = *screen;
  engine::World& w = s.viewport3->world;
  struct Case {
    int kind;
    double width, length;
  } cases[] = {{0, 0.9, 0.84}, {2, 0.82, 6.6}, {3, 1.25, 0.98},
               {4, 1.52, 1.1}, {6, 0.58, 7.6}, {7, 1.72, 2.9}};
  ASSERT_TRUE(s.flash_warn_mat);
  for (const Case& c : cases) {
    s.tracks.clear();
    const Enemy& e = add_enemy(c.kind, add(HERE, {0.0, -0.7}));
    EXPECT_FALSE(w.node(e.warn)->visible) << c.kind;
    ASSERT_GE(run_until([&] { return enemy(1).state == "wind" && enemy(1).t <= 0.2; }), 0.0);
    const Enemy& now = enemy(1);
    engine::Node3D* lane = w.node(now.warn);
    ASSERT_TRUE(lane->visible) << c.kind;
    const float* m = lane->transform.m;
    EXPECT_NEAR(std::hypot(m[0], m[1], m[2]), c.width, 1e-4) << c.kind;
    EXPECT_NEAR(std::hypot(m[8], m[9], m[10]), c.length, 1e-4) << c.kind;
    EXPECT_GT(s.glints, 0);
    // The figure wears the warning tint in the last quarter second.
    const std::vector<engine::NodeId>& parts = s._flash_meshes[now.node];
    ASSERT_FALSE(parts.empty()) << c.kind;
    EXPECT_EQ(w.node(parts.front())->material_overlay, s.flash_warn_mat) << c.kind;
    run_until([&] { return enemy(1).state != "wind"; });
    run(dt);
    EXPECT_FALSE(w.node(enemy(1).warn)->visible) << c.kind;
  }
}

// The real frame loop: a wolf notices the hero walking up, winds up and bites through it.
struct EnemyPlay : PlayTest, ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Rates, EnemyPlay, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

TEST_P(EnemyPlay, AWolfBitesThroughTheFrameLoopAndTheHeroFeelsIt) {
  play(GetParam());
  RangeExpedition& s = *screen;
  s.land.cover.clear();
  s.boulders.clear();
  s.rocks.clear();
  s.containers.clear();
  for (RangeExpedition::FloorEnemyRecord& e : s.tracks) s.drop_enemy_marks(e);
  for (RangeExpedition::FloorEnemyRecord& e : s.tracks)
    if (e.node) s.viewport3->world.remove(e.node);
  s.tracks.clear();
  sim().player["body"] = "";
  sim().player["head"] = "";
  sim().player["hp"] = 100.0;
  s.pos = {2.0, 8.0};
  RangeExpedition::FloorEnemyRecord wolf;
  wolf.id = 1;
  wolf.kind = 0;
  wolf.p = {2.0, 7.4};
  wolf.hp = wolf.max_hp = 30;
  wolf.node = s.effects->animal(s.world, 0);
  wolf.warn = s.effects->warning(s.world, false);
  s.tracks.push_back(wolf);
  ASSERT_TRUE(run_until([&] { return s.tracks[0].state == "wind"; }, 1.0));
  EXPECT_EQ(s.cues.back().cue, "wolf_warn");
  EXPECT_TRUE(s.viewport3->world.node(s.tracks[0].warn)->visible);
  ASSERT_TRUE(run_until([&] { return engine::get_real(sim().player, "hp") < 100.0; }, 2.0));
  EXPECT_DOUBLE_EQ(engine::get_real(sim().player, "hp"), 100.0 - (6 + 1 / 15));
  EXPECT_GT(s.safe, 0.0);
}

}  // namespace
}  // namespace vellmar::testing
