// Bridges on the deck profile (span, ramps, steps, arch crown) and the chest as base plus lid.
#include <gtest/gtest.h>

#include <cstring>

#include "game/vellmar/land/bridge.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"

namespace vellmar {
namespace {

using K = VillageMesh;

TEST(CrossingTest, SpanRampsStepsAndCrown) {
  struct Case {
    bool arch;
    int steps;         // ceil(2 x 1.88 x 5 or 8)
    float deck_depth;  // the deck pieces' thickness
  };
  float middle[2] = {0, 0};
  for (const Case c : {Case{false, 31, 0.047f}, Case{true, 19, 0.082f}}) {
    const Mesh mesh = K::make(c.arch ? "arch" : "bridge", 1, 1);
    const auto& v = mesh.surfaces[0].vertices;
    const glm::vec4 tint = c.arch ? K::STONE : K::WOOD;
    glm::vec2 span(1e9f, -1e9f);
    for (const MeshVertex& m : v) {
      if (testing::same_color(m.color, darken(tint, 0.15f))) {  // the hand rails
        span = {std::min(span.x, m.position.x), std::max(span.y, m.position.x)};
      }
    }
    EXPECT_NEAR(span.x, -1.88f, 1e-5) << c.arch;
    EXPECT_NEAR(span.y, 1.88f, 1e-5) << c.arch;
    // Deck pieces: lighten(tint, 0.018 (j mod 3)); each top face shows the tint on three quads.
    int pieces = 0;
    for (int k = 0; k < 3; ++k) pieces += testing::count_color(v, lighten(tint, 0.018f * float(k)));
    EXPECT_EQ(pieces, c.steps * 18) << c.arch;
    // The deck ramps to the bank at both ends and is as thick as its kind.
    for (float end : {-1.85f, 1.85f}) {
      const auto top = testing::ray_down(v, end, 2.0f, 0.0f);
      ASSERT_TRUE(top.has_value());
      EXPECT_NEAR(*top, 0.0f, 0.01f) << c.arch << " " << end;
    }
    const auto top = testing::ray_down(v, 0.0f, 2.0f, 0.0f);
    const auto under = testing::ray_down(v, 0.0f, *top - 0.001f, 0.0f);
    ASSERT_TRUE(top && under);
    EXPECT_NEAR(*top - *under, c.deck_depth, 1e-4) << c.arch;
    middle[c.arch] = *top;
  }
  // The arch crowns 0.12 higher; the step edge nearest the middle lies 0.099 from it.
  EXPECT_NEAR(middle[1] - middle[0], 0.12f * (1.0f - 0.198f * 0.198f), 2e-3);
}

TEST(LockerTest, BaseAndLidMakeTheClosedChest) {
  const Mesh chest = K::make("locker");
  const Mesh base = K::make("locker_base");
  const Mesh lid = K::make("locker_lid");
  const auto& c = chest.surfaces[0].vertices;
  const auto& b = base.surfaces[0].vertices;
  const auto& l = lid.surfaces[0].vertices;
  ASSERT_EQ(c.size(), b.size() + l.size());
  EXPECT_EQ(std::memcmp(c.data(), b.data(), b.size() * sizeof(MeshVertex)), 0);
  EXPECT_EQ(std::memcmp(c.data() + b.size(), l.data(), l.size() * sizeof(MeshVertex)), 0);
  float base_top = 0.0f, lid_low = 1.0f, lid_top = 0.0f;
  for (const MeshVertex& m : b) base_top = std::max(base_top, m.position.y);
  for (const MeshVertex& m : l) {
    lid_low = std::min(lid_low, m.position.y);
    lid_top = std::max(lid_top, m.position.y);
  }
  EXPECT_NEAR(base_top, 0.18f, 1e-6);  // the core's top, where the lid plate sits
  EXPECT_GE(lid_low, 0.125f);          // only the lock hangs below the plate
  EXPECT_NEAR(lid_top, 0.237f, 1e-6);  // the straps over the planks
  EXPECT_EQ(testing::count_color(l, darken(color_hex("caab6d"), 0.1f)), 36);  // the lock disc
}

}  // namespace
}  // namespace vellmar
