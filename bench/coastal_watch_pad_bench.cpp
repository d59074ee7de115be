// The coastal watch's gamepad layer over a frame, in a raid of six militia against the raid
// table's foes: in deployment the layer brought up to date (`sync`, as every refresh asks) and the
// selected card inspected; in combat the inspector stepped to a unit and shown at its board
// point. The screen's own frame is not included. Budget: well inside the 4 ms of a frame.
#include <benchmark/benchmark.h>

#include "bench/mounted_scene.hpp"
#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"

namespace {

using engine::Value;

// Six grown residents enlisted, the alarm due now, the watch open past its landing, the pad
// the input.
vellmar::CoastalWatch* open_raid(bench::MountedScene& mounted) {
  vellmar::VillageScene& scene = *mounted.scene;
  vellmar::Village& v = scene.sim();
  Value roster = Value::array();
  for (int i = 1; i <= 6; ++i) {
    Value person{{"id", i},   {"name", "乡勇" + std::to_string(i)},
                 {"hp", 100}, {"mood", 80},
                 {"job", -1}, {"appearance", {{"sex", i % 2 ? "M" : "F"}}}};
    if (i % 3 == 0) person["weapon"] = "bow";
    v.people.push_back(person);
    roster.push_back(i);
  }
  Value& d = vellmar::Defense::state(v);
  d["roster"] = roster;
  d["due"] = v.day;
  d["due_clock"] = 0.0;
  vellmar::Defense::prepare(v)["beacon_seen"] = true;
  scene.VillageScene::open_coastal_watch(false);
  vellmar::CoastalWatch* watch = scene.coastal_watch;
  mounted.gui.layout();
  watch->end_intro();
  for (int i = 0; i < 60; ++i) mounted.tree.process_frame(1.0 / 20);
  game::Controls::state().mode = game::Controls::PAD;
  game::Controls::changed().emit();
  return watch;
}

void BM_CoastalWatchPadDeployment(benchmark::State& state) {
  bench::MountedScene mounted([](vellmar::VillageScene& made) {
    made.sim().player["intro_seen"] = true;
    made.sim().player["training"] = "free";
  });
  vellmar::CoastalWatch* watch = open_raid(mounted);
  vellmar::CoastalWatchPad& pad = *watch->pad_controls;
  for (auto _ : state) {
    pad.sync();
    benchmark::DoNotOptimize(pad.inspect_selection(watch->board()));
  }
  state.SetLabel(watch->inspected);
  game::Controls::reset_state();
}
BENCHMARK(BM_CoastalWatchPadDeployment)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_CoastalWatchPadCombat(benchmark::State& state) {
  bench::MountedScene mounted([](vellmar::VillageScene& made) {
    made.sim().player["intro_seen"] = true;
    made.sim().player["training"] = "free";
  });
  vellmar::CoastalWatch* watch = open_raid(mounted);
  watch->begin();
  for (int i = 0; i < 100 && engine::get_text(watch->board(), "phase") != "combat"; ++i)
    mounted.tree.process_frame(1.0 / 20);
  vellmar::CoastalWatchPad& pad = *watch->pad_controls;
  pad.handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);  // the last raider
  for (auto _ : state) benchmark::DoNotOptimize(pad.inspect_selection(watch->board()));
  state.SetLabel(watch->inspected);
  game::Controls::reset_state();
}
BENCHMARK(BM_CoastalWatchPadCombat)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
