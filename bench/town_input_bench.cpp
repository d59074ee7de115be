// What the player's input costs the town frame: the held-controls test and the target the prompt
// offers (every frame), a right click on the square at eight with every resident of the town
// drawn around the player (the foot-to-head picks, the stall's box, the offered target), a short
// left click planning its route through the streets, and a hotbar key with its notice.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/input_event.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

struct Scope {
  testing::ConfigScope config;
  Scope() {
    Catalog::init();
    Village::init();
  }
};

// The square at eight beside the grain stall, with the market's residents drawn.
struct Square {
  Scope scope;
  Village village{1};
  engine::ThreadPool pool{1};
  TownStage town{pool};
  Square() {
    village.player["training"] = "skip";
    village.clock = 480.0 / 1440.0;
    town.start(village, false, false);
    town.position_2d = {TownLayout::GRAIN_STALL.x, TownLayout::GRAIN_STALL.y + 0.95};
    town.camera_pose(true);
    refresh_residents(town, 0.0);
  }
  // The worst case for a pick: every resident of the town drawn around the player.
  void crowd_everyone() {
    const int n = int(town.residents->people.size());
    for (int i = 0; i < n; ++i) {
      const double a = 6.283185307 * i / n;
      town.actor_points[i] = {town.position_2d.x + 2.5 * std::cos(a),
                              town.position_2d.y + 2.5 * std::sin(a)};
    }
  }
  engine::InputEvent mouse(int button, bool pressed, float x, float y) const {
    engine::InputEvent e;
    e.type = engine::InputType::MOUSE_BUTTON;
    e.button = button;
    e.pressed = pressed;
    e.position = {x, y};
    return e;
  }
};

void BM_TownHeldAndOffered(benchmark::State& state) {
  Square s;
  s.crowd_everyone();
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.town.controls_blocked());
    benchmark::DoNotOptimize(current_interaction(s.town));
    benchmark::DoNotOptimize(s.town.at_morning_stall());
  }
  state.counters["residents"] = double(s.town.actor_points.size());
}
BENCHMARK(BM_TownHeldAndOffered)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A right click on empty ground of the square: every drawn resident is tried under the pointer,
// then the stall's box, then the offered target (none there).
void BM_TownRightClick(benchmark::State& state) {
  Square s;
  s.crowd_everyone();
  const engine::InputEvent press = s.mouse(engine::MOUSE_BUTTON_RIGHT, true, 40.0f, 40.0f);
  for (auto _ : state) {
    engine::InputEvent e = press;
    benchmark::DoNotOptimize(s.town.on_map_input(e));
    s.town.end_conversation();
  }
  state.counters["residents"] = double(s.town.actor_points.size());
}
BENCHMARK(BM_TownRightClick)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A short left click a few cells off: the plane point and the street route to it.
void BM_TownClickWalk(benchmark::State& state) {
  Square s;
  const MapPoint from = s.town.position_2d;
  for (auto _ : state) {
    s.town.position_2d = from;
    engine::InputEvent down = s.mouse(engine::MOUSE_BUTTON_LEFT, true, 900.0f, 420.0f);
    engine::InputEvent up = s.mouse(engine::MOUSE_BUTTON_LEFT, false, 900.0f, 420.0f);
    s.town.on_map_input(down);
    s.town.on_map_input(up);
    benchmark::DoNotOptimize(s.town.click_walk.points.size());
  }
  state.counters["route_points"] = double(s.town.click_walk.points.size());
}
BENCHMARK(BM_TownClickWalk)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_TownHotbarKey(benchmark::State& state) {
  Square s;
  engine::Input input;
  engine::Input::Scope scope(input);
  game::Controls::add_game_actions(input.map());
  int k = 0;
  for (auto _ : state) {
    engine::InputEvent e;
    e.type = engine::InputType::KEY;
    e.pressed = true;
    e.keycode = e.physical_keycode = engine::KEY_1 + (k++ % 9);
    benchmark::DoNotOptimize(s.town.handle_input(e));
  }
}
BENCHMARK(BM_TownHotbarKey)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace vellmar
