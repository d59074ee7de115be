// The burnt ruin's minimum counts and its own seed, and the ruined shelters: footprints,
// silhouette cuts, the chimney, the doorway and the roof broken toward +x.
#include "game/vellmar/models/scenery/ruin_models.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {
namespace {

using testing::count_color;
using K = VillageMesh;

bool same_surface(const Mesh& a, const Mesh& b) {
  const auto& va = a.surfaces.at(0).vertices;
  const auto& vb = b.surfaces.at(0).vertices;
  return va.size() == vb.size() &&
         std::memcmp(va.data(), vb.data(), va.size() * sizeof(MeshVertex)) == 0;
}

TEST(RuinModelsTest, BurntRuinKeepsItsMinimumsAndItsOwnSeed) {
  const glm::vec4 brick = color_hex("989080"), ash = color_hex("675f56"),
                  charred = color_hex("4c423b");
  const Mesh quarter = make_ruin({0.5f, 0.5f});
  ASSERT_EQ(quarter.surfaces.size(), 1u);
  EXPECT_EQ(quarter.surfaces[0].material, architecture_material());
  const auto& v = quarter.surfaces[0].vertices;
  EXPECT_EQ(count_color(v, ash), 30);  // the floor box
  // Course 0 of each of 2 columns and 2 stubs are brick boxes (30 vertices each), and of the 4
  // lumps (45 vertices each) lumps 1 and 2 are brick, 0 and 3 tile.
  EXPECT_EQ(count_color(v, brick), 4 * 30 + 2 * 45);
  EXPECT_EQ(count_color(v, K::TILE), 2 * 45);
  // One beam shows its tint on three quads; the post is all charred.
  EXPECT_EQ(count_color(v, charred), 18 + 54);
  // The factory's ruin is the 1 x 1 lot, whatever the generator held.
  EXPECT_TRUE(same_surface(K::make("ruin"), make_ruin({1.0f, 1.0f})));
  EXPECT_TRUE(same_surface(make_ruin({0.5f, 0.5f}), quarter));
  const auto lot = make_ruin({2.0f, 1.0f}).surfaces[0].vertices;
  EXPECT_EQ(count_color(lot, charred), 2 * 18 + 54);
  EXPECT_GE(count_color(lot, brick), (9 + 4) * 30);  // nint(5 x 1.74) columns, 4 stubs
}

TEST(RuinModelsTest, ShelterFootprints) {
  struct Case {
    int biome;
    bool large;
    glm::vec2 size;
  };
  for (const Case c :
       {Case{0, false, {3.0f, 2.3f}}, Case{3, false, {3.55f, 1.9f}}, Case{5, false, {2.45f, 2.55f}},
        Case{1, true, {5.9f, 3.8f}}, Case{4, true, {5.6f, 4.3f}}, Case{8, true, {4.5f, 4.6f}}}) {
    EXPECT_EQ(shelter_size(c.biome, c.large), c.size) << c.biome;
  }
}

// Highest point of the side-wall infill (above 0.235, over the +x or -x wall line) by bay 0.
float bay0_top(const std::vector<MeshVertex>& v, float x, float d, glm::vec4 infill) {
  const float z = -d / 2.0f + 0.075f * d;
  float top = 0.0f;
  for (const MeshVertex& m : v) {
    if (!testing::same_color(m.color, infill)) continue;
    if (std::abs(std::abs(m.position.x - x) - 0.09f) > 1e-4f) continue;
    if (std::abs(m.position.z - z) > 0.0736f * d) continue;
    top = std::max(top, m.position.y);
  }
  return top;
}

TEST(RuinModelsTest, SilhouettesCutTheWallsAndTheSecondHasTheChimney) {
  const glm::vec4 faded = mix(color_hex("b48965"), color_hex("777461"), 0.43f);  // biome 1
  const glm::vec2 size = shelter_size(1, true);
  // Bay 0 of biome 1: 1.36 + 0.16 sin(1 + s), clamped to 1.5, standing from 0.235.
  const float minus = 1.36f + 0.16f * std::sin(0.0f), plus = 1.5f;
  struct Case {
    int variant;
    float minus_x, plus_x;
    bool chimney;
  };
  for (const Case c : {Case{1, minus, plus, false}, Case{7, 0.42f * minus, plus, false},
                       Case{13, minus, 0.58f * plus, true}}) {
    const auto v = K::make("trail_H", 1, c.variant).surfaces[0].vertices;
    EXPECT_NEAR(bay0_top(v, -size.x / 2, size.y, faded), 0.235f + c.minus_x, 1e-4) << c.variant;
    EXPECT_NEAR(bay0_top(v, size.x / 2, size.y, faded), 0.235f + c.plus_x, 1e-4) << c.variant;
    EXPECT_EQ(count_color(v, color_hex("8a6552")), c.chimney ? 9 * 30 : 0) << c.variant;
    EXPECT_GT(count_color(v, color_hex("a07555")), 0);  // biome 1's kiln annex
  }
}

TEST(RuinModelsTest, DoorwayGapAndBrokenRoof) {
  for (bool large : {false, true}) {
    for (int biome = 0; biome < 6; ++biome) {
      const glm::vec2 size = shelter_size(biome, large);
      const float door = large ? float(K::RUIN_DOOR_HALF_WIDTH) : 0.96f;
      const auto v = K::make(large ? "trail_H" : "trail_s", 1, biome).surfaces[0].vertices;
      float nearest = 1e9f;
      for (const MeshVertex& m : v) {
        if (std::abs(m.position.z - (size.y / 2.0f + 0.11f)) < 1e-4f && m.position.y > 0.06f) {
          nearest = std::min(nearest, std::abs(m.position.x));
        }
      }
      EXPECT_GE(nearest, door) << biome << " " << large;
      EXPECT_LE(nearest, door + 0.011f) << biome << " " << large;  // a mortar joint
    }
  }
  // The roof: whole toward -x, thinning toward +x, the hole bay keeping only its ridge row.
  VillageMesh kit;
  kit.rng.set_seed(11);
  broken_roof(kit, 4.0f, 3.0f, K::TILE, 0.0f, 3);  // the hole at bay 5, no rafter there
  int left = 0, right = 0;
  for (const MeshVertex& m : kit.surface) {
    if (m.position.y < 1.94f) continue;  // tiles and fascias only ever sit over the eave
    (m.position.x < 0.0f ? left : right) += 1;
  }
  EXPECT_GT(left, right);
  for (const MeshVertex& m : kit.surface) {
    const bool hole_bay = m.position.x > 4.0f * (5.0f / 12.0f - 0.5f) + 0.01f &&
                          m.position.x < 4.0f * (6.0f / 12.0f - 0.5f) - 0.01f;
    if (hole_bay) {
      EXPECT_LE(std::abs(m.position.z), 0.25f * 1.5f + 1e-4f);
    }
  }
}

}  // namespace
}  // namespace vellmar
