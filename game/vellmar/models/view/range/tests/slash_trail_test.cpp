// A melee swing's shape (which offsets a cut reaches, which bodies it touches), the ribbon and
// cleave meshes that show it, and the hit star: it faces the camera of the moment it lands, rolls
// in its plane, is larger when heavy, and is gone after its fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/math3d.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"

namespace vellmar {
namespace {


MapPoint at_angle(double angle, double distance) {
  // Turned from up, (0, -1), by the angle.
  return {std::sin(angle) * distance, -std::cos(angle) * distance};
}

engine::Vec3 column(const engine::Mat4& m, int c) {
  return {m.m[c * 4 + 0], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

TEST(SlashShape, ReachTable) {
  struct Case {
    const char* what;
    MapPoint offset;
    int step;
    bool dash;
    const char* item;
    double lean;
    bool reached;
  };
  const MapPoint up{0.0, -1.0};
  const double s1 = 1.04;
  // Step 1's sweep starts at +half angle and ends at -half angle (sign -1): its far end.
  const MapPoint step1_end = at_angle(-s1 + 0.001, 1.41);
  const Case cases[] = {
      {"step 1 straight ahead at 1.36", {0.0, -1.36}, 1, false, "", 0.0, true},
      {"step 1 straight ahead at 1.37", {0.0, -1.37}, 1, false, "", 0.0, false},
      {"step 1 at the end of its sweep", step1_end, 1, false, "", 0.0, true},
      {"step 1 at the start of its sweep, as far", at_angle(s1 - 0.001, 1.41), 1, false, "",
       0.0, false},
      {"70 degrees off, step 1", at_angle(1.22, 1.2), 1, false, "", 0.0, false},
      {"70 degrees off, step 2", at_angle(1.22, 1.2), 2, false, "", 0.0, true},
      {"70 degrees the other way, step 2", at_angle(-1.22, 1.2), 2, false, "", 0.0, true},
      {"beyond 1.36 rad, step 2", at_angle(1.37, 0.5), 2, false, "", 0.0, false},
      {"finisher ahead at 1.92", {0.0, -1.919}, 3, false, "", 0.0, true},
      {"finisher ahead at 1.93", {0.0, -1.93}, 3, false, "", 0.0, false},
      {"finisher at its edge at 1.22", at_angle(0.679, 1.215), 3, false, "", 0.0, true},
      {"finisher at its edge at 1.3", at_angle(0.679, 1.3), 3, false, "", 0.0, false},
      {"finisher with a steel blade", {0.0, -1.92 * 1.14 + 0.001}, 3, false, "steel_blade", 0.0,
       true},
      {"dash strike ahead at 1.78", {0.0, -1.779}, 1, true, "", 0.0, true},
      {"the swinger's own point", {0.0, 0.0}, 1, false, "", 0.0, true},
      // A full lean turns the shape by 0.16: a point just past the start edge comes inside.
      {"just past step 1's edge, no lean", at_angle(1.04 + 0.1, 1.0), 1, false, "", 0.0, false},
      {"just past step 1's edge, lean 1", at_angle(1.04 + 0.1, 1.0), 1, false, "", 1.0, true},
      {"lean 2 counts as 1", at_angle(1.04 + 0.17, 1.0), 1, false, "", 2.0, false},
      {"lean 2 counts as 1, inside", at_angle(1.04 + 0.15, 1.0), 1, false, "", 2.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Slash::reaches(c.offset, up, c.step, c.dash, c.item, c.lean), c.reached) << c.what;
  // Step 2 sweeps the other way, so its longest reach lies on the opposite side from step 1's.
  EXPECT_TRUE(Slash::reaches(at_angle(1.3, 1.5), up, 2));
  EXPECT_FALSE(Slash::reaches(at_angle(-1.3, 1.5), up, 2));
  // A zero facing aims the shape up.
  EXPECT_TRUE(Slash::reaches({0.0, -1.3}, {0.0, 0.0}, 1));
  EXPECT_FALSE(Slash::reaches({0.0, 1.3}, {0.0, 0.0}, 1));
}

TEST(SlashShape, TableValues) {
  struct Row {
    int step;
    bool dash;
    double half, sign, r0, r_half, r1, roll;
  };
  for (const Row& r : {Row{1, false, 1.04, -1, 1.06, 1.36, 1.42, 0.58},
                       Row{2, false, 1.36, 1, 1.24, 1.46, 1.52, 0.08},
                       Row{3, false, 0.68, -1, 1.22, 1.92, 1.22, 1.52},
                       Row{2, true, 0.88, -1, 1.14, 1.78, 1.28, -0.62},
                       Row{5, false, 1.04, -1, 1.06, 1.36, 1.42, 0.45}}) {
    EXPECT_DOUBLE_EQ(Slash::half_angle(r.step, r.dash), r.half) << r.step << r.dash;
    EXPECT_DOUBLE_EQ(Slash::sweep_sign(r.step, r.dash), r.sign) << r.step << r.dash;
    EXPECT_NEAR(Slash::edge_radius(0.0, r.step, r.dash), r.r0, 1e-9) << r.step << r.dash;
    EXPECT_NEAR(Slash::edge_radius(0.5, r.step, r.dash), r.r_half, 1e-9) << r.step << r.dash;
    EXPECT_NEAR(Slash::edge_radius(1.0, r.step, r.dash), r.r1, 1e-9) << r.step << r.dash;
    EXPECT_DOUBLE_EQ(Slash::impact_roll(r.step, r.dash), r.roll) << r.step << r.dash;
  }
  // u outside 0..1 is clamped.
  EXPECT_DOUBLE_EQ(Slash::edge_radius(1.7, 1), Slash::edge_radius(1.0, 1));
  EXPECT_DOUBLE_EQ(Slash::edge_radius(-3.0, 2), Slash::edge_radius(0.0, 2));
  EXPECT_EQ(Slash::style_for("steel_blade"), 1);
  EXPECT_EQ(Slash::style_for("bronze_blade"), 2);
  EXPECT_EQ(Slash::style_for("sword"), 0);
  EXPECT_DOUBLE_EQ(Slash::edge_radius(0.5, 3, false, "steel_blade"), 1.92 * 1.14);
  EXPECT_DOUBLE_EQ(Slash::edge_radius(0.5, 1, false, "sword"), 1.36 * 0.94);
  const MapPoint leaned = Slash::effective_face({0.0, -5.0}, 1.0);
  EXPECT_NEAR(std::atan2(leaned.x, -leaned.y), 0.16, 1e-9);
  EXPECT_NEAR(std::hypot(leaned.x, leaned.y), 1.0, 1e-12);
}

TEST(SlashShape, BodiesTouchTheOutline) {
  const MapPoint up{0.0, -1.0};
  // Just outside step 1's middle reach: only a body wide enough reaches over the edge.
  EXPECT_FALSE(Slash::touches_body({0.0, -1.5}, 0.1, up, 1, false, "", 0.0));
  EXPECT_TRUE(Slash::touches_body({0.0, -1.5}, 0.2, up, 1, false, "", 0.0));
  // Beside the shape's side edge, outside its angle.
  EXPECT_TRUE(Slash::touches_body(at_angle(1.04 + 0.2, 1.0), 0.22, up, 1, false, "", 0.0));
  EXPECT_FALSE(Slash::touches_body(at_angle(1.04 + 0.2, 1.0), 0.15, up, 1, false, "", 0.0));
  // Never past 2.25 plus the radius, however large the body.
  EXPECT_FALSE(Slash::touches_body({0.0, -2.9}, 0.6, up, 3, false, "steel_blade", 0.0));
  EXPECT_TRUE(Slash::touches_body({0.0, -2.7}, 0.6, up, 3, false, "steel_blade", 0.0));
  // Behind the swinger, a body that overlaps the swinger's point is touched.
  EXPECT_TRUE(Slash::touches_body({0.0, 0.2}, 0.25, up, 1, false, "", 0.0));
  EXPECT_FALSE(Slash::touches_body({0.0, 0.5}, 0.25, up, 1, false, "", 0.0));
}

TEST(SlashMeshes, ArcAndCleaveColumnsAndUv) {
  struct Case {
    const char* what;
    engine::MeshData mesh;
    int step;
    bool dash;
  };
  const MapPoint d{0.0, -1.0};
  const Case cases[] = {{"step 1", Slash::arc_mesh(d, 1, false, ""), 1, false},
                        {"step 2", Slash::arc_mesh(d, 2, false, ""), 2, false},
                        {"ground arc", Slash::arc_mesh(d, 3, false, "", true), 3, false},
                        {"dash", Slash::arc_mesh(d, 1, true, "steel_blade"), 1, true},
                        {"cleave", Slash::cleave_mesh(d, "", 0.0), 3, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.mesh.positions.size(), 98u) << c.what;
    ASSERT_EQ(c.mesh.uvs.size(), 98u) << c.what;
    EXPECT_EQ(engine::validate_mesh(c.mesh), "") << c.what;
    EXPECT_EQ(engine::triangle_count(c.mesh), 96u) << c.what;
    for (int i = 0; i < 49; ++i) {
      // Inner first (v 0), then outer (v 1), u running along the sweep.
      EXPECT_FLOAT_EQ(c.mesh.uvs[2 * i].x, float(i) / 48.0f) << c.what << i;
      EXPECT_FLOAT_EQ(c.mesh.uvs[2 * i].y, 0.0f) << c.what << i;
      EXPECT_FLOAT_EQ(c.mesh.uvs[2 * i + 1].x, float(i) / 48.0f) << c.what << i;
      EXPECT_FLOAT_EQ(c.mesh.uvs[2 * i + 1].y, 1.0f) << c.what << i;
    }
  }
  // An arc's outer edge lies on the reach edge; it starts on the +half-angle side for step 1.
  const engine::MeshData& a = cases[0].mesh;
  for (int i : {0, 24, 48}) {
    const engine::Vec3 outer = a.positions[2 * i + 1];
    EXPECT_NEAR(std::hypot(outer.x, outer.z), Slash::edge_radius(i / 48.0, 1), 1e-5) << i;
  }
  const engine::Vec3 first = a.positions[1];
  const double angle = std::atan2(-first.x * d.y + first.z * d.x, first.x * d.x + first.z * d.y);
  EXPECT_NEAR(std::abs(angle), 1.04, 1e-5);
  // Step 1 rises along its sweep: base 0.22 at the start, 0.8 at the end (before lift).
  EXPECT_NEAR(a.positions[1].y, 0.22, 1e-5);  // swell 0 at the ends
  EXPECT_NEAR(a.positions[97].y, 0.8, 1e-5);
  // The cleave ends low and far ahead at the finisher's full reach, near the ground.
  const engine::MeshData& cleave = cases[4].mesh;
  const engine::Vec3 tip = cleave.positions[97];
  EXPECT_NEAR(-tip.z, 1.92, 1e-4);
  EXPECT_NEAR(tip.y, 0.42, 1e-4);
  for (const engine::Vec3& p : cleave.positions) EXPECT_GE(p.y, 0.08f - 1e-6f);
  // It starts high over the swinger.
  EXPECT_GT(cleave.positions[1].y, 1.4f);
}

TEST(SlashEffects, SwingPutsItsMeshesAndFadesThem) {
  struct Case {
    int step;
    bool dash;
    int meshes;
    double shortest, longest;  // lives
  };
  for (const Case& c : {Case{1, false, 1, 0.22, 0.22}, Case{2, false, 1, 0.24, 0.24},
                        Case{3, false, 2, 0.26, 0.32}, Case{2, true, 1, 0.25, 0.25}}) {
    engine::World world;
    EXPECT_EQ(Slash::swing(world, 0, {1.0f, 0.3f, 2.0f}, {1.0, 0.0}, c.step, 1, c.dash), c.meshes);
    EXPECT_EQ(Slash::live(world), std::size_t(c.meshes));
    world.each([&](engine::NodeId id, const engine::Node3D& n) {
      EXPECT_EQ(n.shadow, engine::ShadowCasting::OFF);
      ASSERT_TRUE(n.material_override);
      EXPECT_FLOAT_EQ(n.material_override->params.at("style").v[0], 1.0f);
      EXPECT_FLOAT_EQ(n.material_override->params.at("flash").v[0], 0.0f);
      const engine::Mat4 m = world.global_transform(id);
      EXPECT_NEAR(engine::length(column(m, 1)), Slash::VERTICAL_SCALE, 1e-5);
      EXPECT_NEAR(engine::translation_of(m).z, 2.0f, 1e-5);
    });
    world.update(float(c.shortest) - 0.02f);
    EXPECT_EQ(Slash::live(world), std::size_t(c.meshes)) << c.step;
    world.update(float(c.longest - c.shortest) + 0.03f);
    EXPECT_EQ(Slash::live(world), 0u) << c.step;
  }
}

TEST(HitStar, FacesTheCameraAtImpactAndFades) {
  struct Case {
    engine::Vec3 eye;
  };
  for (const Case& c : {Case{{0, 0, 5}}, Case{{4, 3, -6}}, Case{{-7, 2, 1}}}) {
    engine::World world;
    engine::Camera camera;
    camera.position = c.eye;
    camera.target = {1.0f, 0.5f, 2.0f};
    const engine::NodeId star =
        Slash::impact(world, 0, {1.0f, 0.5f, 2.0f}, 0, false, Slash::DEFAULT_ROLL, &camera);
    ASSERT_EQ(Slash::live(world), 1u);
    const engine::Mat4 m = world.global_transform(star);
    const engine::Vec3 at = engine::translation_of(m);
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    // The star's face (+z) points at the eye.
    const engine::Vec3 face = engine::normalize(column(m, 2));
    const engine::Vec3 to_eye = engine::normalize(c.eye - at);
    EXPECT_NEAR(engine::dot(face, to_eye), 1.0f, 1e-4f);
    // Rolled 0.55 in its plane: its x axis is off the camera's right by that angle.
    const engine::Vec3 x = engine::normalize(column(m, 0));
    EXPECT_NEAR(engine::dot(x, engine::camera_right(camera)), std::cos(0.55f), 1e-4f);
    EXPECT_FLOAT_EQ(world.node(star)->material_override->params.at("flash").v[0], 1.0f);
    world.update(0.12f);
    EXPECT_EQ(Slash::live(world), 1u);
    world.update(0.02f);
    EXPECT_EQ(Slash::live(world), 0u);
    EXPECT_FALSE(world.alive(star));
  }
}

TEST(HitStar, HeavyStarsAreLargerRollLessAndLiveLonger) {
  engine::World world;
  engine::Camera camera;
  camera.position = {0, 0, 5};
  const engine::NodeId light = Slash::impact(world, 0, {}, 0, false, 0.55, &camera);
  const engine::NodeId heavy = Slash::impact(world, 0, {}, 0, true, 0.55, &camera);
  auto reach = [&](engine::NodeId id) {
    float r = 0.0f;
    for (const engine::Vec3& p : world.node(id)->mesh->data().positions)
      r = std::max(r, std::abs(p.x));
    return 2.0f * r;
  };
  EXPECT_NEAR(reach(light), 1.05f, 1e-5f);
  EXPECT_NEAR(reach(heavy), 1.55f, 1e-5f);
  const engine::Vec3 x = engine::normalize(column(world.global_transform(heavy), 0));
  EXPECT_NEAR(engine::dot(x, engine::camera_right(camera)), std::cos(0.85f * 0.55f), 1e-4f);
  world.update(0.14f);
  EXPECT_FALSE(world.alive(light));
  EXPECT_TRUE(world.alive(heavy));
  world.update(0.03f);
  EXPECT_FALSE(world.alive(heavy));
}

}  // namespace
}  // namespace vellmar
