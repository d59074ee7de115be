// The coast road on a visit, opened by the scene with the real rules: a stored position and the
// fort's level to open with, the stored position read back, and steering checked against the
// save.
#pragma once

#include <optional>

#include "game/vellmar/player/pack.hpp"
#include "game/vellmar/ui/coast_road.hpp"
#include "game/vellmar/ui/tests/coastal_watch_fixture.hpp"

namespace vellmar::testing {

// Screen directions: up-right walks north (-z), down-left south (+z).
constexpr engine::ui::vec2 NORTH{0.70710678f, -0.70710678f}, SOUTH{-0.70710678f, 0.70710678f};

struct CoastRoadTest : WatchTest {
  CoastRoad* road = nullptr;
  void open_visit(std::optional<MapPoint> stored = {}, int fort_level = 1) {
    mount_watch_scene();
    Defense::state(sim())["fort_level"] = fort_level;
    if (stored) sim().player["coast_position"] = engine::Value::array({stored->x, stored->y});
    scene->VillageScene::open_coastal_watch(true);
    watch = scene->coastal_watch;
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->road);
    road = watch->road.get();
    gui.layout();
  }
  // Drops the scene, for a table's next case.
  void close_scene() {
    tree.root()->remove_child(scene->parent());
    scene = nullptr;
  }
  MapPoint stored() const {
    const engine::Value& c = scene->sim().player["coast_position"];
    return {engine::to_real(c[0]), engine::to_real(c[1])};
  }
  // The player record's save check accepts the stored position (whatever else it says of the
  // fixture's record, the position changes nothing).
  bool position_saves() {
    engine::Value without = sim().player;
    without.erase("coast_position");
    return Pack::valid(sim().player, false) == Pack::valid(without, false) &&
           engine::find(sim().player, "coast_position");
  }
  // Steers `frames` steps of 1/30 s, checking after each that the save would take the record.
  void walk(engine::ui::vec2 input, int frames) {
    for (int i = 0; i < frames; ++i) {
      road->steer(input, 1.0 / 30.0, false);
      EXPECT_TRUE(position_saves()) << "stored " << stored().x << ", " << stored().y;
    }
  }
};

}  // namespace vellmar::testing
