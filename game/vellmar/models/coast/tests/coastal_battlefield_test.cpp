// The battle board's shapes and timings without a renderer: the pebbles, tiles and lines, the
// door leaves, the hull, the tubes, the flight arc, the clip choice, the landing timeline, the
// brandish and the dust puffs.
#include "game/vellmar/models/coast/coastal_battlefield.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/translation_scope.hpp"

namespace vellmar {
namespace {

namespace BS = BattleShapes;
using engine::Value;
constexpr float PI = std::numbers::pi_v<float>;

// The meshes carry no index buffer: three vertices make a triangle and six a quad. A vertex count
// therefore works as a face count in the tests below.
std::size_t vertices(const Mesh& m) {
  std::size_t n = 0;
  for (const MeshSurface& s : m.surfaces) n += s.vertices.size();
  return n;
}

// Checks positions and normals only, not colours. A mesh with no vertices passes, so the tests
// that need geometry count vertices as well.
bool finite(const Mesh& m) {
  for (const MeshSurface& s : m.surfaces)
    for (const MeshVertex& v : s.vertices)
      for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v.position[i]) || !std::isfinite(v.normal[i])) return false;
  return true;
}

TEST(BattleShapes, PebblesOfTheirSeedLieOffTheBoardAndItsFences) {
  const std::vector<BS::Pebble> kept = BS::pebbles();
  // The order counts as much as the values: pebble i is compared with row i, so another order of
  // draws fails even if the same pebbles come out.
  const std::vector<BS::Pebble> pinned = {
      {8.49518f, 5.48546f, 0.30599f},   {-0.64862f, 1.36684f, 0.28826f},
      {-4.29775f, 0.04769f, 0.46125f},  {9.39580f, 3.20869f, 0.43733f},
      {-3.65294f, -1.60709f, 0.43792f}, {10.52292f, 0.21505f, 0.37495f},
      {-2.23937f, 1.46641f, 0.48405f},  {7.67520f, 0.91959f, 0.41914f},
      {-2.23037f, 3.30151f, 0.19662f}};
  // ASSERT ends the test here on a mismatch, since the loop below would otherwise read past the
  // end of the shorter list.
  ASSERT_EQ(kept.size(), pinned.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_NEAR(kept[i].x, pinned[i].x, 1e-4f) << i;
    EXPECT_NEAR(kept[i].z, pinned[i].z, 1e-4f) << i;
    EXPECT_NEAR(kept[i].size, pinned[i].size, 1e-4f) << i;
  }
  for (const BS::Pebble& p : kept) {
    // The whole strip between x -0.6 and 7.6 is barred whatever the z. The pinned pebbles at x
    // -0.64862 and 7.67520 lie just outside it.
    EXPECT_FALSE(p.x > -0.6f && p.x < 7.6f) << p.x;
    EXPECT_GE(p.size, 0.15f);
    EXPECT_LT(p.size, 0.49f);
    EXPECT_GE(p.z, -2.0f);
    EXPECT_LT(p.z, 7.3f);
  }
}

TEST(BattleShapes, TheGridHasATileACellAndNineteenLines) {
  // A tile is a quad (two triangles); a line a box of five faces.
  EXPECT_EQ(vertices(BS::tiles_mesh()), std::size_t(BS::TILE_COUNT) * 6);
  // Stated as a number as well, because the check above only ties the mesh to the constant: 72
  // tiles of 6 vertices make 432.
  EXPECT_EQ(BS::TILE_COUNT, 72);
  EXPECT_EQ(vertices(BS::lines_mesh()), std::size_t(BS::LINE_COUNT) * 30);
  EXPECT_EQ(BS::LINE_COUNT, 19);
  // The tiles are the board's vertex-colour paint, drawn from both sides.
  const Mesh tiles = BS::tiles_mesh();
  EXPECT_TRUE(tiles.surfaces[0].material.shader.empty());
  EXPECT_TRUE(tiles.surfaces[0].material.both_faces);
  EXPECT_EQ(BS::shore(), 10.2f);
}

TEST(BattleShapes, DoorLeavesRiseToAnArchAndTheHullToItsSheer) {
  EXPECT_NEAR(BS::leaf_board_height(0), 0.63f, 0.005f);
  EXPECT_NEAR(BS::leaf_board_height(5), 1.01f, 0.005f);
  // Boards are numbered 0 to 5, and each must be strictly taller than the one before it, so a flat
  // run would fail too.
  for (int j = 1; j < 6; ++j) EXPECT_GT(BS::leaf_board_height(j), BS::leaf_board_height(j - 1));
  // The left leaf hangs from its hinge toward +x, the right toward -x.
  for (const int side : {-1, 1}) {
    const Mesh leaf = BS::door_leaf(side);
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& v : leaf.surfaces[0].vertices) {
      // Multiplying by -side mirrors the right leaf onto the left one, so both are measured
      // outward from a hinge at 0 to a free edge at 0.75.
      lo = std::min(lo, v.position.x * float(-side));
      hi = std::max(hi, v.position.x * float(-side));
    }
    EXPECT_NEAR(lo, 0.0f, 0.002f);
    EXPECT_NEAR(hi, 0.75f, 0.002f);
  }
  EXPECT_FLOAT_EQ(BS::hull_half_beam(0.0f), 0.84f);
  EXPECT_FLOAT_EQ(BS::hull_sheer(1.0f), 0.63f);
  EXPECT_FLOAT_EQ(BS::hull_sheer(-1.0f), 0.63f);
  EXPECT_FLOAT_EQ(BS::hull_sheer(0.0f), 0.0f);
  // The sides flare: the gunwale is wider than the bilge.
  EXPECT_GT(std::fabs(BS::hull_point(0.3f, 1.0f, 1.0f).z),
            std::fabs(BS::hull_point(0.3f, 1.0f, 0.0f).z));
  EXPECT_TRUE(finite(BS::boat_body()));
}

TEST(BattleShapes, TubesTurnAboutAnyAxisAndDevicesSplitIntoBaseAndTurret) {
  glm::vec3 side, top;
  BS::tube_frame({1.0f, 0.0f, 0.0f}, side, top);
  // One sum covers all six components, as a NaN or infinity in any of them leaves the total
  // non-finite.
  EXPECT_TRUE(std::isfinite(side.x + side.y + side.z + top.x + top.y + top.z));
  EXPECT_NEAR(glm::length(side), 1.0f, 1e-5f);
  // Each turned() call appends to the same kit, so the count below covers all three calls
  // together.
  VillageMesh kit = BS::kit_start();
  BS::turned(kit, {0, 0, 0}, {1, 0, 0}, 0.2f, 0.1f, BS::IRON);  // along x, like a cannon wheel
  BS::turned(kit, {0, 0, 0}, {0, 0, 1}, 0.2f, 0.1f, BS::IRON);
  BS::turned(kit, {1, 1, 1}, {1, 1, 1}, 0.2f, 0.1f, BS::IRON);  // no axis: nothing
  const Mesh tubes = BS::surface_mesh(kit);
  EXPECT_TRUE(finite(tubes));
  // A tube is ten quads and ten triangles, 60 + 30 = 90 vertices. Two tubes make 180, so the third
  // call must have added none.
  EXPECT_EQ(vertices(tubes), std::size_t(2) * (10 * 6 + 10 * 3));
  for (const int kind : {0, 1, 2}) {
    const Mesh whole = BS::device(kind), base = BS::device(kind, "base"),
               turret = BS::device(kind, "turret");
    EXPECT_TRUE(finite(whole)) << kind;
    // The two parts must add up to the whole: a piece left out of both, or built into both, would
    // break the sum.
    EXPECT_EQ(vertices(whole), vertices(base) + vertices(turret)) << kind;
  }
  EXPECT_NE(vertices(BS::device(1, "turret")), vertices(BS::device(2, "turret")));
  // Any other kind is the rack of bows.
  for (const int other : {-1, 3, 99})
    EXPECT_EQ(vertices(BS::device(other)), vertices(BS::device(0))) << other;
  EXPECT_EQ(vertices(BS::device(0, "anything")), vertices(BS::device(0)));
}

// Progress is (age - 1) / duration: with a duration of 10, age 1 gives 0, age 6 gives 0.5 and age
// 10 gives 0.9.
TEST(BattleShapes, AMissileFliesAStepBehindItsRecord) {
  Value wall{{"x", 6.45}, {"z", -4.25}, {"tx", 4.0}, {"tz", 5.5}, {"age", 1}, {"duration", 10}};
  BS::Flight f = BS::flight(wall, 0.0f);
  EXPECT_NEAR(f.at.x, 6.45f, 1e-5f);
  EXPECT_NEAR(f.at.y, 1.92f, 1e-5f);  // fired from the wall
  EXPECT_NEAR(f.at.z, -4.25f, 1e-5f);
  // The arguments are the x difference, then the z difference, so yaw 0 faces +z.
  EXPECT_NEAR(f.yaw, std::atan2(4.0f - 6.45f, 5.5f + 4.25f), 1e-5f);
  wall["age"] = 6;
  f = BS::flight(wall, 0.0f);
  EXPECT_NEAR(f.fraction, 0.5f, 1e-6f);
  // Height is a straight line between the two end heights plus a hump of 0.36 sin(pi * fraction).
  // Halfway that is 1.2 + 0.36 = 1.56.
  EXPECT_NEAR(f.at.y, 1.92f + (0.48f - 1.92f) * 0.5f + 0.36f, 1e-5f);
  // This shot starts at z 1, in front of the wall, so both ends are at 0.48 and only the hump
  // lifts it.
  Value field{{"x", 2.0}, {"z", 1.0}, {"tx", 2.0}, {"tz", 5.0}, {"age", 10}, {"duration", 10}};
  f = BS::flight(field, 0.0f);
  EXPECT_NEAR(f.fraction, 0.9f, 1e-6f);  // at most (duration - 1) / duration along
  EXPECT_NEAR(f.at.y, 0.48f + 0.36f * std::sin(PI * 0.9f), 1e-5f);
  // A record with no fields has no duration either; the height must still come out finite.
  EXPECT_TRUE(std::isfinite(BS::flight(Value::object(), 1.0f).at.y));
}

TEST(BattleShapes, ClipsFollowTheSwingTheHitAndTheHeldGate) {
  // Swing and hit share frame 100 to show which wins: the hit holds frames 100 to 103, then the
  // slash shows until 109, and from 110 neither does.
  const Value blade{{"id", 1}, {"role", 0}, {"swing", 100}, {"hit_frame", 100}};
  const Value archer{{"id", 2}, {"role", 2}, {"swing", 100}};
  // Tried at frame 0 below, where a missing swing or hit read as frame 0 would wrongly start a
  // clip.
  const Value still{{"id", 3}, {"role", 0}};
  struct Case {
    std::int64_t frame;
    const Value* piece;
    bool walking;
    const char* clip;
  } cases[] = {
      {100, &blade, false, "work/Hit"},
      {103, &blade, false, "work/Hit"},
      {104, &blade, false, "work/SwordSlash"},
      {109, &blade, true, "work/SwordSlash"},
      {110, &blade, false, "Idle"},
      {110, &blade, true, "Walk"},
      {105, &archer, false, "work/BowShoot"},
      {110, &archer, false, "Idle"},
      {0, &still, false, "Idle"},
      {0, &still, true, "Walk"},
  };
  for (const Case& c : cases) {
    const Value board{{"phase", "combat"}, {"frame", c.frame}};
    EXPECT_EQ(BS::board_clip(board, *c.piece, c.walking), c.clip) << c.frame;
  }
  // The report of a held gate settles everyone; a breached gate's report keeps the rule.
  const Value held{{"phase", "report"}, {"frame", 105}, {"result", "held"}};
  // Frame 105 is past the hit's four frames but inside the swing's ten, so the usual rule gives
  // the slash and only the result differs between the two boards.
  const Value breached{{"phase", "report"}, {"frame", 105}, {"result", "breached"}};
  EXPECT_EQ(BS::board_clip(held, blade, false), "");
  EXPECT_EQ(BS::board_clip(breached, blade, false), "work/SwordSlash");
  EXPECT_EQ(BS::clip_speed("work/Hit"), 1.5f);
  EXPECT_EQ(BS::clip_speed("Walk"), 1.0f);
  EXPECT_EQ(BS::troop_key(false, 12), "allies12");
  EXPECT_EQ(BS::troop_key(true, 3), "foes3");
}

// The label over each piece reads in the game's language: the English board once showed the
// Chinese words.
TEST(BattleShapes, StatsShowHealthThenProtectionAndAttack) {
  testing::ConfigScope config;
  const Value armoured{{"hp", 42}, {"power", 7}, {"body", "armor"}, {"head", ""}};
  struct Case {
    const char* lang;
    const char* armoured;
    const char* bare;
  };
  for (const Case& c : {Case{"zh_CN", "血42\n防2 攻7", "血0\n防0 攻0"},
                        Case{"en", "HP 42\nDef 2\nAtk 7", "HP 0\nDef 0\nAtk 0"}}) {
    // Built inside the loop, so one language's scope ends before the next begins.
    const testing::LocaleScope lang(c.lang);
    EXPECT_EQ(BS::stats_text(armoured, false), c.armoured) << c.lang;
    EXPECT_EQ(BS::stats_text(Value::object(), false), c.bare) << c.lang;
  }
}

TEST(BattleShapes, TheBoatSailsInAndTheRaidersComeAshoreInTurn) {
  BS::BoatPose start = BS::boat_pose(0.0f);
  EXPECT_NEAR(start.at.x, 0.85f, 1e-5f);
  EXPECT_NEAR(start.at.y, -0.045f, 1e-5f);
  EXPECT_NEAR(start.at.z, 17.95f, 1e-5f);
  EXPECT_NEAR(start.yaw, PI / 2.0f, 1e-4f);  // bow first toward the shore
  EXPECT_NEAR(start.gangway_tilt, 1.35f, 1e-5f);
  const BS::BoatPose moored = BS::boat_pose(BS::DOCK_TIME);
  EXPECT_NEAR(moored.at.x, BS::MOORED.x, 1e-5f);
  EXPECT_NEAR(moored.at.z, BS::MOORED.z, 1e-5f);
  EXPECT_NEAR(moored.yaw, 0.0f, 1e-6f);
  // The gangway is still raised at 4.28 s and fully down by 4.83 s, just before the first raider
  // steps out at 4.9 s.
  EXPECT_NEAR(BS::boat_pose(4.28f).gangway_tilt, 1.35f, 1e-5f);
  EXPECT_NEAR(BS::boat_pose(4.83f).gangway_tilt, BS::GANGWAY_DOWN, 1e-5f);
  // Raiders 0 and 2 step out at 4.9 and 5.96 s.
  EXPECT_NEAR(BS::exit_delay(0), 4.9f, 1e-5f);
  // Raiders leave 0.53 s apart: 4.9 + 2 * 0.53 = 5.96.
  EXPECT_NEAR(BS::exit_delay(2), 5.96f, 1e-5f);
  const BS::BoatPose laid = BS::boat_pose(10.0f);
  const glm::vec3 dest{2.0f, 0.0f, 7.0f};
  EXPECT_FALSE(BS::disembark(laid, -0.01f, dest).shown);
  // At age 1 two thirds of the way down the gangway.
  const glm::mat4 placed = BS::boat_transform(laid);
  const glm::vec3 lip = glm::vec3(placed * glm::vec4(BS::GANGWAY_HINGE, 1.0f));
  const glm::vec3 foot = glm::vec3(placed * BS::gangway_transform(laid.gangway_tilt) *
                                   glm::vec4(0, 0.015f, -1.62f, 1));
  EXPECT_NEAR(foot.z, 9.2f, 0.05f);
  const BS::Disembark down = BS::disembark(laid, 1.0f, dest);
  // Measured as a share of the distance from lip to foot, so it holds for whatever slope the
  // lowered gangway has.
  const float along = glm::length(down.at - lip) / glm::length(foot - lip);
  EXPECT_NEAR(along, 0.47f / 0.69f, 0.01f);
  EXPECT_TRUE(down.walking);
  // At 2.35 on its cell, facing the way it walked; by 2.73 facing the fort.
  const BS::Disembark arrived = BS::disembark(laid, BS::WALK_TIME, dest);
  EXPECT_NEAR(glm::length(arrived.at - dest), 0.0f, 1e-4f);
  // The remainder folds the difference into -pi to pi, so yaws a full turn apart count as equal.
  EXPECT_NEAR(std::remainder(arrived.yaw - std::atan2(dest.x - foot.x, dest.z - foot.z), 2 * PI),
              0.0f, 1e-4f);
  EXPECT_FALSE(arrived.walking);
  EXPECT_NEAR(BS::disembark(laid, 2.73f, dest).yaw, PI, 1e-4f);
  // The splash only while the foot is in the wash.
  EXPECT_FALSE(BS::disembark(laid, 1.2f, dest).splash);
  EXPECT_TRUE(BS::disembark(laid, 1.4f, dest).splash);
  EXPECT_FALSE(BS::disembark(laid, 1.64f, dest).splash);
  // The end is the last raider's exit plus the 2.35 s walk. For 12 raiders the last has index 11:
  // 4.9 + 11 * 0.53 + 2.35 = 13.08. No raiders ends like one, at 4.9 + 2.35 = 7.25.
  for (const auto& [foes, end] : {std::pair{0, 7.25f}, {1, 7.25f}, {3, 8.31f}, {12, 13.08f}})
    EXPECT_NEAR(BS::landing_end(std::size_t(foes)), end, 1e-4f) << foes;
}

TEST(BattleShapes, RaidersBrandishInFourGroupsAndTheBannerBearerOnlyWaves) {
  EXPECT_NEAR(BS::flourish_phase(0.0f, 1), 0.42f, 1e-6f);
  // The phase wraps after 4.6 s.
  EXPECT_NEAR(BS::flourish_phase(4.6f, 0), 0.0f, 1e-5f);
  // Index 7 falls in group 3, so its offset is 3 * 0.42 = 1.26; without the grouping it would be 7
  // * 0.42 = 2.94.
  EXPECT_NEAR(BS::flourish_phase(0.0f, 7), 1.26f, 1e-5f);
  for (float phase = 0.0f; phase < 4.6f; phase += 0.1f)
    EXPECT_EQ(BS::flourish_clip(1, phase), "Idle");
  EXPECT_EQ(BS::flourish_clip(0, 1.0f), "work/SwordSlash");
  EXPECT_EQ(BS::flourish_clip(2, 1.0f), "work/BowShoot");
  EXPECT_EQ(BS::flourish_clip(0, 2.1f), "Idle");
  EXPECT_NEAR(BS::flourish_depth(0, 1.05f), 0.52f, 1e-5f);
  EXPECT_NEAR(BS::flourish_depth(2, 1.05f), 0.39f, 1e-5f);
  EXPECT_NEAR(BS::pennant_tilt(0.5f), 0.17f * std::sin(1.5f), 1e-5f);
  // The sine alone would give 0.17 * sin(9), about 0.07, so the wave has to be cut off by this
  // phase.
  EXPECT_EQ(BS::pennant_tilt(3.0f), 0.0f);
}

TEST(BattleShapes, PuffsAreFewerBelowFullResolution) {
  EXPECT_EQ(BS::puff_cap(1.0f), 10);
  EXPECT_EQ(BS::puff_cap(0.85f), 4);
  // Together with 0.85 above, this puts the switch between the two: a scale a little under 1 keeps
  // the full cap.
  EXPECT_EQ(BS::puff_cap(0.9f), 10);
  struct Case {
    bool heavy, reduced;
    int count;
    float lifetime, speed_max, gravity, scale_max;
  } cases[] = {{true, false, 9, 0.47f, 2.4f, 3.2f, 2.1f},
               {true, true, 5, 0.47f, 2.4f, 3.2f, 2.1f},
               {false, false, 3, 0.21f, 1.1f, 5.5f, 0.68f},
               {false, true, 3, 0.21f, 1.1f, 5.5f, 0.68f}};
  for (const Case& c : cases) {
    // The reduced flag only lowers the heavy burst's count, from 9 to 5. The light burst keeps its
    // 3, and lifetime, speed, gravity and scale stay the same.
    const BS::PuffBurst b = BS::puff_burst(c.heavy, c.reduced);
    EXPECT_EQ(b.count, c.count);
    EXPECT_EQ(b.lifetime, c.lifetime);
    EXPECT_EQ(b.speed_min, 0.7f);
    EXPECT_EQ(b.speed_max, c.speed_max);
    EXPECT_EQ(b.gravity, c.gravity);
    EXPECT_EQ(b.scale_min, 0.45f);
    EXPECT_EQ(b.scale_max, c.scale_max);
  }
}

}  // namespace
}  // namespace vellmar
