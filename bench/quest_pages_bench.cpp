// The quest interface on the large village: the tracked quest's pin for each kind of quest
// (each should stay under 0.3 ms), the journal's today page rebuilt, and the mailbox refreshed
// with sixty letters (each under 8 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/scene/hud/scene_quest_target.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/village/quests.hpp"

namespace {

struct Mounted : bench::MountedScene {
  Mounted()
      : MountedScene(bench::large_village_past_intro) {
    drop_view();
  }
};

// One id of each kind: a commission lane, a letter errand, stories sending the player to a
// building, a crop, the weeds, the mountain, the town and the coast.
const char* const IDS[] = {"daily", "survey", "storehouse", "harvest", "seed",
                           "lift",  "gift",   "fish",       "defend",  "work"};

void BM_QuestTargetPerKind(benchmark::State& state) {
  Mounted m;
  vellmar::Village& v = m.scene->sim();
  const std::string id = IDS[state.range(0)];
  engine::Value& book = vellmar::Quests::state(v);
  book["active"]["daily"] = {{"id", "daily_grain"}, {"due", v.day}, {"start", 0}};
  vellmar::Quests::letter(v, "survey", "Survey", "Fisher", "Count the perch.", "errand");
  book["tracked"] = id;
  book["tracked_manual"] = true;
  for (auto _ : state) benchmark::DoNotOptimize(vellmar::scene_quest_target(*m.scene));
  state.SetLabel(id);
}
BENCHMARK(BM_QuestTargetPerKind)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_TodayPage(benchmark::State& state) {
  Mounted m;
  vellmar::Village& v = m.scene->sim();
  v.day = 14;  // a fair day
  m.scene->journal_section = "今日去处";
  m.scene->change_tab("任务");
  m.gui.layout();
  for (auto _ : state) {
    m.scene->rebuild();
    m.gui.layout();
    m.tree.process_frame(0.0);
  }
}
BENCHMARK(BM_TodayPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MailboxSixtyLetters(benchmark::State& state) {
  Mounted m;
  vellmar::Village& v = m.scene->sim();
  for (int i = 0; i < 60; ++i) {
    const std::string key = "letter_" + std::to_string(i);
    vellmar::Quests::letter(v, key, "乡亲来信", "邻人", "邻人来信：今年的稻子长得好。",
                            "permanent");
    if (i % 3 == 0) vellmar::Quests::state(v)["mail_meta"][key]["read"] = true;
  }
  m.scene->open_mailbox("letter_5");
  m.gui.layout();
  for (auto _ : state) {
    m.scene->mailbox_view->refresh();
    m.gui.layout();
    m.tree.process_frame(0.0);
  }
  state.SetLabel("60 letters");
}
BENCHMARK(BM_MailboxSixtyLetters)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
