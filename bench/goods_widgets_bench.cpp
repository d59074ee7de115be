// The goods widgets: the pointer moving over one piece under the item card (the budget is
// 0.01 ms a motion: the card only moves), and one refresh of the trade desk's trays with a full
// bag and crate, laid out again (the budget is 1 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/trade/consignment_trays.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;

// fill wraps its index with a literal 8, so the length of this list and that number must change
// together.
const char* const ITEMS[] = {"wood", "rock", "radish", "charcoal", "cloth", "hay", "ore", "grain"};

// Stores one piece per cell of the grid, with amounts running 1 to 5 and round again. The offset
// picks the starting item: with offset 3, piece 0 is 1 charcoal and piece 5 is 1 wood. A 12 by 2
// bag gets 24 calls.
void fill(Value& grid, int offset) {
  const int cells = int(engine::get_int(grid, "w") * engine::get_int(grid, "h"));
  for (int i = 0; i < cells; ++i)
    Grid::store_piece(grid, ITEMS[(i + offset) % 8], Value::object(), 1 + i % 5);
}

// Both pointers are null until the Screen constructor sets them, and sim() dereferences village,
// so a host must not be mounted before that.
struct Host : vellmar::TradeDeskHost {
  vellmar::Village* village = nullptr;
  vellmar::ItemDetailCard* card = nullptr;
  vellmar::Village& sim() override { return *village; }
  bool can_trade_at_dock() override { return true; }
  vellmar::ItemDetailCard* item_card() override { return card; }
};

// Members are built in the order written: config before the village, and the tree before the gui
// that is given it. The raw control pointers refer to objects the tree owns.
struct Screen {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::Village v{1};
  Host host;
  engine::ui::Control* root = nullptr;
  vellmar::ItemDetailCard* card = nullptr;

  Screen() {
    gui.set_window_size({1280, 720});
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    r->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    root = tree.root()->add_child(std::move(r));
    card = root->add_child(std::make_unique<vellmar::ItemDetailCard>());
    const int dock = vellmar::Land::index({9, 13});
    v.add_house(dock, "market");
    v.MARKET = dock;
    v.player["bag"] = Grid::create(12, 2);
    fill(v.player["bag"], 0);
    // A different offset from the bag's makes the crate start with charcoal where the bag starts
    // with wood.
    fill(v.consignment["box"], 3);
    v.consignment["date"] = v.day;
    host.village = &v;
    host.card = card;
  }
  void frame() {
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
};

// The board starts at (40, 40) with cells of 40, so its first cell spans 40 to 80 both ways. The
// motions stay at x 52 to 58 and y 55 to 59, and the pattern repeats after 35 of them.
void BM_PointerOverOnePiece(benchmark::State& state) {
  Screen s;
  auto* board = s.root->add_child(std::make_unique<vellmar::Board>("Bag"));
  board->set_position({40, 40});
  board->set_cell_size(40);
  board->set_grid(s.v.player["bag"]);
  s.card->watch_grid(board, s.v, [&s] { return s.v.day; });
  // One frame lays the board out before the first motion has to find a piece under the pointer.
  s.frame();
  int i = 0;
  for (auto _ : state) {
    // Within the first cell, never quite still.
    auto m = engine::InputEvent::mouse_motion({52.0f + float(i % 7), 55.0f + float(i % 5)}, {1, 0});
    ++i;
    s.tree.input(m);
  }
  // A count of one means a single description served every motion. Any other count marks the run
  // as failed, so a timing that includes rebuilding the card is never reported as a good one.
  if (s.card->describes() != 1) state.SkipWithError("the card was rebuilt");
}
BENCHMARK(BM_PointerOverOnePiece)->Unit(benchmark::kMicrosecond);

// The trays are sized, mounted and taken through one frame before the loop, so the first build is
// not timed. Layout belongs to the measured work, since refresh alone would leave its cost out.
void BM_DeskRefresh(benchmark::State& state) {
  Screen s;
  auto* trays = s.root->add_child(std::make_unique<vellmar::ConsignmentTrays>());
  trays->set_size({900, 600});
  trays->mount(s.host);
  s.frame();
  for (auto _ : state) {
    trays->refresh();
    s.gui.layout();
    benchmark::DoNotOptimize(trays->estimate_label->text());
  }
}
BENCHMARK(BM_DeskRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
