// The route map's cost on one core, against the 2 ms a redraw while scrolling may take: the map
// opened at a three-way fork over a day record climbed to floor 20, then per iteration the view
// scrolled by a row (up, then back down) and the interface laid out and drawn: the faint vignette,
// the chart's rows in view with their links, labels and plates, and the cards. Opening it is
// measured too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/trail_map/trail_chart.hpp"
#include "game/vellmar/ui/trail_map/trail_map.hpp"
#include "game/vellmar/village/village.hpp"

#include <nlohmann/json.hpp>

namespace {

namespace ui = engine::ui;

struct Gate {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  ui::Gui gui{tree};
  vellmar::Village v{5};
  vellmar::ActionDialogue* box = nullptr;
  vellmar::TrailMap* map = nullptr;
  engine::DrawList list;
  int floor = 1;

  Gate() {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    gui.set_window_size({1280, 720});
    v.weather_seed = 20270103;
    vellmar::Mining::survey(v)["deepest"] = 120;
    vellmar::Mining::begin_day_trip(v, 1);
    // Up to the first gate of three routes or more above floor 10.
    engine::Value& data = vellmar::Mining::survey(v);
    for (floor = 1; floor < 60; ++floor) {
      vellmar::Mining::unlock_gate(v, floor);
      const std::vector<std::string> choices = vellmar::TrailGraph::options(data, floor);
      if (floor > 10 && choices.size() >= 3) break;
      vellmar::Mining::choose_route(v, floor, choices.front());
      vellmar::Mining::record_arrival(v, floor + 1);
    }
    box = tree.root()->add_child(std::make_unique<vellmar::ActionDialogue>());
    box->show_world = true;
    box->styles = vellmar::HudArt::dialogue_styles();
    box->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    box->hide();
    gui.layout();
  }
  void open() {
    if (map) {
      box->dismiss();
      for (int i = 0; i < 60 && box->visible(); ++i) tree.process_frame(1.0 / 60);
      tree.process_frame(0.0);
    }
    map = box->add_child(std::make_unique<vellmar::TrailMap>());
    map->present(*box, v, floor, [](const std::string&) {});
    gui.layout();
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
};

void BM_TrailMapOpen(benchmark::State& state) {
  Gate g;
  for (auto _ : state) g.open();
  state.SetLabel("floor " + std::to_string(g.floor) + ", " +
                 std::to_string(g.map->chart->steps.size()) + " cards");
}
BENCHMARK(BM_TrailMapOpen)->Unit(benchmark::kMicrosecond);

void BM_TrailMapScrollRedraw(benchmark::State& state) {
  Gate g;
  g.open();
  int step = 1, moved = 0;
  std::size_t commands = 0;
  for (auto _ : state) {
    // A row up, four times, then back down: the rows drawn change as it goes.
    g.map->scroll_rows(step);
    if (++moved == 4) {
      moved = 0;
      step = -step;
    }
    g.tree.process_frame(1.0 / 60);
    g.gui.layout();
    g.list.clear();
    g.gui.draw(g.list);
    commands = g.list.commands().size();
    benchmark::DoNotOptimize(commands);
  }
  state.SetLabel(std::to_string(g.map->chart->rows_drawn) + " rows, " + std::to_string(commands) +
                 " draw commands");
}
BENCHMARK(BM_TrailMapScrollRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
