// The regional map page on the large village, as a frame loop sees it (interface logic and the
// draw list; no GPU): every frame of its opening behind the fan, the slowest reported against
// the 16 ms frame (budget), and one frame of dragging the zoomed map (budget 4 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/interface_frame.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// One village serves both benchmarks. The config scope is declared first, so it is in place before
// the village is built and is destroyed after it.
vellmar::Village& large_village() {
  static vellmar::testing::VillageScope config;
  static std::unique_ptr<vellmar::Village> v = [] {
    auto made = std::make_unique<vellmar::Village>(1);
    vellmar::testing::build_large_village(*made);
    return made;
  }();
  return *v;
}

// Stands in for the game around the page with fixed answers: no visit to the town, no backdrop
// picture, a walk route that is just its two end points, and one tracked pin. Only the village
// behind it is a full one.
struct Host final : vellmar::MapPageHost {
  vellmar::TownLayout layout;
  vellmar::Village* sim() const override { return &large_village(); }
  bool visiting_town() const override { return false; }
  vellmar::MapPoint manor_gate() const override { return {10.5, 11.64}; }
  std::string town_room() const override { return {}; }
  vellmar::MapPoint town_position() const override { return vellmar::TownLayout::RETURN; }
  std::optional<vellmar::MapPoint> plot_door(const std::string&) const override { return {}; }
  std::vector<vellmar::MapPoint> town_walk_route(vellmar::MapPoint a,
                                                 vellmar::MapPoint b) const override {
    return {a, b};
  }
  const vellmar::TownLayout* town_layout() const override { return &layout; }
  game::WorldPicture* backdrop(const std::string&) const override { return nullptr; }
  engine::Value tracked_pin() const override {
    return engine::Value{{"region", "coast"}, {"p", {3.5, -30.0}}, {"title", "T"}, {"label", "L"}};
  }
  void start_atlas_trip(const std::string&, vellmar::MapPoint, bool) override {}
};

// The gui is built on the tree, so the tree must stay declared before it. The tree owns the map
// page, and the map pointer only refers to it.
struct Page {
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  Host host;
  vellmar::SettlementMap* map = nullptr;
  engine::DrawList list;
  Page() {
    // Called for its side effect: the village is built here at the latest, not inside the first
    // measured frame.
    large_village();
    gui.set_window_size({1016, 520});
    auto m = std::make_unique<vellmar::SettlementMap>();
    m->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    map = tree.root()->add_child(std::move(m));
    // One frame runs before any host is mounted; the opening benchmark makes its Page with the
    // timer paused, so this frame is not in its figures.
    step();
  }
  // One frame of the loop; answers its seconds.
  double step() {
    const auto t0 = std::chrono::steady_clock::now();
    bench::interface_frame(tree, gui, list);
    game::note_frame_drawn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
};

void BM_MapPageOpeningFrames(benchmark::State& state) {
  // Kept across all iterations, so it ends as the worst frame of every opening, while frames
  // restarts at each mount and reports the last opening only.
  double slowest = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::reset_display();
    game::note_frame_drawn();
    // An opening needs a page that is not mounted yet, so each iteration makes its own. Its making
    // is untimed, but its destruction at the end of the iteration is timed.
    Page page;
    state.ResumeTiming();
    page.map->mount(&page.host);
    frames = 0;
    // Runs until the page is built and the fan is gone; the fan is not read before built() holds.
    // The cap of 200 frames ends an opening that would not finish.
    while ((!page.map->built() || page.map->fan->visible()) && frames < 200) {
      // Only the frames compete for the slowest; the mount call above counts in the iteration's
      // time but not here.
      slowest = std::max(slowest, page.step());
      ++frames;
    }
  }
  state.counters["slowest_frame_ms"] = slowest * 1000.0;
  state.counters["frames"] = frames;
  // The display state lives outside the Page, so it is cleared for whatever runs next.
  game::reset_display();
}
BENCHMARK(BM_MapPageOpeningFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapPagePanFrame(benchmark::State& state) {
  game::reset_display();
  Page page;
  page.map->mount(&page.host);  // no display: built at once
  page.map->zoom_at(3.0f, {0.0f, 0.0f});
  page.step();
  // The sign flips after each pass: one drag goes from x 500 to 512, the next from 500 to 488. The
  // moves cancel out in pairs, so a long run does not keep pushing the map one way.
  float dx = 12.0f;  // past the tap slop: a drag, never a pick
  for (auto _ : state) {
    auto press = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {500, 260});
    press.button_mask = 1;
    page.tree.input(press);
    auto move = engine::InputEvent::mouse_motion({500 + dx, 260}, {dx, 0});
    move.button_mask = 1;
    page.tree.input(move);
    auto release =
        engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, {500 + dx, 260});
    page.tree.input(release);
    // The whole press, move and release reach the page before this single frame, so an iteration
    // is one drag and one frame.
    page.step();
    dx = -dx;
  }
  // The page's own running count, read once after the loop and not divided by the iterations.
  state.counters["framings"] = double(page.map->camera_frames);
}
BENCHMARK(BM_MapPagePanFrame)->Unit(benchmark::kMillisecond);

}  // namespace
