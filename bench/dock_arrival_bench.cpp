// The staged scenes' frames in the large test village: the dock arrival's cut-scene while the
// shot has closed in (the sightlines tested each frame, the skiff and the figures moving, the
// 3D draw list built through the shot camera), and a field visit of the guide on the story stage
// in the village's world (her walk up, the lines and the glide, the draw list through the lens),
// and the rescue: the collapse in the village's world and the litter carried through the woods.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/fixtures/frame_counts.hpp"
#include "bench/mounted_scene.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_plan.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/story/dock/dock_arrival.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/story/stage/manor_stage_view.hpp"

namespace {

using engine::Value;

// A ship of today rowing in over ten cells to the market's berth, the dock's story pending.
void send_story_ship(vellmar::Village& v) {
  v.MARKET = v.sites("market").front();
  v.houses[std::to_string(v.MARKET)]["arrival_story"] = "pending";
  const int berth = vellmar::Harbor::berth(v, v.MARKET);
  const vellmar::Cell at = vellmar::Land::cell(berth);
  Value path = Value::array();
  for (int k = 9; k >= 0; --k) path.push_back(Value::array({at.x - 0.0, at.y - double(k)}));
  v.fleet = Value::array({Value{{"site", v.MARKET},
                                {"path", path},
                                {"phase", "inbound"},
                                {"distance", 0.0},
                                {"yaw", 0.0},
                                {"delay", 0.0},
                                {"held", false},
                                {"mooring", berth},
                                {"voyage_day", v.day}}});
}

void BM_DockArrivalFrame(benchmark::State& state) {
  bench::MountedScene m([](vellmar::VillageScene& s) { bench::install_large_village(s, "done"); },
                        vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  vellmar::DockArrival& cut = *scene->cinema;
  auto* view = dynamic_cast<vellmar::VillageView*>(scene->view3d);
  vellmar::Village& v = scene->sim();
  v.clock = 0.45;
  const auto restart = [&] {
    if (cut.active()) cut.finish();
    send_story_ship(v);
    cut.start_arrival();
    // On to where the shot has closed in and the sightlines are tested.
    for (int i = 0; i < 60 * 2; ++i) cut.tick(1.0 / 60);
  };
  restart();
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  for (auto _ : state) {
    if (!cut.active() || cut.stepping) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    m.tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    if (view) engine::build_frame_plan(view->world3d, cut.shot, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
  state.counters["sightlines"] = double(cut.sightlines.size());
  int hidden = 0;
  for (const auto& s : cut.sightlines) hidden += s.hidden;
  state.counters["hidden"] = hidden;
}
BENCHMARK(BM_DockArrivalFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_FieldVisitFrame(benchmark::State& state) {
  bench::MountedScene m([](vellmar::VillageScene& s) { bench::install_large_village(s, "done"); },
                        vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  vellmar::ManorStage* stage = scene->manor_stage;
  const auto restart = [&] {
    if (stage && stage->mode == "field_visit") stage->close_stage();
    scene->start_field_conversation(false);
  };
  restart();
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  for (auto _ : state) {
    if (!stage || stage->mode != "field_visit") {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    m.tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    if (stage && stage->scene) engine::build_frame_plan(stage->scene->world(), stage->lens, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
}
BENCHMARK(BM_FieldVisitFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Argument 0: the collapse in the village's world; 1: the litter through the woods.
void BM_RescueFrame(benchmark::State& state) {
  bench::MountedScene m([](vellmar::VillageScene& s) { bench::install_large_village(s, "done"); },
                        vellmar::testing::set_global("prosperity_alarm_min", 1000000000));
  vellmar::VillageScene* scene = m.scene;
  vellmar::ManorStage* stage = scene->manor_stage;
  const bool litter = state.range(0) == 1;
  const auto restart = [&] {
    if (!stage) return;
    stage->close_stage();
    stage->set_village_clock(0.5);
    stage->play_rescue(stage->staged_look(), scene->view3d, false);
    if (litter) stage->start_litter();
  };
  restart();
  engine::FramePlan plan;
  const float aspect = 1280.0f / 720.0f;
  for (auto _ : state) {
    const double length = litter ? vellmar::ManorStage::RESCUE_LENGTHS[1]
                                 : vellmar::ManorStage::RESCUE_LENGTHS[0];
    if (!stage || stage->mode != "rescue" || stage->seconds >= length - 0.05) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    m.tree.process_frame(1.0 / 60);
    scene->frame(1.0 / 60);
    if (stage && stage->scene) engine::build_frame_plan(stage->scene->world(), stage->lens, aspect, plan);
    benchmark::DoNotOptimize(plan.color.items.size());
  }
  bench::count_frame(state, plan);
}
BENCHMARK(BM_RescueFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
