// The village view's people: each resident an anchor with torso and ground shadow, placed on the
// ground, tilted to the slope only after moving, lifted when seated, gazing and cleaned up, and
// drawn by the frame's own camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/life/village_life.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

class ViewFiguresTest : public testing::StockTest {
 protected:
  ViewFiguresTest() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    view.sync(0.016);
  }
  void put(std::int64_t id, MapPoint p, bool eating = false) {
    Puppet& puppet = world.people[id];
    puppet.position = Land::iso(p);
    puppet.record = engine::Value{{"id", id}, {"x", p.x}, {"y", p.y}, {"eating", eating}};
  }
  engine::Vec3 at(engine::NodeId n) const {
    return engine::translation_of(view.world3d.global_transform(n));
  }
  engine::Vec3 up(engine::NodeId n) const {
    return engine::normalize(
        engine::transform_vector(view.world3d.global_transform(n), {0.0f, 1.0f, 0.0f}));
  }
  // A ground point on a slope: the walking height changes across it.
  MapPoint slope() const {
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      const Cell c = Land::cell(i);
      const MapPoint p{c.x + 0.3, c.y + 0.3};
      const double dx = view.actor_height({p.x + 0.06, p.y}) - view.actor_height({p.x - 0.06, p.y});
      if (std::abs(dx) > 0.01 && view.actor_height(p) > Terrain::WATERLINE) return p;
    }
    return {-1.0, -1.0};
  }
  // A dry ground point whose neighbour one cell east is dry too.
  MapPoint dry() const {
    for (int i = 0; i < Land::CELL_COUNT; ++i) {
      const Cell c = Land::cell(i);
      const MapPoint p{double(c.x), double(c.y)};
      if (view.actor_height(p) > -0.1 && view.actor_height({p.x + 1.0, p.y}) > -0.1) return p;
    }
    return {-1.0, -1.0};
  }
  World world;
  VillageView view;
};

TEST_F(ViewFiguresTest, PeopleStandOnTheGroundWithTorsoAndShadow) {
  const MapPoint p = dry();
  ASSERT_GE(p.x, 0.0);
  put(5, p);
  put(6, {p.x + 1.0, p.y}, true);
  // The player beside them, so the camera has all three on screen.
  village.player["x"] = p.x + 0.5;
  village.player["y"] = p.y + 0.5;
  view.sync(0.016);
  ASSERT_EQ(view.actors.size(), 2u);
  const VillageView::Figure& f = view.actors.at(5);
  const double ground = view.actor_height(p);
  EXPECT_NEAR(at(f.node).y, ground + 0.014, 1e-5);
  EXPECT_NEAR(at(f.node).x, p.x, 1e-4);
  EXPECT_NEAR(at(f.torso).y - at(f.node).y,
              Stature::WORLD_SCALE * Stature::head_point({0.0f, 1.26f, 0.0f}).y, 1e-5);
  EXPECT_NEAR(at(f.shadow).y, ground + 0.029, 1e-4);
  EXPECT_EQ(view.world3d.node(f.torso)->name, "Torso");
  EXPECT_EQ(view.world3d.node(f.shadow)->name, "GroundShadow");
  // A seated diner floats 0.065 above the ground.
  const VillageView::Figure& diner = view.actors.at(6);
  EXPECT_NEAR(at(diner.node).y, view.actor_height({p.x + 1.0, p.y}) + 0.065, 1e-5);
  // Both and the player are drawn, each with a shadow.
  EXPECT_TRUE(view.crowd.holds(f.node));
  EXPECT_EQ(view.crowd.drawn(), 3);
  // People gone between frames leave no node or member behind.
  const engine::NodeId node = f.node;
  world.people.clear();
  view.sync(0.016);
  EXPECT_TRUE(view.actors.empty());
  EXPECT_FALSE(view.world3d.alive(node));
  EXPECT_FALSE(view.crowd.holds(node));
  EXPECT_EQ(view.crowd.drawn(), 1);
}

TEST_F(ViewFiguresTest, ShadowTiltFollowsTheSlopeOnlyAfterMoving) {
  const MapPoint p = slope();
  ASSERT_GE(p.x, 0.0);
  put(9, p);
  view.sync(0.016);
  const VillageView::Figure& f = view.actors.at(9);
  const engine::Vec3 tilt = up(f.shadow);
  EXPECT_LT(tilt.y, 0.99999f);  // leaning with the slope
  // Standing still, and moving less than 0.06, keeps the tilt where it was sampled.
  view.sync(0.016);
  EXPECT_NEAR(engine::dot(up(f.shadow), tilt), 1.0, 1e-6);
  put(9, {p.x + 0.04, p.y});
  view.sync(0.016);
  EXPECT_NEAR(engine::dot(up(f.shadow), tilt), 1.0, 1e-6);
  EXPECT_NEAR(at(f.shadow).x, p.x + 0.04, 1e-4);
  EXPECT_NEAR(f.slope_sample.x, p.x, 1e-6);
  // Past 0.06 from the sample it is tilted afresh.
  put(9, {p.x + 0.2, p.y});
  view.sync(0.016);
  EXPECT_NEAR(f.slope_sample.x, p.x + 0.2, 1e-6);
  // place_shadow on water lies flat at the waterline.
  view.place_shadow(f.shadow, p, Terrain::WATERLINE - 0.2);
  EXPECT_NEAR(up(f.shadow).y, 1.0, 1e-6);
  EXPECT_NEAR(at(f.shadow).y, Terrain::WATERLINE + 0.029, 1e-5);
}

TEST_F(ViewFiguresTest, GazeTurnsToThePlayerOrTheChatPartner) {
  put(3, {6.0, 6.0});
  put(4, {8.0, 6.0});
  village.player["x"] = 10.0;
  village.player["y"] = 9.0;
  view.sync(0.016);
  const CrowdMember* m = view.crowd.member(view.actors.at(3).node);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->target.has_value());
  EXPECT_NEAR(m->target->x, 10.0, 1e-9);
  // Inside the manor the player draws no gaze; a chat partner still does.
  village.player["inside_manor"] = true;
  VillageLife::of(village).talking[3] = world.people.at(4).record;
  view.sync(0.016);
  m = view.crowd.member(view.actors.at(3).node);
  ASSERT_TRUE(m->target.has_value());
  EXPECT_NEAR(m->target->x, 8.0, 1e-4);
  EXPECT_TRUE(m->chatting);
  EXPECT_FALSE(view.crowd.member(view.actors.at(4).node)->target.has_value());
}

// The map jumps (a click on the minimap, a story's camera): the frame after the jump draws the
// people on the new screen, as a frame that was there already does, not those of the old one.
TEST_F(ViewFiguresTest, AJumpOfTheMapDrawsTheNewScreensPeopleInItsFirstFrame) {
  const MapPoint p = dry();
  ASSERT_GE(p.x, 0.0);
  put(5, p);
  put(6, {p.x + 1.0, p.y});
  const auto look_at = [this](MapPoint q) {
    const MapPoint iso = Land::iso(q);
    world.scale = 1.0;
    world.position = {640.0 - iso.x, 360.0 - iso.y};
  };
  const MapPoint far_off{p.x + 40.0, p.y - 40.0};
  look_at(far_off);
  view.sync(0.016);
  view.sync(0.016);
  const int away = view.crowd.drawn();
  look_at(p);
  view.sync(0.016);
  const int jumped = view.crowd.drawn();
  view.sync(0.016);
  EXPECT_EQ(jumped, view.crowd.drawn()) << "the first frame at the new place culled by the old";
  EXPECT_GE(jumped, away + 2) << "the two drawn";
  look_at(far_off);
  view.sync(0.016);
  EXPECT_EQ(view.crowd.drawn(), away) << "the first frame away still draws the two";
}

}  // namespace
}  // namespace vellmar
