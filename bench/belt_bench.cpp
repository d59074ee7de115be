// The belt's cost: a refresh of an unchanged belt (what the town asks every frame and the village
// every 0.3 s: one fingerprint and one meal-offer check), and a selection change, which redraws
// two slots. The unchanged refresh must stay under 20 µs.
#include <benchmark/benchmark.h>

#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// A full belt of a working player: tools, a can, a rod, stacks and a bowl of rice offered.
struct Belt {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::Village v{5};
  vellmar::ActiveToolbar* belt = nullptr;

  Belt() {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
    const char* items[] = {"iron_axe", "hoe",       "watering_can", "fishing_rod",
                           "wood",     "rock",      "steamed_rice", "seed_wheat",
                           "ration",   "seed_rice", "steel_hoe",    "iron_pick"};
    engine::Value& bar = v.player["hotbar"];
    for (int i = 0; i < 12; ++i)
      vellmar::Grid::put_at(bar, items[i], engine::Value::object(), i >= 4 ? 3 : 1, {i, 0},
                            vellmar::Grid::next_id(bar));
    v.player["stamina"] = 60.0;
    v.player["hotbar_slot"] = 6;
    auto b = std::make_unique<vellmar::ActiveToolbar>();
    belt = tree.root()->add_child(std::move(b));
    vellmar::BeltHost h;
    h.sim = [this] { return &v; };
    h.meal_belt = [this]() -> const vellmar::ActiveToolbar* { return belt; };
    belt->mount(std::move(h));
    gui.layout();
  }
};

void BM_BeltUnchangedRefresh(benchmark::State& state) {
  Belt b;
  b.belt->refresh();
  const int drawn = b.belt->slots_drawn;
  for (auto _ : state) b.belt->refresh();
  state.SetLabel(b.belt->slots_drawn == drawn && b.belt->meal->visible() ? "0 slots, meal shown"
                                                                         : "redrew");
}
BENCHMARK(BM_BeltUnchangedRefresh)->Unit(benchmark::kMicrosecond);

void BM_BeltSelectionChange(benchmark::State& state) {
  Belt b;
  int i = 0;
  for (auto _ : state) vellmar::hotbar_select(b.v, ++i % 12);  // the signal refreshes the belt
}
BENCHMARK(BM_BeltSelectionChange)->Unit(benchmark::kMicrosecond);

}  // namespace
