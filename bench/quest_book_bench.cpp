// The quest book's tracking as the tracked card asks it several times a second: the repair of the
// tracked id, the options and the count of other claimable main stories, on the large village
// with every story of the catalogue open. Together they should stay under 30 µs.
#include <benchmark/benchmark.h>

#include <string>

#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/quest_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

void BM_TrackingEveryStoryOpen(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  vellmar::Village v(5);
  vellmar::testing::build_large_village(v);
  vellmar::testing::every_story_done(v);
  int open = 0;
  for (const vellmar::Quests::StoryRow& row : vellmar::Quests::STORIES()) {
    open += vellmar::Quests::story_open(v, row.id);
  }
  std::size_t options = 0;
  for (auto _ : state) {
    const std::string tracked = vellmar::Quests::ensure_default_tracked(v);
    options = vellmar::Quests::tracking_options(v).size();
    benchmark::DoNotOptimize(vellmar::Quests::other_claimable_main_count(v, tracked));
  }
  state.SetLabel(std::to_string(open) + " of " + std::to_string(vellmar::Quests::STORIES().size()) +
                 " open, " + std::to_string(options) + " options");
}
BENCHMARK(BM_TrackingEveryStoryOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
