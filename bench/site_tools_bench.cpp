// The site tools' cost on a frame that sees a pad press: a step of the placement cursor (the
// plot, the safe-area projection, the pan and the preview), a step of the chest focus during a
// mill's chest pick, and opening and closing the demolish card.
#include <benchmark/benchmark.h>

#include "bench/mounted_scene.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using vellmar::Land;

void set_up(vellmar::VillageScene& s) {
  s.sim().player["intro_seen"] = true;
  s.sim().player["training"] = "free";
}

void press(vellmar::VillageScene& s, int button) {
  s.handle_pad_button(button, true);
  s.handle_pad_button(button, false);
}

// Right and left in turn, so the cursor stays near the avatar and the view keeps its pan.
void BM_PadCursorStep(benchmark::State& state) {
  bench::MountedScene m(set_up);
  vellmar::VillageScene& s = *m.scene;
  s.choose("home");
  bool right = true;
  for (auto _ : state) {
    press(s, right ? engine::PAD_BUTTON_DPAD_RIGHT : engine::PAD_BUTTON_DPAD_LEFT);
    right = !right;
  }
  state.SetLabel(s.pad_build_lot >= 0 ? "on the grid" : "off the grid");
}
BENCHMARK(BM_PadCursorStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_MillChestFocusStep(benchmark::State& state) {
  bench::MountedScene m(set_up);
  vellmar::VillageScene& s = *m.scene;
  vellmar::Village& v = s.sim();
  for (int x = 14; x <= 28; ++x)
    for (int y = 14; y <= 26; ++y) v.land.ground[Land::index({x, y})] = Land::GRASS;
  v.land.ground[Land::index({21, 20})] = Land::WATER;
  v.add_house(Land::index({20, 21}) + Land::CELL_COUNT, "locker");
  v.add_house(Land::index({19, 20}) + Land::CELL_COUNT, "locker");
  v.add_house(Land::index({21, 19}) + 4 * Land::CELL_COUNT, "locker");
  const int mill = Land::index({20, 20});
  v.add_house(mill, "water_pestle");
  s.begin_mill_chest_selection(mill, true);
  for (auto _ : state) press(s, engine::PAD_BUTTON_DPAD_RIGHT);
  state.SetLabel(s.world->mill_chest_focus >= 0 ? "focused" : "no chest");
}
BENCHMARK(BM_MillChestFocusStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_DemolishCardOpenAndClose(benchmark::State& state) {
  bench::MountedScene m(set_up);
  vellmar::VillageScene& s = *m.scene;
  const vellmar::Cell manor = Land::cell(s.sim().manor_site);
  const int home = Land::index({manor.x - 4, manor.y + 4});
  s.sim().add_house(home, "home");
  for (auto _ : state) {
    s.prompt_demolish_site(home);
    s._close_demolish_confirm();
    m.tree.process_frame(0.0);  // the closed card is freed
  }
}
BENCHMARK(BM_DemolishCardOpenAndClose)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
