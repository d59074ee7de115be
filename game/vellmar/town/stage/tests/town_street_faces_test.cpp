// The town's merged street blocks over the real town: each draws only the faces its fixed camera
// can see (a piece's own hidden faces dropped) and casts its shadow from the whole mesh; the
// cut-away opens the whole building, also across a quality switch; the build merges only the
// quality in use and the other comes with the switch, the same as a build at it; the low
// quality's lighter blocks stay inside the full ones, and switching back gives the same meshes;
// the views the town allows keep within the frame's triangle budget at both qualities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/frame_plan.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_planting.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using Corner = std::tuple<float, float, float>;
using Triangle = std::array<Corner, 3>;

struct TownStreetFaces : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownStreetFaces() { village.player["training"] = "skip"; }

  static void look_at(TownStage& town, MapPoint at, double zoom) {
    town.zoom = zoom;
    town.position_2d = at;
    town.camera_pose(true);
    town.stream(true);
    town.tick(0.0);
  }
  static std::uint64_t colour_triangles(const TownStage& town) {
    engine::PlanOptions options;
    options.shadows = false;
    engine::FramePlan plan;
    engine::build_frame_plan(town.world, town.lens(), float(town.aspect()), plan, options);
    return plan.color.stats.triangles;
  }
  static std::multiset<Triangle> triangles_of(const engine::Mesh& mesh) {
    std::multiset<Triangle> out;
    const engine::MeshData& d = mesh.data();
    for (std::size_t k = 0; k + 2 < d.indices.size(); k += 3) {
      Triangle t;
      for (int j = 0; j < 3; ++j) {
        const engine::Vec3 p = d.positions[d.indices[k + std::size_t(j)]];
        t[std::size_t(j)] = {p.x, p.y, p.z};
      }
      out.insert(t);
    }
    return out;
  }
  // Whether a ray from the point toward the camera meets one of the triangles (Moller-Trumbore).
  static bool blocked(const engine::Vec3& from, const std::multiset<Triangle>& all) {
    const glm::dvec3 e = glm::normalize(TownCamera::OFFSET);
    const glm::vec3 dir(float(e.x), float(e.y), float(e.z)), o(from.x, from.y, from.z);
    const auto v = [](const Corner& c) { return glm::vec3(std::get<0>(c), std::get<1>(c), std::get<2>(c)); };
    for (const Triangle& t : all) {
      const glm::vec3 a = v(t[0]), e1 = v(t[1]) - a, e2 = v(t[2]) - a, p = glm::cross(dir, e2);
      const float det = glm::dot(e1, p);
      if (std::abs(det) < 1e-9f) continue;
      const glm::vec3 q = o - a;
      const float u = glm::dot(q, p) / det;
      if (u < 0.0f || u > 1.0f) continue;
      const glm::vec3 r = glm::cross(q, e1);
      const float w = glm::dot(dir, r) / det;
      if (w < 0.0f || u + w > 1.0f) continue;
      if (glm::dot(e2, r) / det > 1e-3f) return true;
    }
    return false;
  }
  static bool within(const engine::Aabb& in, const engine::Aabb& out) {
    const float e = 1e-5f;
    return in.min.x >= out.min.x - e && in.min.y >= out.min.y - e && in.min.z >= out.min.z - e &&
           in.max.x <= out.max.x + e && in.max.y <= out.max.y + e && in.max.z <= out.max.z + e;
  }
};

// A piece's own hidden faces: a kit box keeps its top and the two sides toward the camera at any
// turn; a sheet seen from behind stays unless the box hides it; one reaching past the box stays.
TEST(TownSeenFaces, APieceDropsOnlyTheFacesItHidesItself) {
  VillageMesh kit;
  kit.start();
  kit.box(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, VillageMesh::STONE);
  const Mesh box = kit.commit();
  const std::vector<MeshVertex>& faces = box.surfaces.front().vertices;
  ASSERT_EQ(faces.size(), 30u);
  for (const float turn : {0.0f, 0.3f, 1.2f, 2.5f, -2.0f}) {
    std::vector<MeshVertex> turned = faces;
    const glm::mat3 r = glm::mat3(glm::rotate(glm::mat4(1.0f), turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    for (MeshVertex& v : turned) v.position = r * v.position, v.normal = r * v.normal;
    const std::vector<MeshVertex> seen = seen_faces(turned.data(), turned.size());
    EXPECT_EQ(seen.size(), 18u) << "the top and two sides at turn " << turn;
    const glm::vec3 eye = glm::vec3(TownCamera::OFFSET);
    for (const MeshVertex& v : seen) EXPECT_GT(glm::dot(v.normal, eye), 0.0f) << turn;
  }
  // A sheet facing away from the camera (its normal -z), inside the box or reaching past it.
  const auto sheet = [](float x0, float x1, float y0, float y1, float z) {
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const glm::vec4 c(1.0f);
    return std::vector<MeshVertex>{{{x0, y0, z}, n, c}, {{x1, y1, z}, n, c}, {{x1, y0, z}, n, c},
                                   {{x0, y0, z}, n, c}, {{x0, y1, z}, n, c}, {{x1, y1, z}, n, c}};
  };
  struct Case {
    std::vector<MeshVertex> sheet;
    bool with_box;
    std::size_t kept;
  };
  const std::array<Case, 4> cases = {{
      {sheet(-0.2f, 0.2f, 0.3f, 0.7f, -0.3f), false, 6},  // alone: seen from behind, kept
      {sheet(-0.2f, 0.2f, 0.3f, 0.7f, -0.3f), true, 18},  // inside the box: hidden
      {sheet(-0.2f, 0.2f, 0.3f, 1.6f, -0.3f), true, 24},  // rising over the box's top: kept
      {sheet(-1.4f, 0.2f, 0.3f, 0.7f, -0.3f), true, 24},  // past its west side: kept
  }};
  for (const Case& c : cases) {
    std::vector<MeshVertex> piece = c.sheet;
    if (c.with_box) piece.insert(piece.end(), faces.begin(), faces.end());
    EXPECT_EQ(seen_faces(piece.data(), piece.size()).size(), c.kept);
  }
}

TEST_F(TownStreetFaces, EachBlockDrawsTheFacesTheCameraSeesAndShadowsWhole) {
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_FALSE(town.street_blocks.empty());
  // The build merges only the quality in use; the low one comes with the first switch to it.
  for (const TownStage::StreetBlock& b : town.street_blocks) {
    ASSERT_TRUE(b.whole && b.front);
    EXPECT_FALSE(b.light_whole || b.light_front);
  }
  town.set_low_detail(true);
  town.finish_quality_switch();
  town.set_low_detail(false);
  town.finish_quality_switch();
  std::size_t occluding = 0, dropped = 0, kept = 0, lighter = 0;
  for (const TownStage::StreetBlock& b : town.street_blocks) {
    ASSERT_TRUE(b.whole && b.front && b.light_whole && b.light_front);
    const engine::Node3D* n = town.world.node(b.node);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mesh, b.front);
    EXPECT_EQ(n->shadow, engine::ShadowCasting::OFF);
    EXPECT_EQ(b.front->data().winding, engine::Winding::CLOCKWISE);
    // The front is the whole mesh less some of the triangles turned away from the camera.
    for (const auto& [whole, front] : {std::pair{b.whole, b.front}, std::pair{b.light_whole, b.light_front}}) {
      std::multiset<Triangle> rest = triangles_of(*whole);
      for (const Triangle& t : triangles_of(*front)) {
        const auto at = rest.find(t);
        ASSERT_NE(at, rest.end()) << n->name << " draws a triangle the block does not have";
        rest.erase(at);
      }
      // What is left out is behind something: the ray from its middle to the camera is blocked
      // (a spread of them, the test being slow).
      const std::multiset<Triangle> all = triangles_of(*whole);
      std::size_t i = 0;
      for (const Triangle& t : rest) {
        if (i++ % std::max<std::size_t>(1, rest.size() / 40) != 0) continue;
        const auto v = [](const Corner& c) { return engine::Vec3{std::get<0>(c), std::get<1>(c), std::get<2>(c)}; };
        const engine::Vec3 mid = (v(t[0]) + v(t[1]) + v(t[2])) * (1.0f / 3.0f);
        ASSERT_TRUE(blocked(mid, all)) << n->name << " leaves out a face in sight at " << mid.x << ", " << mid.z;
      }
      dropped += rest.size();
      kept += front->triangles();
    }
    // The lighter block lies within the full one and never has more triangles.
    EXPECT_TRUE(within(b.light_whole->bounds(), b.whole->bounds())) << n->name;
    EXPECT_LE(b.light_whole->triangles(), b.whole->triangles());
    lighter += b.light_whole->triangles() < b.whole->triangles();
    if (!b.shadow) {
      EXPECT_EQ(n->name.rfind("StreetDetail_", 0), 0u);
      continue;
    }
    // An occluding block: its shadow is cast whole, and the cut-away knows the whole building.
    ++occluding;
    EXPECT_EQ(n->name.rfind("StreetOcclude_", 0), 0u);
    const engine::Node3D* s = town.world.node(b.shadow);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent, n->parent);
    EXPECT_EQ(s->mesh, b.whole);
    EXPECT_EQ(s->shadow, engine::ShadowCasting::SHADOWS_ONLY);
    const auto blocker = town.occlusion.blockers().find(b.node);
    ASSERT_NE(blocker, town.occlusion.blockers().end());
    EXPECT_EQ(blocker->second.whole, b.whole);
  }
  EXPECT_GT(occluding, 0u);
  EXPECT_GT(lighter, 0u) << "the gardens' crops are lighter at low";
  EXPECT_GT(dropped * 3, kept) << "a good share of the faces is never seen";
  EXPECT_EQ(town.occlusion.blockers().size(), occluding);
}

TEST_F(TownStreetFaces, ACutBlockOpensWholeAndGivesBackItsFront) {
  TownStage town(pool);
  town.start(village, false, false);
  const auto occluding = std::find_if(town.street_blocks.begin(), town.street_blocks.end(),
                                      [](const TownStage::StreetBlock& b) { return b.shadow != 0; });
  ASSERT_NE(occluding, town.street_blocks.end());
  const TownStage::StreetBlock b = *occluding;
  // A person stands hidden behind the block's highest roof, on the camera's ray through it.
  const engine::MeshData& d = b.whole->data();
  engine::Vec3 roof = d.positions.front();
  for (const engine::Vec3& p : d.positions)
    if (p.y > roof.y) roof = p;
  const glm::dvec3 eye = glm::normalize(TownCamera::OFFSET);
  const engine::Vec3 behind = roof - engine::Vec3{float(eye.x), float(eye.y), float(eye.z)} * 1.2f;
  look_at(town, {behind.x, behind.z}, 10.4);
  engine::Node3D person;
  person.name = "Hidden";
  person.transform = engine::compose(behind, engine::Mat4{}, {1.0f, 1.0f, 1.0f});
  const engine::NodeId hidden = town.world.add(std::move(person));
  town.occlusion.update(town.lens(), 1280.0f, 720.0f, {hidden}, 1.0);
  const auto blocker = town.occlusion.blockers().find(b.node);
  ASSERT_NE(blocker, town.occlusion.blockers().end());
  ASSERT_TRUE(blocker->second.cut) << "the roof hides the person";
  const engine::Node3D* n = town.world.node(b.node);
  EXPECT_EQ(n->mesh, b.whole) << "cut open, the inner faces show";
  EXPECT_EQ(town.world.node(b.shadow)->shadow, engine::ShadowCasting::SHADOWS_ONLY);
  town.occlusion.update(town.lens(), 1280.0f, 720.0f, {}, 1.0);
  EXPECT_FALSE(blocker->second.cut);
  EXPECT_EQ(n->mesh, b.front);
  EXPECT_EQ(n->material_override, nullptr);

  // The quality switches while the block is cut open: it opens again on the lighter whole mesh,
  // and closed shows the lighter front, never a mesh of the other quality.
  const std::size_t index = std::size_t(occluding - town.street_blocks.begin());
  town.occlusion.update(town.lens(), 1280.0f, 720.0f, {hidden}, 1.0);
  ASSERT_TRUE(town.occlusion.blockers().at(b.node).cut);
  town.set_low_detail(true);
  town.finish_quality_switch();
  const TownStage::StreetBlock& low = town.street_blocks[index];
  ASSERT_TRUE(low.light_whole && low.light_front);
  EXPECT_EQ(n->mesh, low.light_front) << "given back its look, then the low one put on";
  EXPECT_EQ(n->material_override, nullptr);
  town.occlusion.update(town.lens(), 1280.0f, 720.0f, {hidden}, 1.0);
  ASSERT_TRUE(town.occlusion.blockers().at(b.node).cut);
  EXPECT_EQ(n->mesh, low.light_whole);
  town.occlusion.update(town.lens(), 1280.0f, 720.0f, {}, 1.0);
  EXPECT_EQ(n->mesh, low.light_front);
  EXPECT_EQ(town.world.node(low.shadow)->mesh, low.light_whole);
}

// A town started at the low quality merges its full blocks at the first switch to the high one:
// the same meshes a town built at the high quality has.
TEST_F(TownStreetFaces, AFullBlockMadeAtTheSwitchIsTheOneTheBuildMakes) {
  TownStage high(pool), low(pool);
  high.start(village, false, false);
  low.set_low_detail(true);
  low.start(village, false, false);
  ASSERT_EQ(low.street_blocks.size(), high.street_blocks.size());
  for (const TownStage::StreetBlock& b : low.street_blocks) {
    ASSERT_TRUE(b.light_whole && b.light_front);
    EXPECT_FALSE(b.whole || b.front);
  }
  low.set_low_detail(false);
  low.finish_quality_switch();
  for (std::size_t i = 0; i < low.street_blocks.size(); ++i) {
    const TownStage::StreetBlock &made = low.street_blocks[i], &built = high.street_blocks[i];
    ASSERT_TRUE(made.whole && made.front);
    EXPECT_EQ(low.world.node(made.node)->name, high.world.node(built.node)->name);
    EXPECT_EQ(triangles_of(*made.whole), triangles_of(*built.whole));
    EXPECT_EQ(triangles_of(*made.front), triangles_of(*built.front));
    EXPECT_EQ(low.world.node(made.node)->mesh, made.front);
  }
}

TEST_F(TownStreetFaces, TheLowQualityShowsTheLighterBlocksAndSwitchingBackTheSameOnes) {
  TownStage town(pool);
  town.start(village, false, false);
  town.set_low_detail(true);
  town.finish_quality_switch();
  for (const TownStage::StreetBlock& b : town.street_blocks) {
    EXPECT_EQ(town.world.node(b.node)->mesh, b.light_front);
    if (!b.shadow) continue;
    EXPECT_EQ(town.world.node(b.shadow)->mesh, b.light_whole);
    EXPECT_EQ(town.occlusion.blockers().at(b.node).whole, b.light_whole);
  }
  town.set_low_detail(false);
  town.finish_quality_switch();
  for (const TownStage::StreetBlock& b : town.street_blocks) {
    EXPECT_EQ(town.world.node(b.node)->mesh, b.front);
    if (!b.shadow) continue;
    EXPECT_EQ(town.world.node(b.shadow)->mesh, b.whole);
    EXPECT_EQ(town.occlusion.blockers().at(b.node).whole, b.whole);
  }
  EXPECT_EQ(town.occlusion.blockers().size(),
            std::size_t(std::count_if(town.street_blocks.begin(), town.street_blocks.end(),
                                      [](const TownStage::StreetBlock& b) { return b.shadow != 0; })));
}

// A walk along the gate's street and round the market, people and pets about: the blocks are
// merged and registered once; frames only open and close them on the meshes they were given.
TEST_F(TownStreetFaces, WalkingTheStreetsNeitherMergesNorRegistersAgain) {
  TownStage town(pool);
  town.start(village, false, false);
  look_at(town, {86.0, 44.0}, 10.4);
  const int builds = town.occlusion.index_builds(), passes = town.occlusion.passes();
  EXPECT_GT(builds, 0) << "the cut-away has indexed the blocks";
  const std::vector<TownStage::StreetBlock> before = town.street_blocks;
  for (int frame = 1; frame <= 900; ++frame) {
    const double t = frame / 60.0;
    town.position_2d = {86.0 - t * 3.0, 44.0 - 8.0 * std::sin(t * 0.1)};
    town.tick(1.0 / 60.0);
  }
  EXPECT_GT(town.occlusion.passes(), passes + 100) << "the cut-away ran as the people moved";
  EXPECT_EQ(town.occlusion.index_builds(), builds);
  ASSERT_EQ(town.street_blocks.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const TownStage::StreetBlock& b = town.street_blocks[i];
    EXPECT_EQ(b.front, before[i].front);
    EXPECT_EQ(b.whole, before[i].whole);
    EXPECT_FALSE(b.light_whole) << "no low block without a switch";
    const auto& shown = town.world.node(b.node)->mesh;
    EXPECT_TRUE(shown == b.front || shown == b.whole);
  }
}

// The frame's triangle budget over the real town, at the square and the east gate, at the
// nearest zoom the town allows, the default and the widest.
TEST_F(TownStreetFaces, TheSquareAndTheGateKeepWithinTheTriangleBudget) {
  struct Quality {
    bool low;
    std::uint64_t budget;
  };
  for (const Quality q : {Quality{false, 250000}, Quality{true, 60000}}) {
    TownStage town(pool);
    town.set_low_detail(q.low);
    town.start(village, false, false);
    for (const MapPoint at : {MapPoint{63.5, 36.5}, MapPoint{80.0, 44.0}}) {
      for (const double zoom : {7.2, 10.4, 13.0, 17.0}) {
        look_at(town, at, zoom);
        EXPECT_LE(colour_triangles(town), q.budget)
            << (q.low ? "low" : "high") << " at " << at.x << ", " << at.y << ", zoom " << zoom;
      }
    }
  }
}

}  // namespace
}  // namespace vellmar
