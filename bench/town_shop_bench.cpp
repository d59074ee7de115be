// The town shop page's cost on one core, against the 4 ms a frame may take: opening the page at
// the fishing hut (recipes, tackle, stock and fish under tabs) and at the general store, and a
// purchase with its answer (the hut rebuilds its page and comes back to the same place; the store
// answers in place), each with the frame's layout and draw list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/interface_frame.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/containers.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

namespace ui = engine::ui;
using vellmar::TownStage;

const char* shop_of(std::int64_t arg) { return arg == 0 ? "fish" : "goods"; }

struct Counter {
  vellmar::testing::VillageScope config;
  engine::ThreadPool pool{0};
  vellmar::Village v{1};
  TownStage town{pool};
  engine::SceneTree tree;
  ui::Gui gui{tree};
  vellmar::TownLayer* layer = nullptr;
  engine::DrawList list;

  explicit Counter(const std::string& shop) {
    vellmar::testing::load_shipped_translations();
    game::Controls::reset_state();
    v.player["training"] = "skip";
    v.player["received_rod"] = true;
    v.copper = 100000;
    v.day = 3;
    for (const char* item : {"fishing_rod", "crucian", "crucian", "carp", "bream"})
      vellmar::player_add_item(v, item);
    auto made = town.make_layer();
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    town.start(v, false, false);
    gui.set_window_size({1280, 720});
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(1280, 720);
    v.clock = std::floor(v.clock) + (shop == "fish" ? 400.0 : 600.0) / 1440.0;
    town.enter_room(shop);
    vellmar::refresh_residents(town, 0.0);
    town.speaker_id = town.shopkeeper();
    town.speaker_shop = shop;
    frame();
  }
  void frame() {
    bench::interface_frame(tree, gui, list);
  }
};

void BM_TownShopPageOpen(benchmark::State& state) {
  const std::string shop = shop_of(state.range(0));
  Counter c(shop);
  for (auto _ : state) {
    c.town.open_shop(shop);
    c.frame();  // the fit, the centring and the old page freed
  }
  state.counters["commands"] = double(c.list.commands().size());
  state.SetLabel(shop);
}
BENCHMARK(BM_TownShopPageOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TownShopPurchase(benchmark::State& state) {
  const std::string shop = shop_of(state.range(0));
  Counter c(shop);
  c.town.open_shop(shop);
  c.frame();
  const std::string item = shop == "fish" ? "fishing_rod" : "watering_can";
  const engine::Value bag = c.v.player["bag"];
  for (auto _ : state) {
    auto* buy = c.layer->panel->find_named<ui::Button>("Purchase_" + item);
    if (!buy) {
      state.SkipWithError("no buy button");
      break;
    }
    buy->grab_focus();
    buy->pressed.emit();
    c.frame();  // the hut's rebuilt page comes back to its place on this frame
    state.PauseTiming();
    c.v.player["bag"] = bag;  // room for the next one
    state.ResumeTiming();
  }
  state.SetLabel(shop == "fish" ? "fish: rebuilt" : "goods: in place");
}
BENCHMARK(BM_TownShopPurchase)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
