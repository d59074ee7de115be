// The building window in the large village: a refresh that finds nothing changed (a granary, a
// kiln with workers, a restaurant), and a granary's details rebuilt after a change of goods,
// estimate card included.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

// The scene as the window reaches it, doing nothing.
struct QuietHost : vellmar::BuildingBookHost {
  vellmar::Village* village = nullptr;
  // Dereferences the pointer unchecked, so `village` must be set before the window asks for its
  // sim; Desk does this in its constructor.
  vellmar::Village& sim() override { return *village; }
  vellmar::ItemDetailCard* item_card() override { return nullptr; }
  void alert(const std::string&) override {}
  void refresh_ui() override {}
  void work_action(int) override {}
  void open_register(const std::string&, int) override {}
  void begin_relocate(int) override {}
  void prompt_demolish(int) override {}
  void begin_mill_chest_selection(int, bool) override {}
  void open_resident(std::int64_t) override {}
  bool in_reach(const std::string&, std::int64_t) override { return true; }
  void open_storage(int) override {}
  bool can_trade_at_dock() override { return true; }
  void open_trade_desk(int) override {}
  engine::Value storage_target(int, const std::string&, const std::string&) override {
    return engine::Value::object();
  }
  void walk_to(const engine::Value&) override {}
  vellmar::MapPoint avatar_point() override { return {0.0, 0.0}; }
  double click_range() override { return 12.0; }
  void sync_world() override {}
};

// Member order matters: `config` is built before the village and outlives it, `gui` is built on
// `tree`, and `host` only borrows the village.
struct Desk {
  vellmar::testing::VillageScope config;
  vellmar::Village village{1};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  QuietHost host;
  // Borrowed: the scene tree owns the window, so the pointer is good only as long as `tree` lives.
  vellmar::BuildingBook* book = nullptr;
  Desk() {
    vellmar::testing::load_shipped_translations();
    vellmar::testing::build_large_village(village);
    // The clock is a fraction of the day, so 0.4 is 0.4 * 24 = 9.6 hours, or 09:36. Set after the
    // village is built, so it holds whatever time the building left.
    village.clock = 0.4;
    gui.set_window_size({1280, 720});
    host.village = &village;
    book = tree.root()->add_child(std::make_unique<vellmar::BuildingBook>());
    book->game = &host;
  }
  // Needs at least one site of `kind`, since `front()` on an empty list is undefined.
  void open(const char* kind, bool granary = false) {
    const int site = village.sites(kind).front();
    // Marked before the window opens, so its first page is already a granary's.
    if (granary) (*village.house(site))["granary"] = true;
    book->open(&host, site, "details");
    // One frame and one layout run here, outside the timed loop.
    tree.process_frame(1.0 / 60);
    gui.layout();
  }
};

void UnchangedRefresh(benchmark::State& state, const char* kind, bool granary) {
  Desk desk;
  desk.open(kind, granary);
  // Read after opening, so the builds that opening causes don't count.
  const int built = desk.book->rebuilds;
  for (auto _ : state) desk.book->refresh();
  if (desk.book->rebuilds != built) state.SkipWithError("an unchanged refresh rebuilt the page");
}
// The first name only labels the case; the rest are passed on as `kind` and `granary`.
BENCHMARK_CAPTURE(UnchangedRefresh, granary, "warehouse", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UnchangedRefresh, kiln, "kiln", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UnchangedRefresh, restaurant, "restaurant", false)
    ->Unit(benchmark::kMicrosecond);

void GranaryRebuild(benchmark::State& state) {
  Desk desk;
  desk.open("warehouse", true);
  const int built = desk.book->rebuilds;
  for (auto _ : state) {
    // Without a new revision this would time the unchanged refresh instead.
    ++desk.village.inventory_revision;
    desk.book->refresh();
  }
  // A total for the run, not a rate: 500 iterations that each rebuild once show 500.
  state.counters["rebuilds"] = double(desk.book->rebuilds - built);
}
BENCHMARK(GranaryRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
