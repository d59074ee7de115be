// The canteen's seats, tables and counter slots, and the model they must match: every dish point
// lies on a modelled table top and every slot on the counter, at every level and turned.
#include <gtest/gtest.h>

#include <numbers>

#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/kit/tests/mesh_probe.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace Occ = OccupationalModels;

TEST(CanteenLayout, SeatsTablesAndSlotsKeepTheirOrder) {
  for (const auto& [level, seats] : {std::pair{0, 4}, {1, 4}, {2, 6}, {3, 8}, {5, 8}}) {
    EXPECT_EQ(Occ::canteen_seats(level).size(), std::size_t(seats)) << level;
  }
  const auto seats = Occ::canteen_seats(3);
  EXPECT_DOUBLE_EQ(seats[0].pos.x, 0.24);
  EXPECT_NEAR(seats[0].pos.y, 0.185, 1e-12);
  EXPECT_DOUBLE_EQ(seats[0].yaw, 0.0);
  EXPECT_NEAR(seats[0].dish[0], 0.24, 1e-12);
  EXPECT_NEAR(seats[0].dish[1], 0.285, 1e-12);
  EXPECT_NEAR(seats[0].dish[2], 0.365, 1e-12);
  EXPECT_NEAR(seats[1].pos.y, 0.695, 1e-12);
  EXPECT_DOUBLE_EQ(seats[1].yaw, std::numbers::pi);
  EXPECT_EQ(Occ::canteen_tables(0), Occ::canteen_tables(1));
  EXPECT_EQ(Occ::canteen_tables(5), Occ::canteen_tables(3));
  const auto slots = Occ::canteen_counter_slots();
  EXPECT_EQ(slots[0], (std::array<double, 3>{-0.34, 0.295, -0.3}));
  EXPECT_EQ(slots[3], (std::array<double, 3>{-0.34, 0.295, 0.3}));
  EXPECT_DOUBLE_EQ(Occ::CANTEEN_COUNTER_Y, 0.295);
}

// A ray down from just above every dish point meets a table top at CANTEEN_TABLE_Y, and from
// above every counter slot the counter at CANTEEN_COUNTER_Y: for the canteen and the restaurant,
// at every level, as built and turned as the dining rules turn a rotated canteen.
TEST(CanteenLayout, DishesAndSlotsStandOnTheModel) {
  testing::VillageScope config;
  for (const char* kind : {"canteen", "restaurant"}) {
    for (int level = 1; level <= 3; ++level) {
      const Mesh mesh = VillageMesh::make(kind, level);
      ASSERT_EQ(mesh.surfaces.size(), 1u);
      const std::vector<MeshVertex>& flat = mesh.surfaces[0].vertices;
      const std::vector<MeshVertex> turned = testing::quarter_turned(flat);
      auto expect_on = [&](const std::vector<MeshVertex>& v, double x, double y, double z) {
        const std::optional<float> hit =
            testing::ray_down(v, float(x), float(y) + 0.004f, float(z));
        ASSERT_TRUE(hit.has_value()) << kind << " " << level << " at " << x << ", " << z;
        EXPECT_NEAR(*hit, y, 1e-4) << kind << " " << level << " at " << x << ", " << z;
      };
      for (const Occ::CanteenSeatRecord& s : Occ::canteen_seats(level)) {
        expect_on(flat, s.dish[0], Occ::CANTEEN_TABLE_Y, s.dish[2]);
      }
      for (const auto& slot : Occ::canteen_counter_slots()) {
        expect_on(flat, slot[0], slot[1], slot[2]);
        expect_on(turned, slot[2], slot[1], -slot[0]);
      }
      // The rules' own seats of a rotated canteen, from its lot centre.
      Village village(1);
      const int site = Land::index({6, 14});
      village.add_house(site, "canteen", true);
      (*village.house(site))["level"] = level;
      const Cell anchor = Land::cell(site);
      const Extent size = village.lot_size(site, "canteen");
      const MapPoint centre{anchor.x + (size.w - 1) / 2.0, anchor.y + (size.h - 1) / 2.0};
      const auto seats = Canteen::world_seats(village, site);
      ASSERT_EQ(seats.size(), Occ::canteen_seats(level).size());
      for (const Canteen::SeatRecord& s : seats) {
        expect_on(turned, s.dish[0] - centre.x, s.dish[1], s.dish[2] - centre.y);
      }
    }
  }
}

}  // namespace
}  // namespace vellmar
