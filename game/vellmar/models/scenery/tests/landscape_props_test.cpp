// The landscape dispatch: raider camps by tier, props that differ in colour only, reeds by
// variant, lanterns at their strengths, and the well for every other kind.
#include "game/vellmar/models/scenery/landscape_props.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {
namespace {

using K = VillageMesh;
using testing::count_color;

// Returns its own copy of the first surface's vertices, so callers may keep it after the mesh from
// make is gone. at(0) throws when a kind yields no surface, so the test fails there instead of
// reading past the end.
std::vector<MeshVertex> vertices(const char* kind, int variant = 0) {
  return K::make(kind, 1, variant).surfaces.at(0).vertices;
}

// Sizes are compared first so that memcmp never reads past the shorter list. The bytes cover each
// field of the vertex, colours included, and are stricter than ==: 0.0 and -0.0 count as
// different.
bool same_bytes(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshVertex)) == 0;
}

// Same triangles (positions and normals) whatever their colours.
bool same_shape(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b) {
  // The loop indexes b by a's length, so unequal sizes must leave here.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].position != b[i].position || a[i].normal != b[i].normal) return false;
  }
  return true;
}

// The parts of a camp carry no names in the mesh, so the test finds each by its exact colour. A
// changed tint in the model must be changed here too.
TEST(LandscapePropsTest, RaiderCampByTier) {
  const glm::vec4 cloth = color_hex("938575");
  struct Case {
    int tier;
    // Compared with the largest x among the cloth vertices, in cells from the camp's middle.
    float tent_half;  // 0: no tent
    bool yard;        // crates, straw stack and awning
    bool banner;      // table and banner
  };
  for (const Case c :
       {Case{0, 0, false, false}, Case{1, 0, false, false}, Case{2, 1.0f, false, false},
        Case{3, 1.325f, true, false}, Case{4, 1.325f, true, true}}) {
    const auto v = vertices("raider_camp", c.tier);
    // The hearth: the logs' cut hearts lie about the fire site.
    glm::vec3 heart(0.0f);
    int hearts = 0;
    for (const MeshVertex& m : v) {
      // The comma keeps both the sum and the count under the one if.
      if (testing::same_color(m.color, color_hex("96724f"))) heart += m.position, ++hearts;
    }
    // Stops the test before the division below when no heart colour is found.
    ASSERT_GT(hearts, 0);
    heart /= float(hearts);
    const glm::vec3 site = camp_fire_site(c.tier);
    // From tier 2 on the fire moves off the middle, the same tier at which the tent first appears.
    EXPECT_EQ(site, c.tier >= 2 ? glm::vec3(-1.62f, 0, 1.08f) : glm::vec3(0.0f));
    EXPECT_NEAR(heart.x, site.x, 0.02f) << c.tier;
    EXPECT_NEAR(heart.z, site.z, 0.02f) << c.tier;
    // Starts at 0, so a camp with no cloth vertices yields exactly the 0 that stands for no tent.
    float tent = 0.0f;
    for (const MeshVertex& m : v) {
      if (testing::same_color(m.color, darken(cloth, 0.02f))) tent = std::max(tent, m.position.x);
    }
    EXPECT_FLOAT_EQ(tent, c.tent_half) << c.tier;
    // Comparing the truth of "some vertices" with the flag checks both ways: the part is there at
    // its tiers and absent at the others.
    EXPECT_EQ(count_color(v, darken(K::WOOD, 0.15f)) > 0, c.yard) << c.tier;
    EXPECT_EQ(count_color(v, K::STRAW) > 0, c.yard) << c.tier;
    EXPECT_EQ(count_color(v, color_hex("815248")) > 0, c.banner) << c.tier;
    EXPECT_EQ(count_color(v, K::PLASTER) > 0, c.banner) << c.tier;
  }
  // Tiers 0 and 1 are the hearth alone: eight stones and two logs, of the same size.
  EXPECT_EQ(vertices("raider_camp", 0).size(), vertices("raider_camp", 1).size());
}

TEST(LandscapePropsTest, HearthStonesAreFixedByTheirVariantAndGenerator) {
  // Builds the stones alone in a fresh kit, so the variant and the kit's seed are the only things
  // that differ between calls.
  auto ring = [](int variant, std::uint64_t seed) {
    VillageMesh kit;
    kit.rng.set_seed(seed);
    hearth_stones(kit, {0.5f, 0, 0.2f}, variant);
    return kit.surface;
  };
  EXPECT_TRUE(same_bytes(ring(2, 9), ring(2, 9)));
  EXPECT_FALSE(same_bytes(ring(2, 9), ring(3, 9)));   // chunk seeds 10 variant + i
  EXPECT_FALSE(same_bytes(ring(2, 9), ring(2, 10)));  // placement from the kit's generator
  // Eight stones of 5, 6 or 7 columns (7 triangles a column).
  EXPECT_EQ(ring(2, 9).size(), std::size_t(3 * 7 * (5 + 6 + 7 + 5 + 6 + 7 + 5 + 6)));
}

TEST(LandscapePropsTest, VariantsThatDifferInColourOnly) {
  struct Case {
    const char* kind;
    std::vector<int> variants;
  };
  for (const Case& c : {Case{"trail_jar", {0, 1}}, Case{"ore_heap", {0, 1, 2}}}) {
    // A set drops equal palettes, so its size matches the number of variants only if no two share
    // the same list. The red channel alone is compared, so variants must differ in red somewhere.
    std::set<std::vector<float>> palettes;
    for (int v : c.variants) {
      // The first round compares variant 0 with a second build of itself, which also shows that
      // the shape is repeatable.
      EXPECT_TRUE(same_shape(vertices(c.kind, c.variants[0]), vertices(c.kind, v))) << c.kind;
      std::vector<float> palette;
      for (const MeshVertex& m : vertices(c.kind, v)) palette.push_back(m.color.r);
      palettes.insert(palette);
    }
    EXPECT_EQ(palettes.size(), c.variants.size()) << c.kind;
  }
  // Variants wrap round the number of palettes: three for the heap, so 3 gives 0 again, and two
  // for the jar, so 2 does.
  EXPECT_TRUE(same_bytes(vertices("ore_heap", 0), vertices("ore_heap", 3)));
  EXPECT_TRUE(same_bytes(vertices("trail_jar", 0), vertices("trail_jar", 2)));
}

TEST(LandscapePropsTest, ReedsByVariantTheWellForTheRest) {
  EXPECT_TRUE(same_bytes(vertices("reeds", 3), vertices("reeds", 3)));
  EXPECT_FALSE(same_bytes(vertices("reeds", 3), vertices("reeds", 4)));
  EXPECT_EQ(vertices("reeds", 3).size(), 8u * 12u * 3u);  // eight capped four-sided spikes
  // The well built directly, without the dispatch, is the reference for both loops below.
  VillageMesh well;
  props::well(well);
  // Kinds are matched by exact case: "Trail_gate" falls through to the well, while "trail_gate"
  // below has a model of its own.
  for (const char* kind : {"well", "lantern_post", "Trail_gate"}) {
    const Mesh mesh = K::make(kind);
    EXPECT_TRUE(same_bytes(mesh.surfaces[0].vertices, well.surface)) << kind;
    EXPECT_EQ(mesh.surfaces[0].material, architecture_material()) << kind;
  }
  // A kind that lost its branch would still give a mesh with vertices, the well's, so only the
  // comparison with the well reveals it. A new kind belongs in this list.
  for (const char* kind : {"cargo_boat",   "trail_gate",  "mining_outpost", "rickshaw_cart",
                           "weapon_rack",  "ore_heap",    "supply_cart",    "scorched_sill",
                           "seized_beams", "raider_camp", "trail_jar",      "trail_crate",
                           "trail_w",      "trail_f",     "trail_l",        "mine_boulder",
                           "outcrop",      "rubble",      "trail_s",        "trail_H",
                           "cart",         "boat",        "stump",          "bamboo_stump",
                           "giant_stump",  "bamboo",      "tree",           "giant_tree",
                           "bush",         "weed",        "inlet",          "reeds",
                           "wall"}) {
    const auto v = vertices(kind);
    EXPECT_GT(v.size(), 0u) << kind;
    EXPECT_FALSE(same_bytes(v, well.surface)) << kind;
  }
}

TEST(LandscapePropsTest, LanternsGlowAtTheirStrengths) {
  struct Case {
    const char* kind;
    const char* light;
    float strength;
    int lanterns;
  };
  for (const Case c :
       {Case{"trail_gate", "e8bd6a", 0.85f, 2}, Case{"rickshaw_cart", "f2c86e", 0.88f, 1},
        Case{"supply_cart", "f2c86e", 0.92f, 1}, Case{"mining_outpost", "f0c66c", 0.92f, 1}}) {
    // The strength is part of the glow colour, so a lantern at another strength would not be
    // counted. Each lantern shows 30 vertices in it, so the gate's two give 60.
    EXPECT_EQ(count_color(vertices(c.kind), glow_color(color_hex(c.light), c.strength)),
              30 * c.lanterns)
        << c.kind;
  }
  // The outpost's window glows at 0.7 of its pane colour.
  EXPECT_GT(count_color(vertices("mining_outpost"), glow_color(color_hex("786e58"), 0.7f)), 0);
}

}  // namespace
}  // namespace vellmar
