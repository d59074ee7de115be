// The village register rebuilding its page in the large village (forty residents): a kiln's
// posts with the post roster, its production orders, a canteen's menu, an armory's muster with
// ten members and thirty candidates, and its platforms. A rebuild follows a press, not every
// frame; the busiest page should stay under 4 ms, and an idle frame with the register open
// costs no rebuild at all.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {
    drop_view();
    vellmar::Village& v = scene->sim();
    engine::Value& roster = vellmar::Defense::state(v)["roster"];
    roster = engine::Value::array();
    for (const char* recipe : {"kiln_charcoal", "kiln_iron", "kiln_bronze"})
      vellmar::Economy::ledger(v)["recipes"].push_back(recipe);
    for (std::size_t i = 0; i < v.people.size() && roster.size() < 10; ++i)
      roster.push_back(engine::get_int(v.people[i], "id"));
  }
  // Opens the register on the first building of the kind; false when the village has none.
  bool open(const char* kind, const char* page) {
    const std::vector<int> sites = scene->sim().sites(kind);
    if (sites.empty()) return false;
    scene->open_village_book(page, sites.front());
    gui.layout();
    tree.process_frame(0.0);
    book = dynamic_cast<vellmar::VillageRegister*>(scene->village_book);
    return book != nullptr;
  }
  // What a press does: the page rebuilt, laid out, and the old page freed at the frame's end.
  void rebuild() {
    book->refresh();
    gui.layout();
    tree.process_frame(0.0);
  }
  vellmar::VillageRegister* book = nullptr;
};

void RegisterRebuild(benchmark::State& state, const char* kind, const char* page) {
  Mounted m;
  if (!m.open(kind, page)) {
    state.SkipWithError("no such building in the large village");
    return;
  }
  for (auto _ : state) m.rebuild();
  state.SetLabel(m.book->tab + ", " + std::to_string(m.scene->sim().people.size()) + " residents");
}
// A frame with the register open and nothing pressed: no rebuild, only layout and the tree.
void RegisterIdleFrame(benchmark::State& state) {
  Mounted m;
  if (!m.open("armory", "编队")) {
    state.SkipWithError("no armory in the large village");
    return;
  }
  const int built = m.book->rebuilds;
  for (auto _ : state) {
    m.gui.layout();
    m.tree.process_frame(1.0 / 60);
  }
  if (m.book->rebuilds != built) state.SkipWithError("an idle frame rebuilt the page");
}
BENCHMARK(RegisterIdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(RegisterRebuild, kiln_posts, "kiln", "详情")
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(RegisterRebuild, kiln_orders, "kiln", "工位")
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(RegisterRebuild, canteen_menu, "canteen", "工位")
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(RegisterRebuild, armory_muster, "armory", "编队")
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(RegisterRebuild, armory_platforms, "armory", "platforms")
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
