// Building models: every builder leaves the origin alone and shows its level's parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/buildings/granary_model.hpp"

namespace vellmar {
namespace {

using K = VillageMesh;

// Colour is how these tests tell one part of a mesh from another, so a part can be checked only
// while its colour is not shared with others in that mesh. The small tolerance on each channel
// absorbs rounding in shades made by darken().
bool same(glm::vec4 a, glm::vec4 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-6f)));
}
// Counts vertices, not shapes: a box adds 30 and a single triangle 3, which is where the factors
// in the expected values come from.
int count(const VillageMesh& kit, glm::vec4 c) {
  return int(std::count_if(kit.surface.begin(), kit.surface.end(),
                           [&](const MeshVertex& v) { return same(v.color, c); }));
}
// Lowest and highest point of the vertices of one colour.
std::pair<glm::vec3, glm::vec3> extent(const VillageMesh& kit, glm::vec4 c) {
  // The bounds start inverted, so a colour that is absent returns 1e9 and -1e9 and a comparison
  // with a real coordinate fails instead of passing by chance.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : kit.surface) {
    if (!same(v.color, c)) continue;
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi};
}
float top(const VillageMesh& kit) {
  float y = -1e9f;
  for (const MeshVertex& v : kit.surface) y = std::max(y, v.position.y);
  return y;
}

// A builder wrapped to take only the mesh, with a name that tells which one failed in the shared
// checks.
struct Built {
  std::string name;
  std::function<void(VillageMesh&)> build;
};

// Builders with levels are entered once per level, the others once. Each lambda captures `level`
// by value because it runs after the loop has ended.
std::vector<Built> every_builder() {
  std::vector<Built> out;
  for (int level = 1; level <= 3; ++level) {
    const std::string l = std::to_string(level);
    out.push_back({"dwelling " + l, [level](VillageMesh& k) { dwelling(k, level); }});
    out.push_back({"smithy " + l, [level](VillageMesh& k) { smithy(k, level); }});
    out.push_back({"quay " + l, [level](VillageMesh& k) { dock(k, level); }});
    out.push_back({"pasture " + l, [level](VillageMesh& k) { field(k, "pasture", level); }});
    out.push_back({"granary " + l, [level](VillageMesh& k) { granary_model::build(k, level); }});
  }
  out.push_back({"farm", [](VillageMesh& k) { field(k, "farm", 1); }});
  out.push_back({"kiln", [](VillageMesh& k) { kiln(k); }});
  out.push_back({"academy", [](VillageMesh& k) { academy(k); }});
  out.push_back({"manor", [](VillageMesh& k) { magistrates_house(k); }});
  out.push_back({"cargo boat", [](VillageMesh& k) { cargo_boat(k); }});
  return out;
}

TEST(BuildingModelsTest, EveryBuilderLeavesTheOriginAndStaysFinite) {
  for (const Built& b : every_builder()) {
    VillageMesh kit;
    // A start away from zero catches a builder that resets the origin instead of restoring it. The
    // comparison below is exact, so adding an offset and subtracting it again could fail through
    // rounding.
    kit.origin = {0.3f, 0.1f, -0.7f};
    b.build(kit);
    EXPECT_EQ(kit.origin, glm::vec3(0.3f, 0.1f, -0.7f)) << b.name;
    EXPECT_FALSE(kit.surface.empty()) << b.name;
    // The surface is a plain list of triangles, three vertices each, so any remainder means a
    // broken one.
    EXPECT_EQ(kit.surface.size() % 3, 0u) << b.name;
    for (const MeshVertex& v : kit.surface) {
      ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) &&
                  std::isfinite(v.normal.z))
          << b.name;
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << b.name;
      ASSERT_EQ(v.color.a, 1.0f) << b.name << ": nothing of these models glows";
    }
  }
}

TEST(BuildingModelsTest, DwellingGrowsByLevel) {
  struct Case {
    int level;
    float top;     // ridge: h + 0.064 + rise + 0.025
    int wood_boxes;  // side bars and transoms; upper windows from 2; the balcony at 3
  };
  // The first number in each sum is the wall height of that level; the tops come to 0.879, 1.249
  // and 1.419. The box counts cover everything drawn in plain K::WOOD, so a new part in that
  // colour changes them.
  for (const Case c : {Case{1, 0.56f + 0.064f + 0.23f + 0.025f, 4},
                       Case{2, 0.86f + 0.064f + 0.3f + 0.025f, 6},
                       Case{3, 1.03f + 0.064f + 0.3f + 0.025f, 12}}) {
    VillageMesh kit;
    dwelling(kit, c.level);
    EXPECT_NEAR(top(kit), c.top, 1e-5f) << c.level;
    EXPECT_EQ(count(kit, K::WOOD), 30 * c.wood_boxes) << c.level;
    EXPECT_GT(count(kit, color_hex("987b60")), 0) << "water jar";
  }
}

TEST(BuildingModelsTest, SmithyLevels) {
  // The fringe colour is the darkest of the three shades, 0.05 times 2, so it picks out a third of
  // the fringe and leaves the roof's plain straw aside.
  const glm::vec4 chimney = color_hex("93786b"), fringe = darken(K::STRAW, 0.1f);
  VillageMesh one;
  smithy(one, 1);
  EXPECT_EQ(count(one, chimney), 0);
  // Those are i = 2, 5, 8, 11, 14 and 17 of the nineteen: six triangles, 18 vertices.
  EXPECT_EQ(count(one, fringe), 6 * 3);  // fringe triangles with i mod 3 = 2
  EXPECT_GT(count(one, K::STRAW), 0);
  EXPECT_EQ(count(one, K::TILE), 0);
  EXPECT_NEAR(extent(one, color_hex("ba9e77")).first.x, -0.82f, 1e-5f);  // 1.64 wide hall
  for (int level : {2, 3}) {
    VillageMesh kit;
    smithy(kit, level);
    const float c = level == 2 ? 1.14f : 1.41f;
    // The stack stands on the pad at 0.065, so its top is 1.205 at level 2 and 1.475 at level 3.
    EXPECT_NEAR(extent(kit, chimney).second.y, 0.065f + c, 1e-5f) << level;
    EXPECT_EQ(count(kit, fringe), 0) << level;
    EXPECT_GT(count(kit, K::TILE), 0) << level;
    EXPECT_GT(count(kit, darken(K::TILE, 0.09f)), 0) << "forge shed roof";
    // The 1.05 hall sits at x -0.34 (its left gable at -0.34 - (1.18 / 2 - 0.042)); the shed's
    // right gable is at 0.54 + 0.37 - 0.042.
    auto [lo, hi] = extent(kit, K::PLASTER);
    // The gables reach further out than the walls: the hall's wall ends at -0.865, its gable at
    // -0.888.
    EXPECT_NEAR(lo.x, -0.34f - 0.548f, 1e-5f) << level;
    EXPECT_NEAR(hi.x, 0.868f, 1e-5f) << level;
  }
}

TEST(BuildingModelsTest, CountsOfQuayCratesSheepAndGranaryBands) {
  const glm::vec4 crate = darken(K::WOOD, 0.12f), fleece = color_hex("f2ead8");
  const glm::vec4 red = color_hex("993b2e"), green = color_hex("507368");
  // Vertices of a round form with 9 or 12 sides: two triangles per side for the wall and one for
  // the cap, giving 81 and 108.
  const int drum9 = 9 * 6 + 9 * 3, drum12 = 12 * 6 + 12 * 3;
  for (int level = 1; level <= 3; ++level) {
    VillageMesh quay, pen, granary;
    dock(quay, level);
    field(pen, "pasture", level);
    granary_model::build(granary, level);
    // Lids are in K::TIMBER and do not count. The deck planks are darkened by 0.084 at most, so
    // they are not mistaken for crates at 0.12.
    EXPECT_EQ(count(quay, crate), 30 * (level + 1)) << level;
    EXPECT_EQ(count(quay, color_hex("af644a")) > 0, level >= 2) << "sign " << level;
    // Only the bodies carry the fleece colour, one nine-sided form per sheep; heads and legs are
    // dark.
    EXPECT_EQ(count(pen, fleece), drum9 * level) << level;
    // Knob, two posts and two seals, plus level - 1 bands.
    EXPECT_EQ(count(granary, red), drum12 + 60 + 60 + drum12 * (level - 1)) << level;
    EXPECT_EQ(count(granary, green) > 0, level == 3) << level;
    EXPECT_EQ(count(granary, color_hex("c79950")) > 0, level == 1) << "darker straw";
    EXPECT_NEAR(extent(granary, K::TIMBER).second.y, granary_model::eave(level) + 0.02f, 1e-5f);
  }
  EXPECT_NEAR(granary_model::eave(3) - granary_model::eave(1), 0.164f, 1e-6f);
  VillageMesh pen0;
  // Level 0 is below the range and is clamped to 1.
  field(pen0, "pasture", 0);
  EXPECT_EQ(count(pen0, fleece), drum9);  // never without a sheep
}

TEST(BuildingModelsTest, KilnManorAndFarm) {
  VillageMesh k;
  kiln(k);
  EXPECT_NEAR(top(k), 0.805f, 1e-5f);
  EXPECT_NEAR(extent(k, color_hex("99725c")).second.x, 0.42f, 1e-5f);  // 14-sided body
  VillageMesh m;
  magistrates_house(m);
  for (const char* hex : {"9a5142", "687f88", "b5654e", "eadbbd", "885448", "314d4b", "c9bda6",
                          "d8af66", "ba6845", "dc9860", "d7ad64"}) {
    EXPECT_GT(count(m, color_hex(hex)), 0) << hex;
  }
  VillageMesh f;
  // Level 2 is passed on purpose to a kind that ignores it: the plot stays one quad, two triangles
  // lying flat at y = 0.
  field(f, "farm", 2);
  ASSERT_EQ(f.surface.size(), 6u);
  for (const MeshVertex& v : f.surface) {
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(v.position.y, 0.0f);
  }
}

TEST(BuildingModelsTest, CargoBoatHullIsClosedAndFacesOut) {
  // Station points are two-dimensional: x is the height and y the distance from the centre line,
  // as the keel and gunwale values show.
  const auto mid = hull_station(0.0f, 0.33f);
  EXPECT_NEAR(mid[0].x, -0.041f, 1e-6f);   // keel
  EXPECT_NEAR(mid[2].y, 0.33f, 1e-6f);     // gunwale
  // With a half-width of 0.33 this is 0.84 * 0.33 - 0.018 = 0.2592.
  EXPECT_NEAR(mid[4].y, 0.2592f, 1e-6f);   // floor edge 0.84 w - 0.018
  const auto end = hull_station(0.763f, 0.11f);
  EXPECT_NEAR(end[2].x, 0.26f, 1e-5f);     // the ends rise by 0.08
  VillageMesh ends;
  hull_end(ends, -0.763f, hull_station(-0.763f, 0.11f), -1.0f);
  hull_end(ends, 0.763f, end, 1.0f);
  EXPECT_EQ(ends.surface.size(), 2u * 7u * 3u);  // nine points: seven triangles per end
  for (const MeshVertex& v : ends.surface) {
    // The product is positive when the normal points away from the middle, so one check serves
    // both ends, at negative and positive x.
    EXPECT_GT(v.normal.x * v.position.x, 0.0f);
  }
  VillageMesh boat;
  cargo_boat(boat);
  // The sum is 126 + 14 + 20 + 40 = 200 triangles; the 14 are the two ends of seven checked above.
  EXPECT_EQ(boat.surface.size() / 3, std::size_t(7 * 9 * 2 + 14 + 2 * 10 + 4 * 10));
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : boat.surface) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // The length is twice the end station's 0.763, and the width below it twice the 0.33 half-width.
  EXPECT_NEAR(hi.x - lo.x, 1.526f, 1e-4f);
  EXPECT_NEAR(hi.z - lo.z, 0.66f, 1e-4f);
  // The outer skin below the bilge faces down and out.
  for (std::size_t i = 0; i < boat.surface.size(); i += 6) {
    // The step of six looks at the first triangle of each pair, and the centre of its corners
    // decides whether it belongs to the bottom.
    const glm::vec3 c = (boat.surface[i].position + boat.surface[i + 1].position +
                         boat.surface[i + 2].position) / 3.0f;
    // Keeps to the middle of the boat, away from the end faces, whose normals point along x.
    if (c.y < 0.0f && std::fabs(c.x) < 0.5f) {
      EXPECT_LT(boat.surface[i].normal.y, 0.0f);
      // Normal and centre must lie on the same side of the centre line; the small negative limit
      // lets through a face whose product is zero but for rounding.
      EXPECT_GT(boat.surface[i].normal.z * c.z, -1e-6f);
    }
  }
}

}  // namespace
}  // namespace vellmar
