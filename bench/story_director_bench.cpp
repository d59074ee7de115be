// The village story director in the large test village: staging a cast of six round the player
// and ending the story (bonds, walk offs, everything hidden given back), one frame of that story
// with everyone turned to the speaker and the camera following, one frame of six visitors walking
// off (without a renderer the figures are painted: the director's own work), and one frame of the
// guide walking the player back from the coast (the village view brought up to date with it).
// Budget: staging and ending under 2 ms (once a story, behind a fade), each frame under 0.2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/mounted_scene.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::Value;
using vellmar::VillageScene;
using vellmar::VillageStoryDirector;

constexpr double FRAME = 1.0 / 60.0;

Value six_fold_story() {
  namespace s = vellmar::SystemStories;
  return s::_pack(
      "B1", "S",
      Value::array({"gu", "xu_wanqing", "gu_tong", "shen_aqin", "shen_chao", "zhou_jing"}),
      Value::array({s::_line("gu", "旗杆立起来了，木料是村里自己的。"),
                    s::_line("xu_wanqing", "我记下了，回头写进簿子里。")}));
}

struct Director {
  bench::MountedScene mounted{
      [](VillageScene& made) { bench::install_large_village(made, "done"); }};
  VillageScene& scene = *mounted.scene;
  VillageStoryDirector& d = *scene.story_director;
  vellmar::MapPoint at;

  Director() {
    d.has_display = [] { return false; };  // no fades: the staging runs at once
    const vellmar::MapPoint gate = scene.manor_gate();
    at = {gate.x + 0.3, gate.y + 1.2};
    stand();
  }
  void stand() {
    scene.sim().player["x"] = at.x;
    scene.sim().player["y"] = at.y;
  }
  // Ends the story: each line shown whole, then passed.
  void read_all() {
    for (int i = 0; i < 8 && d.active; ++i) d.cancel_or_advance();
  }
  // The figures freed meanwhile leave the tree.
  void settle() { mounted.tree.process_frame(0.0); }
};

void BM_StageAndEndSixFoldCast(benchmark::State& state) {
  Director b;
  const Value story = six_fold_story();
  for (auto _ : state) {
    b.d.play_story(story);
    b.read_all();
    state.PauseTiming();
    b.d.clear_departing();
    b.settle();
    state.ResumeTiming();
  }
  state.SetLabel(b.d.active ? "still playing" : "played to its end");
}
BENCHMARK(BM_StageAndEndSixFoldCast)->Unit(benchmark::kMicrosecond);

void BM_StoryFrameOfSix(benchmark::State& state) {
  Director b;
  b.d.play_story(six_fold_story());
  for (auto _ : state) b.d.tick(FRAME);
  state.SetLabel(std::to_string(b.d.spawned.size()) + " figures, " +
                 (b.d.mode == "story" ? "lines showing" : b.d.mode));
  b.read_all();
}
BENCHMARK(BM_StoryFrameOfSix)->Unit(benchmark::kMicrosecond);

void BM_SixVisitorsWalkingOff(benchmark::State& state) {
  Director b;
  std::size_t walkers = 0;
  for (auto _ : state) {
    if (b.d.departing_visitors.empty()) {
      state.PauseTiming();
      b.settle();
      b.stand();
      b.d.play_story(six_fold_story());
      b.read_all();
      walkers = std::max(walkers, b.d.departing_visitors.size());
      state.ResumeTiming();
    }
    b.d.tick_departing(FRAME);
  }
  state.SetLabel(std::to_string(walkers) + " walking");
  b.d.clear_departing();
}
BENCHMARK(BM_SixVisitorsWalkingOff)->Unit(benchmark::kMicrosecond);

void BM_TurnbackWalkBackFrame(benchmark::State& state) {
  Director b;
  b.scene.sim().player["training"] = "guided";
  const Value story = vellmar::SystemStories::build("turnback_coast", &b.scene.sim());
  const auto start = [&] {
    b.settle();
    b.scene.sim().player["x"] = 3.0;
    b.scene.sim().player["y"] = 46.9;
    b.d.start_turnback("coast", story);
    for (int i = 0; i < 600 && b.d.mode != "turnback_retreat" && b.d.active; ++i) {
      if (b.d.mode == "turnback_talk") {
        b.d.cancel_or_advance();
      } else {
        b.d.tick(FRAME);
      }
    }
  };
  for (auto _ : state) {
    if (!b.d.active) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    b.d.tick(FRAME);
  }
  state.SetLabel(b.d.mode.empty() ? "walked back" : b.d.mode);
}
BENCHMARK(BM_TurnbackWalkBackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
