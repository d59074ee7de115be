// Work building models: the dispatch, the shared pieces and what every level adds.
#include "game/vellmar/models/buildings/occupational_models.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"

namespace vellmar {
namespace {

namespace Occ = OccupationalModels;
using testing::count_color;
using K = VillageMesh;

// Runs one builder on a fresh kit and returns its loose triangle corners, three per triangle and
// never shared. The origin check sits here so that every builder tested through this helper also
// has to put the kit's origin back; a piece that left it moved would shift whatever is built after
// it.
std::vector<MeshVertex> built(const std::function<void(VillageMesh&)>& f) {
  VillageMesh kit;
  f(kit);
  EXPECT_EQ(kit.origin, glm::vec3(0.0f));
  return kit.surface;
}

TEST(OccupationalModels, EveryKindBuildsAtEveryLevelAndLeavesTheOriginAlone) {
  for (const char* kind : {"armory", "warehouse", "workshop", "timber", "freight", "weaver",
                           "clinic", "inn", "canteen", "restaurant"}) {
    for (int level = 1; level <= 3; ++level) {
      const auto v = built([&](VillageMesh& k) { Occ::make(k, kind, level); });
      EXPECT_GT(v.size(), 300u) << kind << " " << level;
      // Three corners make a triangle, so a remainder would mean a builder stopped partway through
      // one.
      EXPECT_EQ(v.size() % 3, 0u);
      // The same triangles through the building dispatch.
      EXPECT_EQ(built([&](VillageMesh& k) { house(k, kind, level); }).size(), v.size()) << kind;
    }
  }
  for (const char* kind : {"quarry", "mine"}) {
    for (int level = 1; level <= 3; ++level) {
      EXPECT_GT(built([&](VillageMesh& k) { Occ::stone_yard(k, kind, level); }).size(), 300u);
    }
  }
  // A kind that make does not know must add nothing at all, rather than fall back to some default
  // building.
  for (const char* kind : {"home", "well", "smith", ""}) {
    EXPECT_TRUE(built([&](VillageMesh& k) { Occ::make(k, kind, 2); }).empty()) << kind;
  }
  EXPECT_TRUE(built([](VillageMesh& k) { Occ::stone_yard(k, "kiln", 1); }).empty());
}

TEST(OccupationalModels, SplitRockCrownsAboveItsBase) {
  const auto v = built([](VillageMesh& k) {
    Occ::split_rock(k, {0, 0, 0}, {1, 1, 1}, K::STONE, 0.0f);
  });
  const glm::vec4 crown_color = lighten(K::STONE, 0.065f);
  // The crown of a rock is pushed off centre by -0.06 in x and 0.04 in z, at the full height of
  // its box. Corners are found by position, so the crown turns up once for each facet that touches
  // it.
  int crowns = 0;
  float top = -1.0f;
  for (const MeshVertex& m : v) {
    top = std::max(top, m.position.y);
    if (glm::distance(m.position, glm::vec3(-0.06f, 1.0f, 0.04f)) < 1e-6f) {
      ++crowns;
      EXPECT_TRUE(testing::same_color(m.color, crown_color));
    }
  }
  EXPECT_EQ(crowns, 6);  // every top facet meets at the crown
  EXPECT_FLOAT_EQ(top, 1.0f);
  // Moved and scaled, the crown follows.
  const auto w = built([](VillageMesh& k) {
    // The offset scales with the size on each axis: -0.06 * 2 = -0.12 in x and 0.04 * 3 = 0.12 in
    // z. The height is the base 0.5 plus the size 0.5, which gives 1.0 again.
    Occ::split_rock(k, {1, 0.5f, 2}, {2, 0.5f, 3}, K::STONE, 0.0f);
  });
  EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](const MeshVertex& m) {
    return glm::distance(m.position, glm::vec3(1 - 0.12f, 1.0f, 2 + 0.12f)) < 1e-5f;
  }));
}

TEST(OccupationalModels, SheltersCloseOnlyWhenAsked) {
  const auto open =
      built([](VillageMesh& k) { Occ::shelter(k, 0.3f, -0.2f, 0.8f, 0.6f, 0.7f, K::TILE); });
  const auto closed =
      built([](VillageMesh& k) { Occ::shelter(k, 0.3f, -0.2f, 0.8f, 0.6f, 0.7f, K::TILE, true); });
  EXPECT_GT(count_color(open, K::PLASTER), 0);  // the roof's gables
  EXPECT_GT(count_color(closed, K::PLASTER), count_color(open, K::PLASTER));
  EXPECT_GT(count_color(closed, color_hex("786e58")), 0);  // the window pane
  EXPECT_EQ(count_color(open, color_hex("786e58")), 0);
  // Centred where asked: the posts stand at x 0.3 +- 0.41 w.
  float lo = 1e9f, hi = -1e9f;
  // Only the stone corners are measured, because the roof reaches past the posts and would widen
  // the bounds.
  for (const MeshVertex& m : open) {
    if (!testing::same_color(m.color, K::STONE)) continue;
    lo = std::min(lo, m.position.x);
    hi = std::max(hi, m.position.x);
  }
  EXPECT_NEAR((lo + hi) / 2, 0.3f, 1e-5f);
  // With w = 0.8 the post centres lie 0.82 * 0.8 = 0.656 apart. Half a post on either side adds
  // 0.075, so the stone spans 0.731.
  EXPECT_NEAR(hi - lo, 0.82f * 0.8f + 0.075f, 1e-4f);
}

// The parts counted by a colour only they use, one more (or fewer) per level as the table says.
TEST(OccupationalModels, LevelsAddTheirParts) {
  struct Case {
    const char* name;
    std::function<void(VillageMesh&, int)> build;
    glm::vec4 color;
    // Must be at least 1 at level 3, the level from which the size of one part is worked out.
    std::function<int(int)> parts;  // how many at a level
  };
  // The two steamer rows rely on integer division. Dark tiers go 1, 1, 2 and light tiers 1, 2, 2
  // over levels 1 to 3, so the stack grows 2, 3, 4 with the colours taking turns.
  const std::vector<Case> cases = {
      {"spear heads", [](VillageMesh& k, int l) { Occ::armory(k, l); }, color_hex("a3b7b3"),
       [](int l) { return 4 + l; }},
      {"mine ore rocks", [](VillageMesh& k, int l) { Occ::stone_yard(k, "mine", l); },
       color_hex("b6b29e"), [](int l) { return l; }},
      {"canteen dark steamer tiers", [](VillageMesh& k, int l) { Occ::canteen(k, l); },
       darken(K::STRAW, 0.12f), [](int l) { return (1 + l) / 2; }},
      {"canteen light steamer tiers", [](VillageMesh& k, int l) { Occ::canteen(k, l); }, K::STRAW,
       [](int l) { return (2 + l) / 2; }},
      {"apothecary brown board", [](VillageMesh& k, int l) { Occ::apothecary(k, l); },
       color_hex("705c46"), [](int l) { return l == 3 ? 1 : 0; }},
  };
  for (const Case& c : cases) {
    // The count for one part is measured at level 3 instead of being written down, so a part may
    // change shape without touching the table. For the spear heads level 3 has 7 parts, and levels
    // 1 and 2 must then show 5 and 6 times that share.
    const int per = count_color(built([&](VillageMesh& k) { c.build(k, 3); }), c.color) /
                    std::max(1, c.parts(3));
    // Without this a colour that had vanished from the model would give 0 at every level and match
    // 0 * parts each time.
    ASSERT_GT(per, 0) << c.name;
    for (int l = 1; l <= 3; ++l) {
      // Level 3 is checked again on purpose: if its count did not divide evenly by the number of
      // parts, the rounded share times the parts would fall short here.
      EXPECT_EQ(count_color(built([&](VillageMesh& k) { c.build(k, l); }), c.color),
                per * c.parts(l))
          << c.name << " at level " << l;
    }
  }
}

TEST(OccupationalModels, RoofsAndGlowFollowTheLevel) {
  auto has = [](const std::vector<MeshVertex>& v, glm::vec4 c) { return count_color(v, c) > 0; };
  const glm::vec4 grey_tile = color_hex("637573");
  for (int l = 1; l <= 3; ++l) {
    const auto store = built([&](VillageMesh& k) { Occ::warehouse(k, l); });
    EXPECT_EQ(has(store, K::STRAW), l == 1) << l;
    EXPECT_EQ(has(store, grey_tile), l > 1) << l;
    const auto canteen = built([&](VillageMesh& k) { Occ::canteen(k, l); });
    EXPECT_EQ(has(canteen, glow_color(color_hex("786e58"), 0.35f)), l >= 2) << l;
    EXPECT_EQ(has(canteen, K::TILE), l >= 2);
    const auto restaurant = built([&](VillageMesh& k) { Occ::restaurant(k, l); });
    EXPECT_TRUE(has(restaurant, color_hex("924737")));
    EXPECT_TRUE(has(restaurant, color_hex("b94327")));  // the red lanterns
    // The canteen takes this tile from level 2, while the restaurant must not show it at any
    // level.
    EXPECT_FALSE(has(restaurant, K::TILE));
  }
  // The warehouse vent ridge raises the roof at level 3 only.
  auto top = [](const std::vector<MeshVertex>& v) {
    float y = -1.0f;
    for (const MeshVertex& m : v) y = std::max(y, m.position.y);
    return y;
  };
  // Level 2 tops out at 1.095, give or take 0.03. Level 3 has to pass 1.24, so the gap is far
  // wider than the tolerance and cannot come from rounding.
  EXPECT_NEAR(top(built([](VillageMesh& k) { Occ::warehouse(k, 2); })), 0.845f + 0.25f + 0.0f,
              0.03f);
  EXPECT_GT(top(built([](VillageMesh& k) { Occ::warehouse(k, 3); })), 0.93f + 0.25f + 0.06f);
}

}  // namespace
}  // namespace vellmar
