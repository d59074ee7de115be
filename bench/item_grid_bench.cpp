// Grid controls: building the drawing of a full 12 x 4 bag, 12 x 1 hotbar and 8 x 8 shelf (the
// pack screen's worst case), replaying it on a frame where nothing changed, and pointer motion
// during a drag, which must redraw no grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"

namespace {

using engine::Value;
using vellmar::Board;
using vellmar::Grid;

const char* const ITEMS[] = {"wood",     "rock",  "radish",       "eggplant", "wheat",
                             "charcoal", "cloth", "watering_can", "hoe",      "ore"};

struct PackScreen {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  engine::DrawList list;
  std::vector<Board*> boards;

  PackScreen() {
    gui.set_window_size({1280, 720});
    auto root = std::make_unique<engine::ui::Control>("Root");
    root->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    auto* r = tree.root()->add_child(std::move(root));
    const int sizes[3][2] = {{12, 4}, {12, 1}, {8, 8}};
    float y = 0;
    for (const auto& s : sizes) {
      auto* b = r->add_child(std::make_unique<Board>());
      b->set_position({0, y});
      b->set_cell_size(44);
      b->pack_finish = boards.size() != 2;
      Value g = Grid::create(s[0], s[1]);
      for (int i = 0; i < s[0] * s[1]; ++i) {
        const char* item = ITEMS[i % 10];
        const int amount = std::min(Grid::stack_limit(item), 1 + i % 7);
        Value marks = Value::object();
        if (i % 3 == 0 && (std::string(item) == "radish" || std::string(item) == "wheat"))
          marks["stars"] = 1 + i % 3;
        if (std::string(item) == "watering_can") marks["water"] = i % 12;
        Grid::put_at(g, item, marks, amount, {i % s[0], i / s[0]}, i + 1);
      }
      b->set_grid(g);
      b->piece_dropped.connect([](Board*, int, Grid::Cell, int) {});
      boards.push_back(b);
      y += float(s[1]) * 44 + 10;
    }
    boards[1]->active_slot = 3;
    draw();
  }
  void draw() {
    list.clear();
    gui.draw(list);
  }
};

// Every board rebuilt, as after a move that changed all three grids.
void BM_FullBoardsRebuild(benchmark::State& state) {
  PackScreen screen;
  for (auto _ : state) {
    for (Board* b : screen.boards) b->queue_redraw();
    screen.draw();
    benchmark::DoNotOptimize(screen.list.commands().data());
  }
  state.counters["commands"] = double(screen.list.commands().size());
}
BENCHMARK(BM_FullBoardsRebuild)->Unit(benchmark::kMicrosecond);

// A frame where nothing changed: the kept drawing is replayed.
void BM_FullBoardsSteadyFrame(benchmark::State& state) {
  PackScreen screen;
  for (auto _ : state) {
    screen.draw();
    benchmark::DoNotOptimize(screen.list.commands().data());
  }
}
BENCHMARK(BM_FullBoardsSteadyFrame)->Unit(benchmark::kMicrosecond);

// Pointer motion during a drag out of the bag: only the floating icon moves.
void BM_DragMotion(benchmark::State& state) {
  PackScreen screen;
  const auto send = [&](engine::InputEvent e, int mask) {
    e.button_mask = mask;
    screen.tree.input(e);
  };
  send(engine::InputEvent::mouse_motion({20, 20}, {0, 0}), 0);
  send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {20, 20}), 1);
  send(engine::InputEvent::mouse_motion({40, 30}, {20, 10}), 1);
  screen.draw();
  int redraws = 0;
  for (Board* b : screen.boards) redraws -= b->redraw_count();
  float x = 40;
  for (auto _ : state) {
    x = x > 600 ? 40 : x + 3;
    send(engine::InputEvent::mouse_motion({x, 300}, {3, 0}), 1);
    screen.draw();
  }
  for (Board* b : screen.boards) redraws += b->redraw_count();
  state.counters["grid_redraws"] = double(redraws);
}
BENCHMARK(BM_DragMotion)->Unit(benchmark::kMicrosecond);

}  // namespace
