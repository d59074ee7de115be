// The hero's fighting and everyone's movement on a real floor: cuts landing and striking through
// their active time, the dash strike and the finisher, the bow's release with its ammunition
// order and its empty quiver, projectiles, and collision that never tunnels or slides into a
// boulder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/village/player_items.hpp"

namespace vellmar::testing {
namespace {

using Enemy = RangeExpedition::FloorEnemyRecord;

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct CombatTest : FloorTest {
  MapPoint from;
  // A floor with nothing on it near the hero: no barriers, stones, caches or enemies.
  void clear_floor() {
    fixed_village(1);
    climb_to(1);
    screen->land.cover.clear();
    screen->boulders.clear();
    screen->rocks.clear();
    screen->containers.clear();
    screen->tracks.clear();
    from = screen->pos;
    ASSERT_NEAR(screen->move_point(from, {0.0, -2.0}).y, from.y - 2.0, 1e-9) << "open ahead";
    ASSERT_NEAR(screen->move_point(from, {1.0, 0.0}).x, from.x + 1.0, 1e-9);
  }
  Enemy& add_enemy(MapPoint at, int kind = 0, int id = 1) {
    Enemy e;
    e.id = id;
    e.kind = kind;
    e.p = at;
    e.hp = e.max_hp = 40;
    screen->tracks.push_back(e);
    return screen->tracks.back();
  }
  Enemy* enemy(int id) {
    for (Enemy& e : screen->tracks)
      if (e.id == id) return &e;
    return nullptr;
  }
  // The enemies a blow landed on, and the weight of the blow an enemy took (its knock-back
  // speed is ten point eight times the blow's push).
  long struck() const {
    return std::count_if(screen->tracks.begin(), screen->tracks.end(),
                         [](const Enemy& e) { return e.hit; });
  }
  double push_taken(int id) {
    const Enemy* e = enemy(id);
    return e ? std::hypot(e->kb_vel.x, e->kb_vel.y) / 10.8 : 0.0;
  }
  // Starts a cut as the hand does: the step's phases, the clip, age 0.
  void start_cut(int step, bool dash = false) {
    RangeExpedition& s = *screen;
    s.chain = step;
    s.finisher = step == 3;
    s.dash_strike_active = dash;
    const RangeExpedition::CutRecord& cut = RangeExpedition::CUTS[std::size_t(step - 1)];
    s.cut_phase = {cut.windup, cut.active, cut.recovery};
    s.attack = cut.attack();
    s.cut_clip = std::string(dash ? RangeExpedition::DASH_STRIKE_CLIP : cut.clip);
    s.cut_age = 0.0;
    s.cut_hit = false;
    s.cut_lean = 0.0;
  }
  // Poses the running cut at `rate` steps a second until it ends; answers the steps taken.
  int run_cut(double rate, const std::function<void(double age)>& each = {}) {
    int steps = 0;
    while (screen->cut_age >= 0.0 && steps < 1000) {
      screen->pose_cut(1.0 / rate);
      ++steps;
      if (each && screen->cut_age >= 0.0) each(screen->cut_age);
    }
    return steps;
  }
  int count_named(const char* name) {
    int n = 0;
    screen->viewport3->world.each([&](engine::NodeId, const engine::Node3D& node) {
      if (node.name == name) ++n;
    });
    return n;
  }
  void carry(const char* item, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(player_add_item(sim(), item));
  }
  void belt(const char* item) {
    for (const auto& p : sim().player["bag"]["pieces"])
      if (p["item"] == item) {
        ASSERT_TRUE(move_hotbar(sim(), "bag", p["id"].get<int>(), Pack::AUTO_PLACE));
        return;
      }
    FAIL() << item;
  }
  int in(const char* grid, const char* item) {
    return Grid::count(sim().player[grid], item);
  }
};

TEST_F(CombatTest, MovementNeverTunnelsSlidesIntoABoulderOrTrapsAMover) {
  clear_floor();
  RangeExpedition& s = *screen;
  // A thin barrier across the way: 2.0 in one step stops on the near side.
  s.land.cover.push_back({{from.x - 3.0, from.y - 1.0}, {from.x + 3.0, from.y - 1.0}, 0.05});
  const MapPoint blocked = s.move_point(from, {0.0, -2.0});
  EXPECT_GE(blocked.y, from.y - 1.0 + 0.05 + 0.23 - 1e-9);
  EXPECT_NEAR(blocked.x, from.x, 1e-9);
  // Sliding along that barrier toward a boulder stops short of it.
  const MapPoint wall{from.x, from.y - 1.0 + 0.28};
  s.boulders.push_back({});
  s.boulders.back().p = {wall.x + 1.0, wall.y + 0.3};
  MapPoint at = wall;
  for (int i = 0; i < 40; ++i) at = s.move_point(at, {0.05, -0.05});
  EXPECT_GE(dist(at, s.boulders.back().p), RangeExpedition::BOULDER_RADIUS + 0.179 - 1e-9);
  EXPECT_LT(at.x, s.boulders.back().p.x) << "it never passed through";
  s.land.cover.clear();
  s.boulders.clear();
  // A thick post that throws a mover across a boulder it was clear of: the step is refused
  // rather than passing through the stone.
  const MapPoint o{from.x, from.y - 1.0};
  s.boulders.push_back({});
  s.boulders.back().p = o;
  s.land.cover.push_back({{o.x + 1.2, o.y + 0.1}, {o.x + 1.2, o.y + 0.1}, 1.0});
  for (MapPoint q : {MapPoint{o.x + 0.7, o.y}, MapPoint{o.x - 0.2, o.y + 0.6}})
    ASSERT_FALSE(s.land.outside_fence(q, RangeExpedition::MOVER_RADIUS));
  const MapPoint start{o.x + 0.7, o.y};
  EXPECT_EQ(s._move_step(start, {0.0, 0.1}), start);
  s.land.cover.clear();
  s.boulders.clear();
  // A mover inside a jar's clearance (after a knock-back) walks away from it freely, and one
  // walking toward it is held at the clearance.
  RangeExpedition::FloorContainerRecord jar;
  jar.p = {from.x + 0.2, from.y};
  s.containers.push_back(jar);
  const MapPoint away = s.move_point(from, {-0.1, 0.0});
  EXPECT_NEAR(away.x, from.x - 0.1, 1e-9);
  const MapPoint toward = s.move_point({from.x - 1.0, from.y}, {1.5, 0.0});
  EXPECT_NEAR(dist(toward, jar.p), RangeExpedition::CACHE_CLEARANCE, 1e-6);
  s.containers.clear();
  // Lodes and boulders keep their own clearances.
  s.rocks.push_back({});
  s.rocks.back().p = {from.x, from.y - 1.5};
  EXPECT_NEAR(dist(s.move_point(from, {0.0, -2.0}), s.rocks.back().p),
              RangeExpedition::LODE_CLEARANCE, 1e-6);
}

TEST_F(CombatTest, CutsLandAtTheirWindUpAndStrikeEachEnemyOncePerCut) {
  clear_floor();
  RangeExpedition& s = *screen;
  s.weapon = "sword";
  sim().player["appearance"]["sex"] = "M";
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const int sword = int(ConfigDB::tables().tbItem.get_item("sword")->weapon_bonus);
  for (double rate : {60.0, 30.0}) {
    s.tracks.clear();
    s.pos = from;
    s.face = {0.0, -1.0};
    s.cues.clear();
    add_enemy({from.x, from.y - 1.0}, 0, 1);  // in the arc from the start
    add_enemy({from.x, from.y - 3.0}, 1, 2);  // walks in during the active time
    add_enemy({from.x + 0.3, from.y - 0.9}, 1, 3).state = "burrow";  // underground
    start_cut(1);
    bool walked = false;
    run_cut(rate, [&](double age) {
      // At the first step past the wind-up the cut landed.
      if (age >= RangeExpedition::CUTS[0].windup) EXPECT_TRUE(s.cut_hit);
      if (!walked && s.cut_hit && age < 0.15) {
        enemy(2)->p = {s.cut_origin.x, s.cut_origin.y - 0.8};
        walked = true;
      }
    });
    EXPECT_TRUE(walked);
    EXPECT_EQ(s.cut_age, -1.0);
    EXPECT_EQ(struck(), 2) << rate;
    EXPECT_EQ(enemy(1)->hp, 40 - int(cfg.melee_base_damage) - sword) << rate;
    EXPECT_LT(enemy(2)->hp, 40) << rate;
    EXPECT_EQ(enemy(3)->hp, 40) << "a burrowed fox is never cut";
    EXPECT_NEAR(push_taken(1), 0.34, 1e-9);
    // The step forward, the lunge, the trail and the sounds.
    EXPECT_NEAR(s.cut_origin.y, from.y - 0.09, 1e-9);
    EXPECT_NEAR(s.lunge_vel.y, -3.3, 1e-9);
    ASSERT_GE(s.cues.size(), 2u);
    EXPECT_EQ(s.cues[0].cue, "blade_swing");
    EXPECT_NEAR(s.cues[0].pitch, 1.06, 1e-9);
    EXPECT_EQ(s.cues[1].cue, "effort_m_2");
    EXPECT_NEAR(s.cues[1].gain_db, -2.0, 1e-12);
    EXPECT_GE(s.cues[1].pitch, 0.96);
    EXPECT_LE(s.cues[1].pitch, 1.04);
  }
  // A cut across a barrier hits nothing, though the arc reaches.
  s.tracks.clear();
  s.cues.clear();
  s.pos = from;
  add_enemy({from.x, from.y - 1.2});
  s.land.cover.push_back({{from.x - 2.0, from.y - 0.75}, {from.x + 2.0, from.y - 0.75}, 0.02});
  start_cut(2);
  run_cut(60.0);
  EXPECT_EQ(struck(), 0);
  EXPECT_EQ(s.cues[1].cue, "effort_m_1") << "step 2 grunts softly";
}

TEST_F(CombatTest, DashStrikeAndFinisherStepLungeAndPushHarder) {
  clear_floor();
  RangeExpedition& s = *screen;
  s.weapon = "steel_blade";
  sim().player["appearance"]["sex"] = "F";
  struct Case {
    int step;
    bool dash;
    double forward, lunge, push;
    int trails, cleaves;
    const char* voice;
    double swing_pitch, gain;
  };
  for (const Case& c : {Case{2, true, 0.14, 4.4, 0.44, 1, 0, "effort_f_2", 1.10, 0.0},
                        Case{3, false, 0.16, 5.2, 0.72, 1, 1, "effort_f_2", 0.84, 0.0}}) {
    s.tracks.clear();
    s.cues.clear();
    s.pos = from;
    s.face = {0.0, -1.0};
    s.shake = 0.0;
    add_enemy({from.x, from.y - 1.3});
    const int trails = count_named(Slash::TRAIL_NAME), cleaves = count_named(Slash::CLEAVE_NAME);
    start_cut(c.step, c.dash);
    s.pose_cut(RangeExpedition::CUTS[std::size_t(c.step - 1)].windup + 0.001);
    ASSERT_TRUE(s.cut_hit);
    EXPECT_NEAR(s.cut_origin.y, from.y - c.forward, 1e-9) << c.step;
    EXPECT_NEAR(s.lunge_vel.y, -c.lunge, 1e-9) << c.step;
    EXPECT_EQ(struck(), 1) << c.step;
    EXPECT_NEAR(push_taken(1), c.push, 1e-9) << c.step;
    EXPECT_EQ(count_named(Slash::TRAIL_NAME) - trails, c.trails) << c.step;
    EXPECT_EQ(count_named(Slash::CLEAVE_NAME) - cleaves, c.cleaves) << c.step;
    EXPECT_NEAR(s.cues[0].pitch, c.swing_pitch, 1e-9) << c.step;
    EXPECT_EQ(s.cues[1].cue, c.voice) << c.step;
    EXPECT_EQ(s.cues[1].gain_db, c.gain) << c.step;
    run_cut(60.0);
    EXPECT_FALSE(s.dash_strike_active);
  }
  // The finisher: its bonus on the damage; into the air it still shakes the view.
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  ASSERT_NE(enemy(1), nullptr);
  EXPECT_EQ(40 - enemy(1)->hp,
            int(cfg.melee_base_damage + cfg.melee_finisher_bonus +
                ConfigDB::tables().tbItem.get_item("steel_blade")->weapon_bonus));
  s.tracks.clear();
  s.shake = 0.0;
  start_cut(3);
  run_cut(60.0);
  EXPECT_NEAR(s.shake, 0.045, 1e-12);
}

TEST_F(CombatTest, TheBowSpendsFangBeforeReedAndPackBeforeBeltAndAnEmptyQuiverOnlyRustles) {
  clear_floor();
  RangeExpedition& s = *screen;
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // No arrows: the cloth sound and the note; nothing spent, the draw lost.
  sim().player["stamina"] = 50.0;
  s.draw_time = 0.85;
  s.release_bow();
  EXPECT_EQ(s.draw_time, -1.0);
  EXPECT_TRUE(s.arrows.empty());
  ASSERT_FALSE(s.cues.empty());
  EXPECT_EQ(s.cues.back().cue, "cloth");
  EXPECT_NEAR(s.cues.back().gain_db, -6.0, 1e-12);
  EXPECT_EQ(s.note->text(), engine::tr("RANGE_UI_NO_ARROWS"));
  EXPECT_NE(engine::tr("RANGE_UI_NO_ARROWS"), "RANGE_UI_NO_ARROWS");
  EXPECT_EQ(engine::get_real(sim().player, "stamina"), 50.0);
  // Without a draw nothing happens at all.
  s.release_bow();
  EXPECT_TRUE(s.arrows.empty());
  // Reed in the pack, fang on the belt and in the pack.
  carry("reed_arrow", 2);
  carry("fang_arrow", 1);
  belt("fang_arrow");
  carry("fang_arrow", 1);
  ASSERT_EQ(in("bag", "fang_arrow"), 1);
  ASSERT_EQ(in("hotbar", "fang_arrow"), 1);
  struct Shot {
    double draw;
    const char* bag_left;
    int bag_fang, belt_fang, bag_reed;
    bool charged;
    double speed;
  };
  const double revision = double(sim().inventory_revision);
  const Shot shots[] = {{0.85 * 0.94, "", 0, 1, 2, false, 10.0 + 12.0 * 0.94},
                        {0.85, "", 0, 0, 2, true, 22.0},
                        {0.0, "", 0, 0, 1, false, 10.0}};
  int n = 0;
  for (const Shot& shot : shots) {
    s.draw_time = shot.draw;
    const double stamina = engine::get_real(sim().player, "stamina");
    s.release_bow({1.0, 0.0});
    ++n;
    ASSERT_EQ(int(s.arrows.size()), n);
    const auto& a = s.arrows.back();
    EXPECT_EQ(in("bag", "fang_arrow"), shot.bag_fang) << n;
    EXPECT_EQ(in("hotbar", "fang_arrow"), shot.belt_fang) << n;
    EXPECT_EQ(in("bag", "reed_arrow"), shot.bag_reed) << n;
    EXPECT_EQ(a.charged, shot.charged) << n;
    EXPECT_NEAR(a.speed, shot.speed, 1e-9) << n;
    EXPECT_FALSE(a.enemy);
    EXPECT_FALSE(a.stone);
    EXPECT_EQ(a.ttl, RangeExpedition::PROJECTILE_TTL);
    EXPECT_NEAR(a.dir.x, 1.0, 1e-12);
    EXPECT_EQ(s.face, (MapPoint{1.0, 0.0}));
    EXPECT_EQ(s.attack, 0.2);
    EXPECT_LT(engine::get_real(sim().player, "stamina"), stamina) << n;
    EXPECT_TRUE(s.viewport3->world.alive(a.node));
    const double power = std::clamp(shot.draw / 0.85, 0.0, 1.0);
    const bool fang = n <= 2;
    EXPECT_EQ(a.damage, int(cfg.bow_base_damage) +
                            int(std::floor(double(cfg.bow_charge_damage) * power + 0.5)) +
                            (fang ? int(cfg.fang_arrow_bonus) : 0))
        << n;
    EXPECT_NEAR(s.lunge_vel.x, shot.charged ? -1.8 : -0.9, 1e-12) << n;
  }
  EXPECT_EQ(double(sim().inventory_revision), revision + 3);
  // The two release sounds alternate.
  std::vector<std::string> strings;
  for (const auto& c : s.cues)
    if (c.cue.rfind("bow_release", 0) == 0) strings.push_back(c.cue);
  EXPECT_EQ(strings, (std::vector<std::string>{"bow_release", "bow_release_alt", "bow_release"}));
  // Only the charged shot threw sparks.
  EXPECT_EQ(s.bursts, 1);
  // A passed-out hero looses nothing.
  sim().player["passed_out"] = true;
  s.draw_time = 0.5;
  s.release_bow();
  EXPECT_EQ(int(s.arrows.size()), 3);
}

TEST_F(CombatTest, LaunchedProjectilesAndEffectsEnterTheFloorAndLeaveIt) {
  clear_floor();
  RangeExpedition& s = *screen;
  engine::World& world = s.viewport3->world;
  s.launch(from, {0.0, 2.0}, 7.8, 5, true);  // a doe's kick: a stone
  s.launch(from, {3.0, 0.0}, 10.5, 6, true, true);  // a raider's arrow
  ASSERT_EQ(s.arrows.size(), 2u);
  EXPECT_TRUE(s.arrows[0].stone);
  EXPECT_FALSE(s.arrows[1].stone);
  EXPECT_TRUE(s.arrows[1].enemy);
  EXPECT_NEAR(s.arrows[0].dir.y, 1.0, 1e-12);
  const engine::Vec3 at = engine::translation_of(world.global_transform(s.arrows[0].node));
  EXPECT_NEAR(at.y, s.floor_point(from, RangeExpedition::PROJECTILE_HEIGHT).y, 1e-4);
  // Sparks and soil play out and are freed.
  const std::size_t before = world.node_count();
  s.burst(from, {1.0, 0.0}, "#ffe58a", 5, 0.26);
  s.throw_soil(from, true);
  s.throw_soil(from, false, {0.0, 1.0}, true);
  EXPECT_GT(world.node_count(), before);
  for (int i = 0; i < 40; ++i) world.update(1.0f / 60.0f);
  EXPECT_EQ(world.node_count(), before);
}

}  // namespace
}  // namespace vellmar::testing
