// The strike of a contracted worker's tool, told to the view: a working hour of the village's
// own rules with a contracted smith, weaver and hauler drawn by the crowd from their puppets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/render/camera.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

using testing::at;
constexpr double NONE = std::numeric_limits<double>::infinity();

class CrowdContactTest : public testing::StockTest {
 protected:
  CrowdContactTest() {
    testing::load_shipped_translations();
    village.copper = 5000;
    village.clock = testing::hour(8);
    root = scene.add(engine::Node3D{});
    crowd.setup(scene, root, nullptr, nullptr);
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.target = {16.0f, 0.0f, 24.0f};
    camera.position = {36.0f, 30.0f, 44.0f};
    camera.ortho_height = 70.0f;  // the whole village on screen
    camera.far_plane = 200.0f;
  }
  std::int64_t hire(int site, const char* name) {
    testing::add_resident(village, name);
    ResidentRecord& person = village.people.back();
    const Cell c = Land::cell(Economy::station(village, site));
    person["x"] = c.x;
    person["y"] = c.y;
    EXPECT_FALSE(Economy::sign(village, person, site).empty()) << name;
    return engine::get_int(person, "id");
  }
  engine::NodeId child() {
    engine::Node3D n;
    n.parent = root;
    return scene.add(std::move(n));
  }
  // One frame: the anchors follow the puppets' ground points and the crowd draws them.
  void draw(double dt) {
    crowd.begin(camera, 1280.0f, 720.0f);
    for (const auto& [id, puppet] : world.people) {
      auto [slot, fresh] = anchors.try_emplace(id);
      if (fresh) slot->second.node = child();
      const double x = engine::get_real(puppet.record, "x"),
                   y = engine::get_real(puppet.record, "y");
      scene.set_transform(slot->second.node, engine::translation({float(x), 0.0f, float(y)}));
      crowd.put(slot->second, puppet, dt, int(village.day), {NONE, NONE}, false);
    }
    crowd.finish();
  }

  engine::World scene;
  engine::NodeId root = 0;
  engine::Camera camera;
  World world;
  Crowd crowd;
  std::map<std::int64_t, CrowdAnchor> anchors;
};

TEST_F(CrowdContactTest, AWorkingHourStrikesOncePerMarkerForTheSmithAndTheWeaverOnly) {
  BuildingRecord& store = build(0, 14, "warehouse");
  for (int i = 0; i < 4; ++i) {
    stack(inventory_grid(store), "wool", 5);
    stack(inventory_grid(store), "iron", 3);
    stack(inventory_grid(store), "wood", 3);
  }
  build(2, 30, "weaver");
  build(6, 30, "smith");
  build(0, 20, "freight");
  village.player["economy"]["recipes"] = engine::Value::array({"weaver_cloth", "smith_hoe"});
  const std::int64_t weaver = hire(at(2, 30), "织工");
  const std::int64_t smith = hire(at(6, 30), "铁匠");
  const std::int64_t hauler = hire(at(0, 20), "脚夫");
  world.setup(village);
  world.display(0.0);
  std::map<std::int64_t, int> told, expected;
  crowd.bench_contact.connect([&](const engine::Value& r) { ++told[engine::get_int(r, "id")]; });
  const CrowdBake& bake = crowd.bake();
  const double contact = bake.contact_seconds / bake.clip("work/BuildHammer")->seconds;
  const double lift = bake.lift_seconds / bake.clip("work/PickUp")->seconds;
  std::map<std::int64_t, double> cycle;
  // Until both are at their benches (fetching the wool and iron first), then one hour of work.
  const auto at_work = [&](std::int64_t id) {
    const auto p = world.people.find(id);
    return p != world.people.end() && p->second.activity == "work";
  };
  for (int s = 0; s < 20000 && !(at_work(smith) && at_work(weaver)); ++s) {
    update(village, 0.05);
    world.display(0.05);
    draw(0.05);
  }
  ASSERT_TRUE(at_work(smith) && at_work(weaver));
  told.clear();
  const int steps = int(std::lround(village.DAY / 24.0 / 0.05));  // one hour
  for (int s = 0; s < steps; ++s) {
    update(village, 0.05);
    world.display(0.05);
    // The markers a working smith's and weaver's cycle passes this frame, from the puppets alone.
    for (const auto& [id, p] : world.people) {
      const double before = cycle.contains(id) ? cycle[id] : -1.0;
      const bool still = p.activity == "work" && p.work_cycle >= 0.0 &&
                         engine::get_text(p.record, "work_action").empty();
      cycle[id] = still ? p.work_cycle : -1.0;
      if (!still || before < 0.0) continue;
      const std::string kind = engine::get_text(p.record, "work_kind");
      const double mark = kind == "smith" ? contact : kind == "weaver" ? lift : -1.0;
      // The cycle counts strokes: a marker is passed each time its place in a stroke is, going
      // forward by less than a stroke (a new batch starting from 0 passes none).
      const double now = p.work_cycle, gone = now - before;
      const double from = before - std::floor(before);
      if (mark >= 0.0 && gone > 0.0 && gone < 1.0 &&
          ((from < mark && mark <= from + gone) ||
           (from < mark + 1.0 && mark + 1.0 <= from + gone)))
        ++expected[id];
    }
    draw(0.05);
  }
  EXPECT_GT(expected[smith], 0) << "the smith struck in the hour";
  EXPECT_GT(expected[weaver], 0) << "the weaver lifted in the hour";
  EXPECT_EQ(told[smith], expected[smith]);
  EXPECT_EQ(told[weaver], expected[weaver]);
  EXPECT_EQ(told[hauler], 0);
}

TEST_F(CrowdContactTest, NoStrikeWithoutAListenerOrOverAWholeClip) {
  const CrowdAnchor a{child(), 0, 0};
  scene.set_transform(a.node, engine::translation({16.0f, 0.0f, 24.0f}));
  Puppet miner;
  miner.activity = "work";
  miner.record = engine::Value{{"id", 3}, {"work_kind", "mine"}, {"work_tool", "iron_pick"}};
  const auto frames = [&](int n, double dt) {
    for (int i = 0; i < n; ++i) {
      crowd.begin(camera, 1280.0f, 720.0f);
      crowd.put(a, miner, dt, 1, {NONE, NONE}, false);
      crowd.finish();
    }
  };
  frames(60, 0.05);  // nobody listens: nothing is worked out
  int told = 0;
  engine::Connection c = crowd.bench_contact.connect([&](const engine::Value&) { ++told; });
  frames(60, 0.05);  // three seconds of pick strokes, 0.86 s each
  EXPECT_GE(told, 3);
  EXPECT_LE(told, 4);
  told = 0;
  frames(10, 0.9);  // each frame a whole stroke and more: no strike is told
  EXPECT_EQ(told, 0);
  c.disconnect();
}

}  // namespace
}  // namespace vellmar
