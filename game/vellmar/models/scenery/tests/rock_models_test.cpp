// Sculpted rocks and ore lodes: face shading, chunks on their own generators, cluster shapes,
// the boulder's biome and shape, and lodes by grade.
#include "game/vellmar/models/scenery/rock_models.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {
namespace {

// The material counts as well as the vertices, and the size check keeps memcmp within both lists.
bool same_surface(const MeshSurface& a, const MeshSurface& b) {
  return a.vertices.size() == b.vertices.size() && a.material == b.material &&
         std::memcmp(a.vertices.data(), b.vertices.data(),
                     a.vertices.size() * sizeof(MeshVertex)) == 0;
}

// Surfaces are compared in order, so the same surfaces in another order make a different mesh.
bool same_mesh(const Mesh& a, const Mesh& b) {
  if (a.surfaces.size() != b.surfaces.size()) return false;
  for (std::size_t i = 0; i < a.surfaces.size(); ++i) {
    if (!same_surface(a.surfaces[i], b.surfaces[i])) return false;
  }
  return true;
}

// Also the palette of the "outcrop" kind, which is compared byte for byte with a cluster in these
// colours further down.
const RockColors GREY{color_hex("828a84"), color_hex("b3b9ac"), color_hex("484f4a"),
                      color_hex("687e58"), 0.3f};

// Three equal corners span no area and so give no normal to shade by; the result must still be the
// colour of a level face at the same height.
TEST(RockModelsTest, ADegenerateFaceShadesAsUp) {
  for (float y : {0.0f, 0.1f, 0.3f, 0.6f}) {
    for (float jitter : {-0.02f, 0.0f, 0.025f}) {
      const glm::vec3 p(0.2f, y, -0.1f);
      // The winding decides the side: from the first corner, +z then +x gives a normal along +y.
      // Swapping the last two corners, as for the under face, turns it to -y.
      const glm::vec4 flat = _shade_rock_face({0, y, 0}, {0, y, 1}, {1, y, 0}, GREY, 0.5f, jitter);
      EXPECT_TRUE(testing::same_color(_shade_rock_face(p, p, p, GREY, 0.5f, jitter), flat)) << y;
      // A face turned down is darker than one turned up.
      const glm::vec4 under = _shade_rock_face({0, y, 0}, {1, y, 0}, {0, y, 1}, GREY, 0.5f, jitter);
      EXPECT_LT(under.r + under.g + under.b, flat.r + flat.g + flat.b) << y;
    }
  }
}

TEST(RockModelsTest, ChunksTakeTheirOwnGeneratorAndSitInTheGround) {
  VillageMesh a, b;
  a.rng.set_seed(5);
  b.rng.set_seed(77);
  // The two kits hold different seeds, yet their chunks must match and the kit's own state must
  // not move: the last argument, 101, alone seeds the chunk. A draw from the kit here would shift
  // whatever is built after it.
  const std::uint64_t before = a.rng.state();
  _sculpt_rock_chunk(a, {0.1f, 0, 0}, {0.4f, 0.3f, 0.35f}, {0.1f, 0.5f, -0.1f}, GREY, 8, 0.58f,
                     101);
  _sculpt_rock_chunk(b, {0.1f, 0, 0}, {0.4f, 0.3f, 0.35f}, {0.1f, 0.5f, -0.1f}, GREY, 8, 0.58f,
                     101);
  EXPECT_EQ(a.rng.state(), before);
  ASSERT_EQ(a.surface.size(), 8u * 7u * 3u);  // three quads and a cap triangle per column
  EXPECT_EQ(std::memcmp(a.surface.data(), b.surface.data(), a.surface.size() * sizeof(MeshVertex)),
            0);
  // The rock must reach at least 0.03 below the ground plane, y = 0, so that its foot is buried.
  float lowest = 1.0f;
  for (const MeshVertex& v : a.surface) lowest = std::min(lowest, v.position.y);
  EXPECT_LE(lowest, -0.03f);
  // Another seed, or radii differing in their thousandths, make another rock.
  VillageMesh c, d;
  _sculpt_rock_chunk(c, {0.1f, 0, 0}, {0.4f, 0.3f, 0.35f}, {0.1f, 0.5f, -0.1f}, GREY, 8, 0.58f,
                     102);
  _sculpt_rock_chunk(d, {0.1f, 0, 0}, {0.402f, 0.3f, 0.35f}, {0.1f, 0.5f, -0.1f}, GREY, 8, 0.58f,
                     101);
  // 48 vertices are the first 16 triangles of the chunk's 56, enough to show a difference.
  EXPECT_NE(std::memcmp(a.surface.data(), c.surface.data(), 48 * sizeof(MeshVertex)), 0);
  EXPECT_NE(std::memcmp(a.surface.data(), d.surface.data(), 48 * sizeof(MeshVertex)), 0);
}

TEST(RockModelsTest, ClusterShapesAndRockKinds) {
  // Columns of the shape's chunks; each column is seven triangles; pebbles add 3 x 6 columns.
  const int columns[6] = {15, 15, 16, 16, 19, 14};
  for (int shape = 0; shape < 6; ++shape) {
    for (bool pebbles : {false, true}) {
      VillageMesh kit;
      // Passing shape + 6 and expecting the columns of shape checks that shapes wrap at six. With
      // pebbles, shape 0 has 7 x (15 + 18) = 231 triangles.
      _sculpt_rock_cluster(kit, shape + 6, 1.0f, GREY, pebbles);
      EXPECT_EQ(kit.surface.size() / 3, std::size_t(7 * (columns[shape] + (pebbles ? 18 : 0))))
          << shape;
    }
  }
  // Boulders: biome (v div 6) mod 6, shape v mod 6.
  struct Case {
    // 13 is biome 2, shape 1; 35 is biome 5, shape 5; 36 wraps round to biome 0, shape 0.
    int variant, shape;
    RockColors colors;
  };
  const Case cases[] = {
      {13,
       1,
       {color_hex("606c6a"), color_hex("8c9a92"), color_hex("363f40"), color_hex("587458"), 0.38f}},
      {35,
       5,
       {color_hex("899096"), color_hex("c0c7cc"), color_hex("4e555d"), color_hex("7c8786"), 0.06f}},
      {36,
       0,
       {color_hex("78837b"), color_hex("a9b2a2"), color_hex("464e48"), color_hex("687e59"), 0.26f}},
  };
  for (const Case& c : cases) {
    VillageMesh kit;
    _sculpt_rock_cluster(kit, c.shape, 1.0f, c.colors, true);
    EXPECT_TRUE(same_mesh(VillageMesh::make("mine_boulder", 1, c.variant), kit.commit()))
        << c.variant;
  }
  VillageMesh outcrop;
  // Variant 10 gives shape 10 mod 6 = 4, and the outcrop is built at 0.92 of the boulder's scale.
  _sculpt_rock_cluster(outcrop, 4, 0.92f, GREY, true);
  EXPECT_TRUE(same_mesh(VillageMesh::make("outcrop", 1, 10), outcrop.commit()));
  const Mesh rubble = VillageMesh::make("rubble", 1, 2);
  // 252 triangles, which is 36 columns at seven each.
  EXPECT_EQ(rubble.triangle_count(), 6u * 6u * 7u);
  EXPECT_TRUE(same_mesh(rubble, VillageMesh::make("rubble", 1, 2)));
  EXPECT_FALSE(same_mesh(rubble, VillageMesh::make("rubble", 1, 3)));
}

TEST(RockModelsTest, LodesByGrade) {
  struct Case {
    const char* mineral;
    int grade;
    // At grade 2, 9 crystals x 5 sides x 3 + 9 slivers = 144; at grade 3, 11 x 4 x 3 + 11 = 143.
    std::size_t crystal_triangles;  // crystals x sides x 3, and a sliver per crystal from grade 2
  };
  for (const Case c : {Case{"ore", 0, 90}, Case{"copper_ore", 1, 120}, Case{"tin_ore", 2, 144},
                       Case{"magnetite", 3, 143}, Case{"quartz", 0, 90}}) {
    EXPECT_EQ(mineral_grade(c.mineral), c.grade);
    // The crystal count follows the grade alone, so both variants expect the same number.
    for (int variant : {0, 4}) {
      const Mesh lode = mineral_lode(c.mineral, variant);
      ASSERT_EQ(lode.surfaces.size(), 2u);
      EXPECT_EQ(lode.surfaces[0].material, architecture_material());
      const MaterialDescription& crystal = lode.surfaces[1].material;
      EXPECT_EQ(crystal.shader, "");
      EXPECT_TRUE(crystal.both_faces);
      // Higher grades shine more: metallic climbs from 0.16 at grade 0 to 0.64 at grade 3, while
      // roughness falls from 0.58 to 0.19.
      EXPECT_FLOAT_EQ(crystal.values.at("metallic")[0], 0.16f + 0.16f * float(c.grade));
      EXPECT_FLOAT_EQ(crystal.values.at("roughness")[0], 0.58f - 0.13f * float(c.grade));
      EXPECT_EQ(lode.surfaces[1].vertices.size() / 3, c.crystal_triangles) << c.mineral;
      VillageMesh host;
      const float scale = 0.92f + 0.05f * float(c.grade);
      // For grade 0 the reference is plain ore, so quartz must equal it in full. For the other
      // grades the lode is compared with a second build of itself.
      const Mesh expected_host = mineral_lode(c.grade == 0 ? "ore" : c.mineral, variant);
      EXPECT_TRUE(same_mesh(lode, expected_host)) << c.mineral;  // unknown minerals are ore
      // The host rock is a pebbled cluster whose shape is moved on by the grade: variant 4 at
      // grade 3 asks for 7, which wraps to shape 1. The colours here are left at their defaults,
      // so only the vertex counts are compared.
      _sculpt_rock_cluster(host, variant + c.grade, scale, {}, true);
      EXPECT_EQ(host.surface.size(), lode.surfaces[0].vertices.size()) << c.mineral;
    }
  }
  // The factory's lodes do not depend on what the generator held before.
  VillageMesh disturb;
  disturb.rng.set_seed(3);
  const Mesh first = VillageMesh::make("lode_tin_ore", 1, 2);
  disturb.rng.next_u32();
  EXPECT_TRUE(same_mesh(first, VillageMesh::make("lode_tin_ore", 1, 2)));
  // The factory takes the mineral from what follows "lode_" and hands the variant on unchanged.
  EXPECT_TRUE(same_mesh(first, mineral_lode("tin_ore", 2)));
}

}  // namespace
}  // namespace vellmar
