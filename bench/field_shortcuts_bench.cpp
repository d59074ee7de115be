// The field shortcuts' refresh with 60 farm lots in the village (fifteen full blocks), the
// player standing at one of them and holding a hoe: both searches (the nearest field and the lot
// ahead), the texts, the key badges and the place beside the belt. The interface refreshes every
// 0.3 s and after each action, so this must stay well under 0.05 ms.
#include <benchmark/benchmark.h>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/fields/field_shortcuts.hpp"

namespace {

void BM_FieldShortcutsSync(benchmark::State& state) {
  bench::MountedScene mounted{[](vellmar::VillageScene& s) {
    auto village = std::make_unique<vellmar::Village>(1);
    village->player["intro_seen"] = true;
    village->player["training"] = "done";
    s.install(std::move(village));
    s.stage_initial_terrain = false;
  }};
  vellmar::VillageScene& scene = *mounted.scene;
  vellmar::Village& v = scene.sim();
  int blocks = 0, first = -1;
  for (int y = 12; y < 44 && blocks < 15; ++y) {
    for (int x = 4; x < 30 && blocks < 15; x += 2) {
      const int cell = vellmar::Land::index({x, y});
      bool open = true;
      for (int q = 1; q <= 4 && open; ++q)
        open = vellmar::till_error(v, cell + q * vellmar::Land::CELL_COUNT).empty();
      if (!open) continue;
      for (int q = 1; q <= 4; ++q) v.add_house(cell + q * vellmar::Land::CELL_COUNT, "farm");
      if (first < 0) first = cell + vellmar::Land::CELL_COUNT;
      ++blocks;
    }
  }
  engine::Value& bar = v.player["hotbar"];
  vellmar::Grid::put_at(bar, "hoe", engine::Value::object(), 1, {11, 0}, 9001);
  v.player["hotbar_slot"] = 11;
  const vellmar::MapPoint at = vellmar::Land::lot_point(first);
  v.player["x"] = at.x - 0.3;
  v.player["y"] = at.y;
  vellmar::FieldShortcut& shortcut = *scene.field_removal;
  shortcut.sync();
  for (auto _ : state) {
    shortcut.sync();
    benchmark::DoNotOptimize(shortcut.fill->position());
  }
  state.SetLabel(std::to_string(v.sites("farm").size()) + " farm lots, " +
                 (shortcut.fill->visible() ? "shown" : "hidden"));
}
BENCHMARK(BM_FieldShortcutsSync)->Unit(benchmark::kMicrosecond);

}  // namespace
