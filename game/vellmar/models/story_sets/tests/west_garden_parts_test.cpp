// The palace pieces, each on a fresh builder: balustrade runs and posts, cornice brackets,
// corridor columns, side-roof bays, lotus pads, sooted cranes, the origin rule, wall tops and
// roof beasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "game/vellmar/models/story_sets/tests/set_probe.hpp"
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {
namespace {

using testing::Bounds;
using testing::bounds_of;
using testing::bounds_of_color;
using testing::pieces_of;
using testing::same_color;
using Sets = WestGardenSets;

TEST(PalacePieces, BalustradeRunsAndPosts) {
  {
    Sets kit;
    kit.marble_balustrade({1.0f, 0.2f, 2.0f}, {1.03f, 0.2f, 2.035f}, 4);  // 0.046 apart
    EXPECT_TRUE(kit.surface.empty());
  }
  struct Case {
    glm::vec3 a, b;
    int posts;
  };
  const glm::vec4 finial = lighten(Sets::MARBLE, 0.06f);
  const glm::vec4 handrail = lighten(Sets::MARBLE, 0.04f);
  for (const Case& c : {Case{{1.0f, 0.2f, 2.0f}, {3.0f, 0.2f, 2.5f}, 1},
                        Case{{-1.0f, 0.468f, -5.0f}, {-1.0f, 0.468f, -7.0f}, 5},
                        Case{{0.5f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}, 2}}) {
    Sets kit;
    kit.marble_balustrade(c.a, c.b, c.posts);
    const std::vector<Bounds> finials = pieces_of(kit.surface, finial);
    ASSERT_EQ(int(finials.size()), c.posts);
    // The first post stands at the start, the last (when there are two or more) at the end.
    EXPECT_NEAR(finials.front().centre().x, c.a.x, 1e-4f);
    EXPECT_NEAR(finials.front().centre().z, c.a.z, 1e-4f);
    EXPECT_NEAR(finials.front().lo.y, c.a.y + 0.275f, 1e-4f);
    if (c.posts > 1) {
      EXPECT_NEAR(finials.back().centre().x, c.b.x, 1e-4f);
      EXPECT_NEAR(finials.back().centre().z, c.b.z, 1e-4f);
    }
    // The handrail runs along the longer extent, 0.02 longer than the run, 0.078 across.
    const float length = glm::distance(c.a, c.b);
    const Bounds rail = bounds_of_color(kit.surface, handrail);
    const bool along_x = std::fabs(c.b.x - c.a.x) >= std::fabs(c.b.z - c.a.z);
    EXPECT_NEAR(along_x ? rail.size().x : rail.size().z, length + 0.02f, 1e-4f);
    EXPECT_NEAR(along_x ? rail.size().z : rail.size().x, 0.078f, 1e-4f);
    EXPECT_NEAR(rail.hi.y, c.a.y + 0.233f, 1e-4f);
  }
}

TEST(PalacePieces, CorniceBracketsSpreadAcrossTheFront) {
  const glm::vec4 bracket = lighten(Sets::ARCH_GREEN, 0.06f);
  for (int n : {1, 2, 9}) {
    Sets kit;
    kit.hexi_eave(1.5f, 1.0f, -2.0f, 3.0f, 0.3f, n);
    const std::vector<Bounds> blocks = pieces_of(kit.surface, bracket);
    ASSERT_EQ(int(blocks.size()), n);
    // One bracket stands at the left end; more spread evenly to the right end.
    EXPECT_NEAR(blocks.front().centre().x, 1.5f - (3.0f - 0.24f) / 2.0f, 1e-4f) << n;
    if (n > 1) {
      EXPECT_NEAR(blocks.back().centre().x, 1.5f + (3.0f - 0.24f) / 2.0f, 1e-4f) << n;
    }
    // On the front (+z) face.
    EXPECT_NEAR(blocks.front().centre().z, -2.0f + 0.15f + 0.035f, 1e-4f);
  }
}

TEST(PalacePieces, CorridorColumnsStandFromEndToEnd) {
  for (const auto& [length, columns] : std::array{std::pair{0.5f, 3}, std::pair{2.85f, 5},
                                                  std::pair{1.65f, 3}, std::pair{0.1f, 3}}) {
    Sets kit;
    kit.corridor_north_south(-2.95f, -2.15f, length, -1.0f);
    // Marble is used only by the columns' bases.
    std::vector<Bounds> bases = pieces_of(kit.surface, Sets::MARBLE);
    ASSERT_EQ(int(bases.size()), columns) << length;
    std::sort(bases.begin(), bases.end(),
              [](const Bounds& a, const Bounds& b) { return a.centre().z < b.centre().z; });
    EXPECT_NEAR(bases.front().centre().z, -2.15f - length / 2.0f, 1e-3f);
    EXPECT_NEAR(bases.back().centre().z, -2.15f + length / 2.0f, 1e-3f);
    // On the open side, away from the back wall at -x.
    EXPECT_NEAR(bases.front().centre().x, -2.95f + 0.3f, 1e-3f);
    const Bounds wall = bounds_of_color(kit.surface, Sets::PALACE_RED);
    EXPECT_LT(wall.centre().x, -2.95f);
  }
}

TEST(PalacePieces, SideRoofBaysFollowItsDepth) {
  const glm::vec4 trim = color_hex("102030");  // a colour only the drip edges use
  for (const auto& [depth, bays] : std::array{std::pair{0.8f, 7}, std::pair{3.62f, 18},
                                              std::pair{1.5f, 8}}) {
    Sets kit;
    kit.side_building_roof(3.6f, -0.3f, 2.38f, depth, 1.32f, 0.44f, Sets::SLATE_TILE, trim);
    // One drip quad per bay on each of the two slopes.
    EXPECT_EQ(testing::count_color(kit.surface, trim), bays * 2 * 6) << depth;
    // The eaves curl up toward both ends of the building.
    const Bounds drip = bounds_of_color(kit.surface, trim);
    EXPECT_NEAR(drip.lo.y, 1.32f - 0.038f, 1e-4f);
    EXPECT_GT(drip.hi.y, 1.32f + 0.04f);
    EXPECT_NEAR(drip.size().x, 2.38f, 1e-4f);
  }
}

TEST(PalacePieces, LotusPadsFollowTheClustersPlace) {
  // The pads relative to the cluster's centre.
  auto pads = [](glm::vec3 at) {
    Sets kit;
    kit.lotus_cluster(at);
    std::vector<glm::vec3> out;
    for (const MeshVertex& v : kit.surface) {
      if (!same_color(v.color, Sets::LOTUS_BUD)) out.push_back(v.position - at);
    }
    return out;
  };
  const auto a = pads({-2.75f, -0.175f, 2.05f}), b = pads({2.65f, -0.175f, 2.08f});
  const auto c = pads({-2.75f, -0.175f, 0.25f});
  ASSERT_EQ(a.size(), b.size());
  float apart = 0.0f;
  for (std::size_t i = 0; i < a.size(); ++i) apart = std::max(apart, glm::distance(a[i], b[i]));
  EXPECT_GT(apart, 0.1f);
  // Only the x of the place turns the pads: the same x elsewhere gives the same pads.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(glm::distance(a[i], c[i]), 0.0f, 1e-4f);
}

TEST(PalacePieces, SootedCraneHasBronzeCrestAndBeak) {
  const glm::vec4 red = color_hex("9a3d30");
  {
    Sets kit;
    kit.bronze_crane({0.0f, 0.0f, 0.0f}, 1.0f, Sets::BRONZE_SOOT, 0.4f);
    EXPECT_EQ(testing::count_color(kit.surface, red), 0);
    EXPECT_EQ(testing::count_color(kit.surface, Sets::GILT), 0);
    EXPECT_GT(testing::count_color(kit.surface, lighten(Sets::BRONZE_SOOT, 0.04f)), 0);
    EXPECT_GT(testing::count_color(kit.surface, lighten(Sets::BRONZE_SOOT, 0.2f)), 0);
  }
  Sets kit;
  kit.bronze_crane({0.0f, 0.0f, 0.0f}, 1.0f, Sets::BRONZE, 0.4f);
  const Bounds crest = bounds_of_color(kit.surface, red);
  const Bounds beak = bounds_of_color(kit.surface, Sets::GILT);
  ASSERT_FALSE(crest.empty());
  ASSERT_FALSE(beak.empty());
  // The crest tops the figure at about 0.54; the beak points forward (yaw 0.4 toward +x, +z).
  const Bounds all = bounds_of(kit.surface, [](const MeshVertex&) { return true; });
  EXPECT_NEAR(all.hi.y, 0.536f, 0.005f);
  EXPECT_NEAR(crest.hi.y, all.hi.y, 1e-5f);
  EXPECT_GT(beak.hi.x, crest.hi.x);
  EXPECT_GT(beak.hi.z, crest.hi.z);
}

TEST(PalacePieces, PointPiecesLeaveTheOriginAtZero) {
  const glm::vec3 p(1.5f, 0.02f, -2.0f);
  const std::array<std::pair<const char*, std::function<void(Sets&)>>, 6> pieces = {{
      {"pavilion", [&](Sets& k) { k.imperial_pavilion(p, 1.6f); }},
      {"stone lantern", [&](Sets& k) { k.stone_garden_lantern(p); }},
      {"rockery", [&](Sets& k) { k.taihu_rockery(p, 1.1f, 4); }},
      {"lotus", [&](Sets& k) { k.lotus_cluster(p); }},
      {"furnace", [&](Sets& k) { k.alchemy_furnace(p); }},
      {"censer", [&](Sets& k) { k.imperial_censer_and_crane(p, true, -1.0f); }},
  }};
  for (const auto& [name, add] : pieces) {
    Sets kit;
    kit.origin = glm::vec3(7.0f, 3.0f, 9.0f);  // ignored: the point is in set coordinates
    add(kit);
    EXPECT_EQ(kit.origin, glm::vec3(0.0f)) << name;
    const Bounds all = bounds_of(kit.surface, [](const MeshVertex&) { return true; });
    EXPECT_LT(std::fabs(all.centre().x - p.x), 0.6f) << name;
    EXPECT_LT(std::fabs(all.centre().z - p.z), 0.6f) << name;
    EXPECT_LT(all.lo.y, p.y + 0.01f) << name;
  }
}

// The crane's foot plate: the lowest piece in its colour (a wing shares it).
Bounds foot_plate(const std::vector<MeshVertex>& v, glm::vec4 crane) {
  std::vector<Bounds> parts = pieces_of(v, lighten(crane, 0.1f));
  if (parts.empty()) return {};
  return *std::min_element(parts.begin(), parts.end(),
                           [](const Bounds& a, const Bounds& b) { return a.lo.y < b.lo.y; });
}

TEST(PalacePieces, CraneAddsToTheOriginAndRestoresIt) {
  {
    Sets kit;
    kit.origin = glm::vec3(1.0f, 0.5f, -2.0f);
    kit.bronze_crane({0.3f, 0.1f, 0.2f}, 1.0f, Sets::BRONZE);
    EXPECT_EQ(kit.origin, glm::vec3(1.0f, 0.5f, -2.0f));
    // The foot plate is centred on the origin plus the crane's foot.
    const Bounds plate = foot_plate(kit.surface, Sets::BRONZE);
    EXPECT_NEAR(plate.centre().x, 1.3f, 1e-4f);
    EXPECT_NEAR(plate.lo.y, 0.6f, 1e-5f);
    EXPECT_NEAR(plate.centre().z, -1.8f, 0.01f);
  }
  // On a censer the crane stands on its stand, 0.09 up, toward the inward side.
  for (float q : {-1.0f, 1.0f}) {
    Sets kit;
    kit.imperial_censer_and_crane({1.76f, 0.02f, -2.0f}, q < 0.0f, q);
    const glm::vec4 crane = q < 0.0f ? Sets::BRONZE_SOOT : Sets::BRONZE;
    const Bounds plate = foot_plate(kit.surface, crane);
    EXPECT_NEAR(plate.centre().x, 1.76f + 0.38f * q, 1e-3f);
    EXPECT_NEAR(plate.lo.y, 0.02f + 0.09f, 1e-5f);
    EXPECT_NEAR(plate.centre().z, -2.0f + 0.32f, 0.01f);
    EXPECT_EQ(kit.origin, glm::vec3(0.0f));
  }
}

TEST(PalacePieces, WallTopIsItsHeightAndCoping) {
  struct Case {
    float w, d, h;
    bool along_x;
  };
  for (const Case& c : {Case{3.82f, 0.26f, 1.02f, true}, Case{0.3f, 14.2f, 1.1f, false},
                        Case{6.2f, 0.3f, 1.05f, true}}) {
    Sets kit;
    kit.palace_wall_segment(2.0f, -1.0f, c.w, c.d, c.h, c.along_x);
    const Bounds all = bounds_of(kit.surface, [](const MeshVertex&) { return true; });
    EXPECT_NEAR(all.hi.y, c.h + 0.205f, 1e-5f);
    // The coping slab reaches 0.06 past each end and 0.12 over each face.
    const Bounds slab = bounds_of_color(kit.surface, Sets::JADE_TILE);
    EXPECT_NEAR(slab.size().x, c.along_x ? c.w + 0.12f : c.w + 0.24f, 1e-4f);
    EXPECT_NEAR(slab.size().z, c.along_x ? c.d + 0.24f : c.d + 0.12f, 1e-4f);
  }
}

TEST(PalacePieces, ImperialRoofBeastsAndRidge) {
  const float w = 2.48f, d = 1.08f, eave = 1.44f, rise = 0.36f, cz = -3.55f;
  const glm::vec4 head = lighten(Sets::IMPERIAL_GOLD, 0.15f);
  Sets kit;
  kit.imperial_roof(w, d, eave, rise, Sets::IMPERIAL_GOLD, cz);
  const std::vector<Bounds> heads = pieces_of(kit.surface, head);
  ASSERT_EQ(heads.size(), 2u);
  for (const Bounds& b : heads) {
    const float s = b.centre().x < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(b.centre().x, s * (0.48f * w - 0.02f), 1e-4f);  // looking inward
    EXPECT_NEAR(b.lo.y, eave + rise - 0.008f + 0.11f, 1e-4f);
  }
  // Two ridge-end blocks and four corner blocks in gilt.
  EXPECT_EQ(pieces_of(kit.surface, Sets::GILT).size(), 6u);
  const Bounds trims = bounds_of_color(kit.surface, Sets::JADE_TILE);
  EXPECT_NEAR(trims.size().z, 0.99f * d + 0.085f, 1e-4f);
  Sets plain;
  plain.imperial_roof(w, d, eave, rise, Sets::IMPERIAL_GOLD, cz, Sets::JADE_TILE, false);
  EXPECT_EQ(testing::count_color(plain.surface, Sets::GILT), 0);
}

}  // namespace
}  // namespace vellmar
