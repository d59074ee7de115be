// The daily reports page over a long log, rebuilt and laid out the way the book does when a
// report arrives or a page is turned: the newest page and an old page of a 5,000-entry log. Each
// should stay under 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/testing/quest_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {
    drop_view();
    // Half stored lines with the old tech-point mark, half news records of several kinds.
    vellmar::Village& v = scene->sim();
    v.reports = engine::Value::array();
    for (int i = 0; i < 5000; ++i) {
      if (i % 2 == 0)
        v.reports.push_back(vellmar::News::day_line(1 + i / 20, "仓库里添了一批木料　科技点 +1"));
      else
        v.reports.push_back(engine::Value{{"day", 1 + i / 20},
                                          {"key", "DINING_FILLED"},
                                          {"args", {"林小满", "bean_stew", 2}}});
    }
    scene->change_tab("日报");
    gui.layout();
  }
  void rebuild() {
    scene->rebuild();
    gui.layout();
    tree.process_frame(0.0);
  }
};

void BM_ReportsNewestPageOfFiveThousand(benchmark::State& state) {
  Mounted m;
  for (auto _ : state) m.rebuild();
  state.SetLabel("5000 entries, page 1");
}
BENCHMARK(BM_ReportsNewestPageOfFiveThousand)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ReportsOldPageOfFiveThousand(benchmark::State& state) {
  Mounted m;
  m.scene->report_page = 150;
  for (auto _ : state) m.rebuild();
  state.SetLabel("5000 entries, page 151");
}
BENCHMARK(BM_ReportsOldPageOfFiveThousand)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
