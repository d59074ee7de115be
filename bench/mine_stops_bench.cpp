// The camp desks' cost on one core, against the 4 ms a frame may take: the town's mine-mouth desk
// opening the picker over a village whose deepest floor is 120 (six pages, the foot's four
// cards), a page turn (the cards rebuilt and laid out), one frame of the open picker laid out and
// drawn (ropeway, rail and four card pictures), one trail vignette drawn at card and ropeway
// size, and the gate's trade page built with every section and laid out.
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
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;

// The town stage over a village, its layer laid out at 1280 x 720, the hunter met.
struct Mouth {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  ui::Gui gui{tree};
  vellmar::Village v{5};
  engine::ThreadPool pool{0};
  vellmar::TownStage town{pool};
  vellmar::TownLayer* layer = nullptr;
  vellmar::MineStops* picker = nullptr;
  engine::DrawList list;

  Mouth() {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
    vellmar::Mining::survey(v)["deepest"] = 120;
    vellmar::Quests::set_count(v, "hunter_sword", 1);
    v.player["training"] = "skip";
    town.sim = &v;
    std::unique_ptr<vellmar::TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(1280, 720);
    gui.layout();
  }
  void open() {
    picker = town.open_mine_stops();
    gui.layout();
    tree.process_frame(0.0);  // the page before is freed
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

// The gate's page with all three sections: the five offers, eight goods to sell and two drops
// held for the player; built anew and laid out, as after every trade.
void BM_HunterTradeOpen(benchmark::State& state) {
  Mouth m;
  vellmar::ItemGridRecord& bag = m.v.player["bag"];
  for (const char* item : {"fang", "bristle", "wild_fruit", "shed_antler", "wood", "rock",
                           "reed_arrow", "copper_ore"})
    vellmar::Grid::add_units(bag, item, engine::Value::object(), 4, vellmar::Grid::next_id(bag));
  vellmar::Quests::set_count(m.v, "lost_fang", 2);
  vellmar::Quests::set_count(m.v, "lost_bristle", 1);
  for (auto _ : state) {
    m.town.open_hunter_trade(true, "");
    m.gui.layout();
    m.tree.process_frame(0.0);
  }
  state.counters["sheet_h"] = m.layer->panel->size().y;
}
BENCHMARK(BM_HunterTradeOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
