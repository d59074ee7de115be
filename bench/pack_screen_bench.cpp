// The pack screen: one refresh with a 24-cell building stock open, a full bag and belt and the
// sell-back lists rebuilt, laid out and drawn (the budget is 3 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/interface_frame.hpp"
#include "bench/fixtures/pack_game.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

const char* const ITEMS[] = {"wood", "rock", "radish", "charcoal", "cloth", "hay", "ore", "grain"};

// Makes one store call per cell, w * h in all, and ignores what each call returns. The offset
// shifts where the item cycle starts, and counts run 1 to 5: with offset 5 on a 6 by 4 grid, i = 0
// stores 1 hay and i = 3 wraps to index 0 and stores 4 wood.
void fill(Value& grid, int offset) {
  const int cells = int(engine::get_int(grid, "w") * engine::get_int(grid, "h"));
  for (int i = 0; i < cells; ++i)
    Grid::store_piece(grid, ITEMS[(i + offset) % 8], Value::object(), 1 + i % 5);
}

// Members are built in the order declared and destroyed in reverse, so `tree` must stay above
// `gui` and `v` above `game`, which are constructed from them.
struct Screen {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::DrawList list;
  vellmar::Village v{1};
  bench::PackGame game{v};
  // Not owned: the tree holds the pack through its root control, so this pointer is good only
  // while the node stays there.
  vellmar::PersonalPack* pack = nullptr;
  const int site = vellmar::Land::index({0, 14});

  Screen() {
    gui.set_window_size({1280, 720});
    v.player["bag"] = Grid::pocket("pack_cloth");
    v.player["pack_kind"] = "pack_cloth";
    vellmar::Homestead::initialize(v.player);
    v.add_house(site, "warehouse");
    // Replaces the warehouse's own grid, so the stock has 24 cells whatever size the house came
    // with.
    vellmar::inventory_grid(*v.house(site)) = Grid::create(6, 4);
    fill(v.player["bag"], 0);
    Grid::store_piece(v.player["hotbar"], "wood_axe", Value::object(), 1);
    Grid::store_piece(v.player["hotbar"], "wood_axe", Value::object(), 1);
    fill(v.player["hotbar"], 3);
    fill(vellmar::inventory_grid(*v.house(site)), 5);
    auto root = std::make_unique<engine::ui::Control>("Root");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    pack = tree.root()
               ->add_child(std::move(root))
               ->add_child(std::make_unique<vellmar::PersonalPack>());
    pack->open(&game, site);
    // One frame here keeps the first layout and draw out of the timed loop.
    frame();
  }
  void frame() {
    bench::interface_frame(tree, gui, list);
  }
};

void BM_PackRefreshWithShelf(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.pack->refresh();
    s.frame();
    benchmark::DoNotOptimize(s.list);
  }
}
BENCHMARK(BM_PackRefreshWithShelf)->Unit(benchmark::kMicrosecond);

}  // namespace
