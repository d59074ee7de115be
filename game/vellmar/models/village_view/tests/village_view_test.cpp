// The village view over a small village: the camera over the world layer, what each sync
// rebuilds, picking and walking heights, and bad input.
#include "game/vellmar/models/village_view/village_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using engine::ui::vec2;
using testing::at;

class VillageViewTest : public testing::StockTest {
 protected:
  VillageViewTest() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  // Steps the world layer and the view one frame.
  void frame() {
    world.display(0.016);
    view.sync(0.016);
  }
  // The screen point of a ground point.
  vec2 screen(double x, double h, double y) const {
    const auto p = view.project({x, h, y});
    EXPECT_TRUE(p.has_value());
    return p.value_or(vec2{-1.0f});
  }
  // Centres the camera on a map point at scale 1.
  void aim(MapPoint p) {
    const MapPoint iso = Land::iso(p);
    world.scale = 1.0;
    world.position = {640.0 - iso.x, 360.0 - iso.y};
    view.sync_camera();
  }
  World world;
  VillageView view;
};

TEST_F(VillageViewTest, CameraFollowsTheWorldLayer) {
  const MapPoint cell = Land::iso({3.0, 5.0});
  const engine::Vec3 g = VillageView::grid_point({float(cell.x), float(cell.y)});
  EXPECT_NEAR(g.x, 3.0, 1e-4);
  EXPECT_EQ(g.y, 0.0f);
  EXPECT_NEAR(g.z, 5.0, 1e-4);
  world.scale = 1.0;
  world.position = {0.0, 0.0};
  view.sync_camera();
  EXPECT_NEAR(view.camera.ortho_height, 15.91, 0.005);
  const engine::Vec3 off = view.camera.position - view.camera.target;
  EXPECT_FLOAT_EQ(off.x, 20.0f);
  EXPECT_FLOAT_EQ(off.y, 20.0f);
  EXPECT_FLOAT_EQ(off.z, 20.0f);
  // At ground height the picture and the world layer agree: a cell lands where the map draws it.
  const vec2 s = screen(3.0, 0.0, 5.0);
  EXPECT_NEAR(s.x, cell.x, 0.5);
  EXPECT_NEAR(s.y, cell.y, 0.5);
  world.scale = 2.0;
  view.sync_camera();
  EXPECT_NEAR(view.camera.ortho_height, 15.91 / 2.0, 0.005);
  // A control without size leaves the camera as it was.
  view.set_size({0.0f, 0.0f});
  world.scale = 1.0;
  view.sync_camera();
  EXPECT_NEAR(view.camera.ortho_height, 15.91 / 2.0, 0.005);
  EXPECT_EQ(view.pick({10, 10}).site, -1);
  EXPECT_EQ(view.pick_cell({10, 10}), -1);
  EXPECT_FALSE(std::isfinite(view.pick_ground_point({10, 10}).x));
}

TEST_F(VillageViewTest, SyncRebuildsOnlyWhatChanged) {
  EXPECT_EQ(view.counters.terrain_builds, 1);
  ASSERT_TRUE(view.terrain_ready());
  EXPECT_GT(view.models.size(), 0u);
  const std::string before = village.houses.dump();
  const ViewCounters first = view.counters;
  frame();
  EXPECT_EQ(view.counters.terrain_builds, first.terrain_builds);
  EXPECT_EQ(view.counters.prop_builds, first.prop_builds);
  EXPECT_EQ(view.counters.models_made, first.models_made);
  EXPECT_EQ(village.houses.dump(), before);  // the view never writes the village
  // A land refresh with the same ground kinds rebuilds the props, not the terrain.
  village.land.refresh();
  frame();
  EXPECT_EQ(view.counters.terrain_builds, first.terrain_builds);
  EXPECT_EQ(view.counters.prop_builds, first.prop_builds + 1);
  EXPECT_EQ(view.counters.prop_nodes_added, first.prop_nodes_added);
  // One new building: one new model and one new node, on its site.
  const ViewCounters second = view.counters;
  const int kiln = testing::large_detail::find_lot(village, "kiln");
  ASSERT_GE(kiln, 0);
  village.add_house(kiln, "kiln");
  frame();
  EXPECT_EQ(view.counters.models_made, second.models_made + 1);
  EXPECT_EQ(view.counters.prop_nodes_added, second.prop_nodes_added + 1);
  bool found = false;
  for (const auto& [node, site] : view.ownership) found = found || site == kiln;
  EXPECT_TRUE(found);
  // A changed ground kind rebuilds the terrain.
  village.land.ground[std::size_t(at(2, 2))] = Land::EARTH;
  village.land.refresh();
  frame();
  EXPECT_EQ(view.counters.terrain_builds, first.terrain_builds + 1);
  EXPECT_EQ(view.surface_state, village.land.ground);
}

TEST_F(VillageViewTest, DayNightAndWeatherReachTheWorld) {
  // Homes, inns, clinics, smithies, markets and armouries hang a lamp.
  const int home = testing::large_detail::find_lot(village, "home");
  ASSERT_GE(home, 0);
  village.add_house(home, "home");
  village.clock = 0.5;
  frame();
  EXPECT_NEAR(view.last_night, 0.0, 1e-9);
  EXPECT_TRUE(view.sun().enabled);
  EXPECT_FALSE(view.moon().enabled);
  village.clock = 0.0;
  frame();
  EXPECT_NEAR(view.last_night, 1.0, 1e-9);
  EXPECT_FALSE(view.sun().enabled);
  EXPECT_NEAR(view.moon().energy, 0.23, 1e-6);
  EXPECT_FALSE(view.shafts_on);
  EXPECT_TRUE(view.world3d.environment.fog.enabled);
  // Every building's lamp is lit at midnight and put out by day.
  ASSERT_FALSE(view.lamps.empty());
  for (engine::NodeId lamp : view.lamps) EXPECT_TRUE(view.world3d.visible_in_tree(lamp));
  village.clock = 0.5;
  frame();
  for (engine::NodeId lamp : view.lamps) EXPECT_FALSE(view.world3d.node(lamp)->visible);
  struct Case {
    double night, scale;
  };
  for (const Case c :
       {Case{0.0, 0.0}, Case{0.2, 0.0}, Case{0.54, 0.5}, Case{0.88, 1.0}, Case{1.0, 1.0}})
    EXPECT_NEAR(VillageView::lamp_scale(c.night), c.scale, 1e-9) << c.night;
  EXPECT_GT(VillageView::lamp_scale(0.21), 0.0);
}

TEST_F(VillageViewTest, PicksPeopleBuildingsWaterAndGround) {
  const int site = testing::large_detail::find_lot(village, "kiln");
  ASSERT_GE(site, 0);
  village.add_house(site, "kiln");
  frame();
  engine::NodeId node = 0;
  for (const auto& [id, s] : view.ownership)
    if (s == site) node = id;
  ASSERT_NE(node, 0u);
  aim(Land::lot_point(site));
  const engine::Vec3 centre = engine::transform_point(
      view.world3d.global_transform(node), view.world3d.node(node)->mesh->bounds().center());
  const vec2 on_building = screen(centre.x, centre.y, centre.z);
  EXPECT_EQ(view.pick(on_building).site, site);
  EXPECT_EQ(view.pick(on_building).person, -1);
  // A person standing in front of the building (toward the camera) is picked instead.
  Puppet person;
  person.position = Land::iso({centre.x + 1.2, centre.z + 1.2});
  world.people[77] = person;
  view.sync(0.0);
  world.people.erase(77);  // gone again before the next frame: nothing may keep it
  const vec2 feet = screen(centre.x + 1.2, view.actors.at(77).at.y, centre.z + 1.2);
  EXPECT_EQ(view.pick({feet.x, feet.y - 8.0f}).person, 77);
  EXPECT_EQ(view.pick({feet.x, feet.y - 8.0f}).site, -1);
  view.sync(0.0);
  EXPECT_TRUE(view.actors.empty());
  EXPECT_EQ(view.pick({feet.x, feet.y - 8.0f}).person, -1);

  // Open water gives a point on the surface, not on the bed.
  int water = -1;
  for (int i = 0; i < Land::CELL_COUNT && water < 0; ++i) {
    const Cell c = Land::cell(i);
    bool open = true;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        open = open && Land::index({c.x + dx, c.y + dy}) >= 0 &&
               village.land.ground[std::size_t(Land::index({c.x + dx, c.y + dy}))] == Land::WATER;
    if (open) water = i;
  }
  ASSERT_GE(water, 0);
  const Cell wc = Land::cell(water);
  aim({double(wc.x), double(wc.y)});
  const vec2 on_water = screen(wc.x, Terrain::WATERLINE, wc.y);
  const MapPoint hit = view.pick_ground_point(on_water);
  EXPECT_NEAR(hit.x, wc.x, 0.05);
  EXPECT_NEAR(hit.y, wc.y, 0.05);
  EXPECT_EQ(view.pick_cell(on_water), water);

  // The town path west of the land gives a point but no cell.
  const MapPoint path{Land::TOWN_PATH.position.x + 1.0, Land::TOWN_PATH.position.y + 0.5};
  aim(path);
  const double h = view.terrain->ground_height(path);
  const MapPoint on_path = view.pick_ground_point(screen(path.x, h, path.y));
  EXPECT_NEAR(on_path.x, path.x, 0.05);
  EXPECT_NEAR(on_path.y, path.y, 0.05);
  EXPECT_EQ(view.pick_cell(screen(path.x, h, path.y)), -1);
}

TEST_F(VillageViewTest, BridgeDecksRaiseWalkers) {
  // A flat 3-cell span along x over open ground.
  const MapPoint centre{8.0, 30.0};
  const Walkway span{centre, 3, false, true};
  for (int x = 5; x <= 11; ++x)
    for (int y = 29; y <= 31; ++y) world.bridge_walks[Cell{x, y}] = {span};
  const double ground = view.terrain->walking_height(centre);
  EXPECT_NEAR(view.actor_height(centre), std::max(0.54, ground), 1e-6);
  // Down the ramp the deck blends back to the ground, never below it.
  double last = view.actor_height(centre);
  for (double along = 1.0; along <= 3.2; along += 0.2) {
    const MapPoint p{centre.x + along, centre.y};
    const double h = view.actor_height(p);
    EXPECT_LE(h, last + 1e-9) << along;
    EXPECT_GE(h, view.terrain->walking_height(p) - 1e-9) << along;
    last = h;
  }
  EXPECT_NEAR(last, view.terrain->walking_height({centre.x + 3.2, centre.y}), 1e-6);
  // The deck counts for the ground pick too.
  aim(centre);
  const MapPoint on_deck = view.pick_ground_point(screen(centre.x, 0.54, centre.y));
  EXPECT_NEAR(on_deck.x, centre.x, 0.05);
  EXPECT_NEAR(on_deck.y, centre.y, 0.05);
}

TEST(VillageViewBare, WithoutAVillageNothingBreaks) {
  World world;  // no village bound
  VillageView view;
  view.start(world, true);
  view.set_size({640.0f, 360.0f});
  view.sync(0.016);
  view.sync_camera();
  bool done = false;
  view.rebuild_props(false, false, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(view.pick({10, 10}).site, -1);
  EXPECT_EQ(view.pick_cell({10, 10}), -1);
  EXPECT_EQ(view.actor_height({1, 1}), 0.0);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

TEST_F(VillageViewTest, TheBeaconStandsByTheCoastRoadWithItsSmokeHidden) {
  const engine::Node3D* tower = view.world3d.node(view.beacon.tower);
  ASSERT_NE(tower, nullptr);
  const engine::Vec3 at = engine::translation_of(tower->transform);
  EXPECT_FLOAT_EQ(at.x, coastal_beacon::POSITION.x);
  EXPECT_FLOAT_EQ(at.z, coastal_beacon::POSITION.z);
  EXPECT_FALSE(view.world3d.node(view.beacon.smoke)->visible);
  view.beacon.signal_at(1.5);
  EXPECT_TRUE(view.world3d.node(view.beacon.smoke)->visible);
  EXPECT_EQ(view.beacon.smoke_paint->params.at(coastal_beacon::SIGNAL_TIME).v[0], 1.5f);
  view.start(world, false);  // entering again builds no second tower
  int towers = 0;
  view.world3d.each([&](engine::NodeId, const engine::Node3D& n) { towers += n.name == "CoastalBeacon"; });
  EXPECT_EQ(towers, 1);
}

}  // namespace
}  // namespace vellmar
