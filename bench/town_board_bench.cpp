// Opening the town's notice board (a taken daily beside two weekly orders) and the commons book
// (the quota cards, today's fair and the four seasons' cards), each built from the quest book and
// laid out in the town's layer for one frame; the budget is 8 ms on one core.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

struct Sheets {
  testing::VillageScope config;
  Village v{7};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  TownLayer* layer = nullptr;

  Sheets() {
    if (engine::translation_locales().empty()) engine::load_translations();
    engine::set_locale("zh_CN");
    v.day = 14 + 28 * 4;  // a fair day past the weekly board's opening
    v.clock = 10.0 / 24.0;
    v.player["training"] = "skip";
    for (const char* npc : {"home05_0", "home03_0", "home10_0"}) Quests::register_town_bond(v, npc);
    Quests::set_count(v, "board_opening", 1);
    offer("daily", {"daily_grain"});
    Quests::take(v, "daily", "daily_grain");
    offer("weekly", {"weekly_cloth", "weekly_iron"});
    Quests::set_count(v, "donated_wood", 7);
    Quests::set_count(v, "fair_deposit_2", 1);
    ItemGridRecord& bag = v.player["bag"];
    Grid::add_units(bag, "wood", Value::object(), 9, Grid::next_id(bag));
    Grid::add_units(bag, "seed_wild", Value::object(), 1, Grid::next_id(bag));
    town.sim = &v;
    std::unique_ptr<TownLayer> made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    layer->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    layer->layout({1280, 720});
    town.frame(1280, 720);
  }
  // The sheet's size and how many controls it holds, to show what was built.
  void count(benchmark::State& state) const {
    state.counters["sheet_h"] = layer->panel->combined_minimum_size().y;
    std::function<int(const engine::Node*)> nodes = [&](const engine::Node* n) {
      int k = 1;
      for (std::size_t i = 0; i < n->child_count(); ++i) k += nodes(n->child(i));
      return k;
    };
    state.counters["controls"] = nodes(layer->panel);
  }
  void offer(const char* lane, std::vector<std::string> ids) {
    Value list = Value::array();
    for (const std::string& id : ids) list.push_back(id);
    Quests::state(v)["offers"][lane] =
        Value{{"stamp", Quests::period(v.day, lane)}, {"ids", std::move(list)}};
  }
};

void BM_OpenNoticeBoard(benchmark::State& state) {
  Sheets s;
  for (auto _ : state) {
    s.town.open_quest_board();
    s.tree.process_frame(0.016);
  }
  s.count(state);
}
BENCHMARK(BM_OpenNoticeBoard)->Unit(benchmark::kMillisecond);

void BM_OpenCommonsBook(benchmark::State& state) {
  Sheets s;
  for (auto _ : state) {
    s.town.open_commons();
    s.tree.process_frame(0.016);
  }
  s.count(state);
}
BENCHMARK(BM_OpenCommonsBook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellmar
