// The hotbar lesson's spotlight: one frame of step 1's geometry (holes, cells, the card placed)
// and its decor drawn over the real pack screen with the locker open (the budget is 0.2 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/fixtures/pack_game.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::Grid;
using Spot = vellmar::HotbarTutorialSpotlight;

// The game is given the village and so is declared after it. The controls are owned by the tree;
// the pointers here only borrow them and stay good as long as the Screen lives.
struct Screen {
  vellmar::testing::VillageScope config;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  vellmar::Village v{1};
  bench::PackGame game{v};
  engine::ui::Control* root = nullptr;
  vellmar::PersonalPack* pack = nullptr;
  vellmar::SpotlightMask* mask = nullptr;
  engine::ui::Control* card = nullptr;
  engine::ui::Label* body = nullptr;
  const int site = vellmar::Land::index({2, 14});

  Screen() {
    gui.set_window_size({1280, 720});
    v.player["bag"] = Grid::pocket("pack_cloth");
    v.player["pack_kind"] = "pack_cloth";
    vellmar::Homestead::initialize(v.player);
    v.add_house(site, "locker");
    // The hoe goes in second, and the benchmark names column 1 of row 0 as its source cell, so the
    // order of this list and that cell must be kept in step.
    for (const char* item : {"sickle", "hoe", "watering_can"})
      Grid::store_piece(vellmar::inventory_grid(*v.house(site)), item, Value::object(), 1);
    auto r = std::make_unique<engine::ui::Control>("Root");
    r->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    root = tree.root()->add_child(std::move(r));
    pack = root->add_child(std::make_unique<vellmar::PersonalPack>());
    mask = root->add_child(std::make_unique<vellmar::SpotlightMask>());
    auto c = std::make_unique<engine::ui::PanelContainer>("Card");
    // The label's pointer is taken before the card is handed over. Moving the unique_ptr does not
    // move the objects, so body stays valid.
    body = c->add_child(std::make_unique<engine::ui::Label>("Body", "Drag the hoe onto the belt."));
    card = root->add_child(std::move(c));
    pack->open(&game, site);
    // One processed frame and a layout give the opened pack its rectangles before any geometry is
    // read from them.
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
};

// sync has to come first in each pass: _position_card and _draw_decor are handed no holes or
// cells, so they rely on what sync left in spot. The canvas writes to the one list throughout,
// which is why the list is cleared before each drawing.
void BM_SpotlightStepOneFrame(benchmark::State& state) {
  Screen s;
  Spot spot;
  engine::DrawList list;
  engine::ui::Canvas canvas(list);
  double t = 0.0;
  for (auto _ : state) {
    // The inputs are made afresh in every pass, so filling them, read_pack included, counts
    // towards the time.
    Spot::Inputs in;
    in.step = Spot::Step::PLACE_IN_HOTBAR;
    in.overlay = s.root;
    // Advances t and stores the new value: 60 passes make one second of the lesson, whatever the
    // real speed.
    in.elapsed = t += 1.0 / 60;
    Spot::read_pack(in, s.pack);
    // The board and cells are set after read_pack, so these are the values sync sees.
    in.source_board = s.pack->shelf;
    in.source_cell = {1, 0};
    in.dest_cell = {0, 0};
    spot.sync(in, s.mask);
    spot._position_card(s.card, s.body, s.root->size());
    list.clear();
    spot._draw_decor(canvas);
    benchmark::DoNotOptimize(list);
  }
  // The list still holds the last pass's drawing here, so both counters describe one frame and not
  // the whole run.
  state.counters["holes"] = double(spot.geometry().visual_holes.size());
  state.counters["commands"] = double(list.commands().size());
}
BENCHMARK(BM_SpotlightStepOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
