// The vegetation builders: stumps on their plants' feet, the tree shapes and materials by
// variant, the grass cards and their draws, bush trimmings, and which builders draw at all.
#include "game/vellmar/models/foliage/foliage_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {
namespace {

using testing::count_color;

// Vertices lying on the horizontal circle of `radius` about `center` (at its height).
int on_ring(const std::vector<MeshVertex>& v, glm::vec3 center, float radius) {
  int n = 0;
  for (const MeshVertex& m : v) {
    const glm::vec2 d(m.position.x - center.x, m.position.z - center.z);
    // Height and radius are both compared within 1e-5, so only vertices placed on that very circle
    // count, not ones merely near it.
    if (std::abs(m.position.y - center.y) < 1e-5f && std::abs(glm::length(d) - radius) < 1e-5f) {
      ++n;
    }
  }
  return n;
}

// Compares the first `count` vertices byte for byte, so even 0 and -0 differ. A mesh shorter than
// `count` gives false instead of being read past its end.
bool same_vertices(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b,
                   std::size_t count) {
  return a.size() >= count && b.size() >= count &&
         std::memcmp(a.data(), b.data(), count * sizeof(MeshVertex)) == 0;
}

// The stump replaces the full plant in place, so both meshes must have vertices on the same foot
// circle and the same cut circle, at 0.88 of the foot radius. At least seven vertices on each
// circle are required, for five culms in each of five variants.
TEST(FoliageMeshTest, StumpsStandOnTheirPlantsFeetAndCuts) {
  for (int v = 0; v < 5; ++v) {
    const auto bamboo = VillageMesh::make("bamboo", 1, v).surfaces[0].vertices;
    const auto stump = VillageMesh::make("bamboo_stump", 1, v).surfaces[0].vertices;
    const auto layout = foliage_mesh::bamboo_layout(v);
    for (int j = 0; j < 5; ++j) {
      const foliage_mesh::Culm& c = layout[j];
      const glm::vec3 cut = c.point(c.stump);
      for (const auto* mesh : {&bamboo, &stump}) {
        EXPECT_GE(on_ring(*mesh, c.foot, c.r0), 7) << v << " culm " << j;
        EXPECT_GE(on_ring(*mesh, cut, 0.88f * c.r0), 7) << v << " culm " << j;
      }
      // The other variant's culms stand elsewhere.
      EXPECT_EQ(on_ring(stump, foliage_mesh::bamboo_layout(v + 1)[j].foot, c.r0), 0) << v;
    }
    EXPECT_GT(bamboo.size(), 4 * stump.size());
    // The giant stump is the giant tree's root base with a cut face on it.
    VillageMesh base;
    // Built alone, the root base gives the expected opening vertices. Both giants must therefore
    // emit it first and unchanged; drawing anything ahead of it fails the prefix checks below.
    foliage_mesh::giant_root_base(base, v);
    const auto tree = VillageMesh::make("giant_tree", 1, v).surfaces[0].vertices;
    const auto giant_stump = VillageMesh::make("giant_stump", 1, v).surfaces[0].vertices;
    EXPECT_TRUE(same_vertices(tree, base.surface, base.surface.size())) << v;
    EXPECT_TRUE(same_vertices(giant_stump, base.surface, base.surface.size())) << v;
    EXPECT_GT(giant_stump.size(), base.surface.size());
    EXPECT_GT(count_color(giant_stump, color_hex("d4b278")), 0) << v;
  }
  // Heights of the layout: cut heights by culm, full heights turned by the variant.
  EXPECT_FLOAT_EQ(foliage_mesh::bamboo_layout(0)[2].stump, 0.185f);
  EXPECT_FLOAT_EQ(foliage_mesh::bamboo_layout(0)[2].height, 1.4f);
  // The height of 1.4 moves from culm 2 to culm 1 when the variant goes from 0 to 1, while the cut
  // height stays with culm 2.
  EXPECT_FLOAT_EQ(foliage_mesh::bamboo_layout(1)[1].height, 1.4f);
  EXPECT_FLOAT_EQ(foliage_mesh::bamboo_layout(1)[2].stump, 0.185f);
}

TEST(FoliageMeshTest, TreeShapeAndMaterialByVariant) {
  struct Case {
    int variant;
    bool fir;
    const char* shader;
    const char* leaves;  // a leaf colour used as it stands (sprigs), or null for firs
  };
  // The rows cover each remainder by 3 and the blossom variants. Variant 12 is the odd one: its
  // remainder is 0, yet it is a broadleaf, and it still uses the evergreen shader.
  const Case cases[] = {
      {0, true, "evergreen_foliage", nullptr},   {3, true, "evergreen_foliage", nullptr},
      {1, false, "seasonal_foliage", "568249"},  {2, false, "seasonal_foliage", "437b64"},
      {4, false, "seasonal_foliage", "568249"},  {10, false, "seasonal_foliage", "de9ba0"},
      {11, false, "seasonal_foliage", "ddb85f"}, {12, false, "evergreen_foliage", "437752"},
  };
  for (const Case& c : cases) {
    const Mesh mesh = VillageMesh::make("tree", 1, c.variant);
    ASSERT_EQ(mesh.surfaces.size(), 1u);
    const auto& v = mesh.surfaces[0].vertices;
    EXPECT_EQ(mesh.surfaces[0].material.shader, c.shader) << c.variant;
    // The two bark colours tell the shapes apart, so each tree must show one and lack the other.
    EXPECT_EQ(count_color(v, color_hex("7b543c")) > 0, c.fir) << c.variant;  // fir bark
    EXPECT_EQ(count_color(v, color_hex("785a43")) > 0, !c.fir) << c.variant;
    if (c.leaves) {
      EXPECT_GT(count_color(v, color_hex(c.leaves)), 0) << c.variant;
    }
    float top = 0.0f;
    for (const MeshVertex& m : v) top = std::max(top, m.position.y);
    // The expected tops follow from the crowns: 1.22 + 0.94 * 0.26 is about 1.46 for a fir, and
    // 1.12 + 0.92 * 0.24 is about 1.34 for a broadleaf.
    EXPECT_NEAR(top, c.fir ? 1.46f : 1.34f, 0.12f) << c.variant;
  }
}

TEST(FoliageMeshTest, GrassCardsFollowTheirDraws) {
  const Mesh mesh = VillageMesh::make("weed", 1, 3);
  ASSERT_EQ(mesh.surfaces.size(), 1u);
  const MeshSurface& s = mesh.surfaces[0];
  EXPECT_EQ(s.material.shader, "ground_flora");
  ASSERT_EQ(s.vertices.size(), 42u);  // seven cards of two triangles
  ASSERT_EQ(s.uv.size(), 42u);
  ASSERT_EQ(s.uv2.size(), 42u);
  // Replays the builder's draws from the same seed, the hash of the kind plus the variant. The
  // loop must draw in the builder's order, or every later value is off.
  engine::Rng rng(std::uint64_t(engine::stable_hash("weed")) + 3);
  for (int i = 0; i < 7; ++i) {
    const double angle = 2.4 * i + rng.range_real(-0.22, 0.22);
    const double distance = 0.24 * std::sqrt(i / 6.0);
    // This result and the next are dropped, but the calls must stay to keep the generator in step
    // with the builder.
    rng.range_real(-0.18, 0.18);  // facing
    rng.range_real(0.46, 0.59);   // width
    const double height = rng.range_real(0.6, 0.77) - 0.41 * distance;
    const float texture = float(rng.range_int(0, 1));
    const float phase = float(rng.range_real(0.0, 1.0));
    glm::vec3 sum(0.0f);
    float low = 1e9f, high = -1e9f;
    for (int k = 0; k < 6; ++k) {
      const int at = 6 * i + k;
      EXPECT_EQ(s.vertices[at].normal, glm::vec3(0, 1, 0));
      // Both sides reach these floats by the same steps, so exact equality holds; the positions
      // below are worked out in double and need a tolerance.
      EXPECT_EQ(s.uv2[at], glm::vec2(2.0f + texture, phase));
      sum += s.vertices[at].position;
      low = std::min(low, s.vertices[at].position.y);
      high = std::max(high, s.vertices[at].position.y);
    }
    // The two triangles share the diagonal corners, which count twice. They are opposite each
    // other, so the average still falls on the card's middle in x and z.
    const glm::vec3 centre = sum / 6.0f;
    EXPECT_NEAR(centre.x, std::cos(angle) * distance, 1e-4) << i;
    EXPECT_NEAR(centre.z, std::sin(angle) * distance, 1e-4) << i;
    EXPECT_NEAR(low, -0.095 * height, 1e-5) << i;
    EXPECT_NEAR(high, 0.905 * height, 1e-5) << i;
  }
  // The bounds start at the opposite ends, so they reach 0 and 1 only if the cards' coordinates
  // do.
  glm::vec2 uv_low(1.0f), uv_high(0.0f);
  for (glm::vec2 uv : s.uv) uv_low = glm::min(uv_low, uv), uv_high = glm::max(uv_high, uv);
  EXPECT_EQ(uv_low, glm::vec2(0.0f));
  EXPECT_EQ(uv_high, glm::vec2(1.0f));
}

TEST(FoliageMeshTest, BushTrimmingsByVariant) {
  const char* berry = "c44d3b";
  const char* bloom = "f2e69c";
  struct Case {
    int variant;
    const char* flower;  // the one trimming colour it shows, or null for leaves only
  };
  for (const Case c : {Case{0, berry}, Case{1, bloom}, Case{2, nullptr}, Case{3, berry},
                       Case{4, bloom}, Case{10, "e29fa4"}, Case{11, "e2be64"}}) {
    const Mesh mesh = VillageMesh::make("bush", 1, c.variant);
    const auto& v = mesh.surfaces[0].vertices;
    EXPECT_EQ(mesh.surfaces[0].material.shader, "seasonal_foliage");
    // Checks each trimming colour on each variant, so a colour that should be absent fails as well
    // as one that is missing.
    for (const char* colour : {berry, bloom, "e29fa4", "e2be64"}) {
      // Null is tested first because a string_view must not be made from a null pointer; comparing
      // as string_view compares the text, not the addresses.
      const bool expected = c.flower && std::string_view(colour) == c.flower;
      EXPECT_EQ(count_color(v, color_hex(colour)) > 0, expected) << c.variant << " " << colour;
    }
  }
}

// Runs each giant and bamboo builder with two different seeds. The vertices must match and the
// generator state must not move, so a single added draw fails here even if its value goes unused.
TEST(FoliageMeshTest, GiantsAndBambooDrawNothingPlantsDrawTheirOwn) {
  using Build = void (*)(VillageMesh&, int);
  const Build builders[] = {foliage_mesh::giant_tree, foliage_mesh::giant_stump,
                            foliage_mesh::bamboo, foliage_mesh::bamboo_stump};
  for (const Build build : builders) {
    for (int v : {0, 1, 2, 7}) {
      VillageMesh a, b;
      a.rng.set_seed(1);
      b.rng.set_seed(2);
      const std::uint64_t before = a.rng.state();
      build(a, v);
      build(b, v);
      EXPECT_EQ(a.rng.state(), before) << v;
      EXPECT_EQ(a.surface.size(), b.surface.size());
      EXPECT_TRUE(same_vertices(a.surface, b.surface, a.surface.size())) << v;
    }
  }
  // Grass, bushes and trees change with the generator.
  for (const char* kind : {"weed", "bush", "tree"}) {
    // Variants 1 and 4 have the same remainder by 3, so bushes and trees take the same branches
    // and colours; any difference has to come from the generator.
    const auto one = VillageMesh::make(kind, 1, 1).surfaces[0].vertices;
    const auto four = VillageMesh::make(kind, 1, 4).surfaces[0].vertices;
    EXPECT_FALSE(one.size() == four.size() && same_vertices(one, four, one.size())) << kind;
  }
}

}  // namespace
}  // namespace vellmar
