// The village at work under its own rules, seen by its view: a freight worker's cart creaks and
// raises dust on bare earth but not on bridge planks, and the workers' strokes at the stations
// throw their debris at the benches of the building models.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/render/math3d.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

class LaborScenario : public ::testing::Test {
 protected:
  LaborScenario() {
    testing::build_mid_village(village);
    // Everyone takes a post: the freight yard's first.
    std::vector<int> places;
    for (const char* kind :
         {"freight", "smith", "timber", "workshop", "weaver", "pasture", "quarry", "kiln"})
      for (const auto& [key, house] : village.houses.items())
        if (engine::get_text(house, "kind") == kind) places.push_back(std::stoi(key));
    std::size_t next = 0;
    for (ResidentRecord& person : village.people)
      for (std::size_t tries = 0; tries < places.size(); ++tries) {
        const int site = places[next++ % places.size()];
        Economy::sign(village, person, site);
        if (engine::get_int(person, "contract", -1) == site) break;
      }
    // Every recipe bought, so the stations have something to make.
    engine::Value bought = engine::Value::array();
    for (const VlRecipe& r : ConfigDB::tables().tbRecipe.get_data_list()) bought.push_back(r.id);
    village.player["economy"]["recipes"] = bought;
    // The warehouses emptied, so the yards have room for what they cut and quarry; each station
    // works the first thing it knows how to make.
    for (auto& [key, house] : village.houses.items()) {
      if (engine::get_text(house, "kind") == "warehouse") house.erase("grid");
      const Economy::Options options = Economy::recipes(village, engine::get_text(house, "kind"));
      if (!options.empty())
        house["queue"] = engine::Value::array({engine::Value(options.begin()->first)});
    }
    world.setup(village);
    world.display(0.0);
    view = tree.root()->add_child(std::make_unique<VillageView>());
    view->start(world, true);
    view->set_size({1280.0f, 720.0f});
    // The whole village on screen, so no burst is refused for being off it.
    world.scale = 0.42;
    const MapPoint iso = Land::iso({16.0, 24.0});
    world.position = {640.0 - iso.x * world.scale, 360.0 - iso.y * world.scale};
    view->labor.quality = [] { return std::string("high"); };
    view->play_cue = [this](std::string_view id, engine::NodeId from, engine::Vec3 at, double,
                            double) {
      if (id == "wheel_creak") creaks.push_back({from, at});
    };
  }
  // One fixed step of the rules and a frame of the view; the bursts it threw.
  std::vector<LaborBurst> step() {
    const std::size_t before = view->labor.thrown();
    update(village, 0.05);
    world.display(0.05, 1.0);
    view->sync(0.05);
    const std::size_t fresh = std::min(view->labor.thrown() - before, LaborFeedback::KEPT);
    const auto& kept = view->labor.bursts();
    return {kept.end() - std::ptrdiff_t(fresh), kept.end()};
  }
  bool bridged(int cell) const {
    return std::find(village.land.bridges.begin(), village.land.bridges.end(), cell) !=
           village.land.bridges.end();
  }
  struct Creak {
    engine::NodeId cart;
    engine::Vec3 at;
  };
  testing::VillageScope config;
  Village village{5};
  World world;
  engine::SceneTree tree;
  VillageView* view = nullptr;
  std::vector<Creak> creaks;
};

TEST_F(LaborScenario, CartsCreakAndRaiseDustOnEarthAndStrokesBurstAtTheBenches) {
  // Every bench point of every station model, by kind.
  std::multimap<std::string, engine::Vec3> benches;
  for (const auto& [node, site] : view->ownership) {
    const BuildingRecord* house = village.house(site);
    if (!house) continue;
    const std::string kind = engine::get_text(*house, "kind");
    for (const Work::LocalPoint& b : Work::BENCH_LOCAL) {
      const auto row = LaborFeedback::ACTIONS().find(b.kind);
      if (b.kind != kind || row == LaborFeedback::ACTIONS().end()) continue;
      benches.emplace(kind, engine::transform_point(
                                view->world3d.global_transform(node),
                                {float(b.point.x), float(row->second.height), float(b.point.y)}));
    }
  }
  int earth_creaks = 0, other_creaks = 0, bench_bursts = 0;
  const auto near = [](engine::Vec3 a, engine::Vec3 b) { return engine::length(a - b) < 1e-3f; };
  for (int k = 0; k < 20 * 400 && (earth_creaks < 2 || bench_bursts < 3); ++k) {
    const std::size_t heard = creaks.size();
    const std::vector<LaborBurst> thrown = step();
    for (std::size_t c = heard; c < creaks.size(); ++c) {
      const engine::Vec3 at = creaks[c].at;
      const int cell = Land::index({int(std::lround(at.x)), int(std::lround(at.z))});
      ASSERT_GE(cell, 0);
      const bool earth = village.land.ground[std::size_t(cell)] == Land::EARTH && !bridged(cell);
      const bool dust = std::any_of(thrown.begin(), thrown.end(), [&](const LaborBurst& b) {
        return b.kind == "dust" && near(b.from, at);
      });
      EXPECT_EQ(dust, earth) << "a creak on cell " << cell;
      (earth ? earth_creaks : other_creaks) += 1;
    }
    for (const LaborBurst& b : thrown) {
      if (b.kind == "dust") continue;
      const bool at_bench = std::any_of(benches.begin(), benches.end(),
                                        [&](const auto& e) { return near(e.second, b.from); });
      bench_bursts += at_bench;
    }
  }
  EXPECT_GE(earth_creaks, 2);
  EXPECT_GE(bench_bursts, 3);
  // Planks laid over every earth cell: the carts still creak, and raise no dust.
  for (int i = 0; i < Land::CELL_COUNT; ++i)
    if (village.land.ground[std::size_t(i)] == Land::EARTH && !bridged(i))
      village.land.bridges.push_back(i);
  const std::size_t heard = creaks.size();
  bool dusty = false;
  for (int k = 0; k < 20 * 200 && creaks.size() < heard + 2; ++k)
    for (const LaborBurst& b : step()) dusty = dusty || b.kind == "dust";
  EXPECT_GE(creaks.size(), heard + 2);
  EXPECT_FALSE(dusty);
}

}  // namespace
}  // namespace vellmar
