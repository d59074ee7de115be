// The quest journal's heaviest sheets, each rebuilt and laid out the way a book rebuild does it:
// the stories with every story of the catalogue open, the letters with sixty in the mailbox, and
// the fish atlas with every species of every season. Each should stay under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/quest_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace {

struct Mounted : bench::MountedScene {
  explicit Mounted(const char* sheet)
      : MountedScene(bench::large_village_past_intro) {
    drop_view();
    scene->journal_section = sheet;
    scene->change_tab("任务");
    gui.layout();
  }
  // One rebuild of the open page, its layout and the frame that frees the old page.
  void rebuild() {
    scene->rebuild();
    gui.layout();
    tree.process_frame(0.0);
  }
};

void BM_JournalStoriesEveryStory(benchmark::State& state) {
  Mounted m("乡里纪事");
  vellmar::Village& v = m.scene->sim();
  // Every counter at its target: every story of the catalogue is open and ready.
  vellmar::testing::every_story_done(v);
  for (auto _ : state) m.rebuild();
  state.SetLabel(std::to_string(vellmar::Quests::STORIES().size()) + " stories");
}
BENCHMARK(BM_JournalStoriesEveryStory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_JournalSixtyLetters(benchmark::State& state) {
  Mounted m("来信");
  vellmar::Village& v = m.scene->sim();
  for (int i = 0; i < 60; ++i) {
    const std::string key = "letter_" + std::to_string(i);
    vellmar::Quests::letter(v, key, "乡亲来信", "邻人", "邻人来信：今年的稻子长得好。",
                            "permanent");
    if (i % 3 == 0) vellmar::Quests::state(v)["mail_meta"][key]["read"] = true;
  }
  for (auto _ : state) m.rebuild();
  state.SetLabel("60 letters");
}
BENCHMARK(BM_JournalSixtyLetters)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_JournalFullAtlas(benchmark::State& state) {
  Mounted m("河海鱼志");
  vellmar::Village& v = m.scene->sim();
  m.scene->atlas_all_seasons = true;
  engine::Value& guide = vellmar::Quests::state(v)["guide"];
  for (const vellmar::VlFish& f : vellmar::ConfigDB::tables().tbFish.get_data_list()) {
    guide[f.id] = engine::Value{{"river", 3}, {"sea", 1}};
    vellmar::Quests::set_count(v, "length_cm_" + f.id, 20);
  }
  for (auto _ : state) m.rebuild();
  state.SetLabel(std::to_string(vellmar::ConfigDB::tables().tbFish.get_data_list().size()) +
                 " species");
}
BENCHMARK(BM_JournalFullAtlas)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
