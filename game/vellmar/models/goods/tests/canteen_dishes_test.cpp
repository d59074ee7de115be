// Canteen dishes: one mesh per id for the process, the rice bowl for any other id.
#include "game/vellmar/models/goods/canteen_dishes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/vellmar/models/kit/tests/mesh_probe.hpp"

namespace vellmar {
namespace {

TEST(CanteenDishes, EveryDishBuildsOnceAndStaysSmall) {
  const std::vector<std::string_view>& ids = canteen_dishes::dish_ids();
  EXPECT_EQ(ids.size(), 16u);
  EXPECT_EQ(std::set<std::string_view>(ids.begin(), ids.end()).size(), ids.size());
  std::set<std::size_t> sizes;
  for (const std::string_view id : ids) {
    const Mesh& m = canteen_dishes::mesh(id);
    ASSERT_EQ(m.surfaces.size(), 1u) << id;
    const auto& v = m.surfaces[0].vertices;
    EXPECT_GT(v.size(), 60u) << id;
    EXPECT_EQ(m.surfaces[0].material, architecture_material());
    for (const MeshVertex& p : v) {
      // On the table top, within a dish's reach of its origin, and nothing glows.
      EXPECT_GE(p.position.y, -1e-6f) << id;
      EXPECT_LT(p.position.y, 0.11f) << id;
      EXPECT_LT(std::hypot(p.position.x, p.position.z), 0.16f) << id;
      EXPECT_EQ(p.color.a, 1.0f) << id;
    }
    EXPECT_EQ(&canteen_dishes::mesh(id), &m) << id;
    sizes.insert(v.size());
  }
  EXPECT_GT(sizes.size(), 8u);  // the dishes differ, not one bowl sixteen times
}

TEST(CanteenDishes, AnUnknownIdGetsTheRiceBowlUnderItsOwnId) {
  const Mesh& a = canteen_dishes::mesh("no_such_dish");
  const Mesh& b = canteen_dishes::mesh("another_missing_dish");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(&canteen_dishes::mesh("no_such_dish"), &a);
  ASSERT_EQ(a.surfaces.size(), 1u);
  const auto& va = a.surfaces[0].vertices;
  const auto& vb = b.surfaces[0].vertices;
  ASSERT_EQ(va.size(), vb.size());
  for (std::size_t i = 0; i < va.size(); ++i) EXPECT_EQ(va[i].position, vb[i].position);
  // A porcelain bowl of rice: porcelain and rice, no chopsticks of bamboo.
  EXPECT_GT(testing::count_color(va, color_hex("eae4d4")), 0);
  EXPECT_GT(testing::count_color(va, color_hex("f5f1e6")), 0);
  EXPECT_EQ(testing::count_color(va, color_hex("c8a86b")), 0);
  // The steamed rice is its own dish: a blue bowl with chopsticks.
  const auto& rice = canteen_dishes::mesh("steamed_rice").surfaces[0].vertices;
  EXPECT_GT(testing::count_color(rice, color_hex("5f8299")), 0);
  EXPECT_GT(testing::count_color(rice, color_hex("c8a86b")), 0);
}

}  // namespace
}  // namespace vellmar
