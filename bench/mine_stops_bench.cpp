// The mine-stop picker's cost on one core, against the 4 ms a frame may take: opening it over a
// village whose deepest floor is 120 (six pages, the foot's four cards), a page turn (the
// cards rebuilt and laid out), one frame of the open picker laid out and drawn (ropeway, rail and
// four card pictures), and one trail vignette drawn at card and ropeway size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/town/town_desk_stand_in.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;

struct Mouth {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  ui::Gui gui{tree};
  vellmar::Village v{5};
  vellmar::TownDesk* desk = nullptr;
  vellmar::MineStops* picker = nullptr;
  engine::DrawList list;

  Mouth() {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
    vellmar::Mining::survey(v)["deepest"] = 120;
  }
  void open() {
    if (desk) desk->queue_free();
    tree.process_frame(0.0);
    desk = tree.root()->add_child(
        std::make_unique<vellmar::TownDesk>("MINE_STOPS_TITLE", "MINE_DEEPEST", "BOOK_CLOSE"));
    desk->village = &v;
    gui.layout();
    picker = desk->body->add_child(std::make_unique<vellmar::MineStops>());
    picker->setup(*desk, desk->modal());
    gui.layout();
  }
};

void BM_MineStopsOpen(benchmark::State& state) {
  Mouth m;
  for (auto _ : state) m.open();
  state.SetLabel(std::to_string(m.picker->ropeway->child_count()) + " cards");
}
BENCHMARK(BM_MineStopsOpen)->Unit(benchmark::kMicrosecond);

void BM_MineStopsPageTurn(benchmark::State& state) {
  Mouth m;
  m.open();
  int step = 1;
  for (auto _ : state) {
    if (m.picker->page == int(m.picker->pages.size()) - 1) step = -1;
    if (m.picker->page == 0) step = 1;
    m.picker->turn_page(step);
    m.gui.layout();
    m.tree.process_frame(0.0);  // the cards of the page before are freed
  }
}
BENCHMARK(BM_MineStopsPageTurn)->Unit(benchmark::kMicrosecond);

void BM_MineStopsFrame(benchmark::State& state) {
  Mouth m;
  m.open();
  for (auto _ : state) {
    m.tree.process_frame(1.0 / 60);
    m.gui.layout();
    m.list.clear();
    m.gui.draw(m.list);
  }
  state.counters["commands"] = double(m.list.commands().size());
}
BENCHMARK(BM_MineStopsFrame)->Unit(benchmark::kMicrosecond);

void BM_TrailSceneRedraw(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  ui::Gui gui{tree};
  gui.set_window_size({1280, 720});
  auto* scene = tree.root()->add_child(std::make_unique<vellmar::TrailScene>());
  scene->setup("hunt");
  scene->set_size({float(state.range(0)), float(state.range(1))});
  engine::DrawList list;
  for (auto _ : state) {
    list.clear();
    gui.draw(list);
  }
  std::size_t triangles = 0;
  for (const auto& c : list.commands()) triangles += c.points.size() / 3;
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_TrailSceneRedraw)->Args({160, 90})->Args({888, 340})->Unit(benchmark::kMicrosecond);

}  // namespace
