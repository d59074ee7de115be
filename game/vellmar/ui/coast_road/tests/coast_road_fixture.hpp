// The coast road on a visit, opened by the scene with the real rules: a stored position and the
// fort's level to open with, the stored position read back, and steering checked against the
// save.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coast_road/coast_road.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"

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
  // The field pixel a ground point shows at through the road's camera.
  engine::ui::vec2 pixel(double x, double z) const {
    engine::Vec2 at;
    EXPECT_TRUE(engine::world_to_screen(watch->camera, {float(x), 0.0f, float(z)}, watch->size().x,
                                        watch->size().y, at));
    return {at.x, at.y};
  }
  // A left press on the field and its release `drift` pixels to the right.
  void tap(engine::ui::vec2 at, float drift = 0.0f) {
    engine::InputEvent e;
    e.type = engine::InputType::MOUSE_BUTTON;
    e.button = engine::MOUSE_BUTTON_LEFT;
    e.pressed = true;
    e.position = {at.x, at.y};
    road->field_input(e);
    e.pressed = false;
    e.position = {at.x + drift, at.y};
    road->field_input(e);
  }
  // A rod with bait in the first hotbar slot, selected, and a rested player.
  void hold_rod() {
    engine::Value& hotbar = sim().player["hotbar"];
    hotbar["pieces"] = engine::Value::array();
    ASSERT_TRUE(Grid::place(hotbar, "fishing_rod", 7, {0, 0}));
    (*Grid::at_cell(hotbar, {0, 0}))["bait"] = 3;
    sim().player["hotbar_slot"] = 0;
    sim().player["stamina"] = 100.0;
  }
  // The toolbar tips shown since the log was this long.
  std::vector<std::string> tips_since(std::size_t from) const {
    const auto& log = scene->toolbar->toast_log;
    return {log.begin() + std::ptrdiff_t(std::min(from, log.size())), log.end()};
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
