// The crowd each frame: `put` and the upload of 150 residents at work, walking, carrying and
// eating (budget 1 ms a frame on one core), in the detailed and the coarse tier; the counters
// give the draw calls (the part batches with instances and the shadow batch, never one a person).
// The town's walkers the same: 150 of the town's looks in their trades' headpieces and gear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace {

using vellmar::CrowdAnchor;
using vellmar::MapPoint;
using vellmar::Puppet;

struct Stage {
  engine::World world;
  vellmar::Crowd crowd;
  std::vector<CrowdAnchor> anchors;
  std::vector<Puppet> puppets;
  engine::Camera camera;
  double t = 0.0;

  explicit Stage(double pixels) {
    const engine::NodeId root = world.add(engine::Node3D{});
    engine::MeshData quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    crowd.setup(world, root, engine::Mesh::make(quad), nullptr);
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.target = {16.0f, 0.0f, 24.0f};
    camera.position = {26.0f, 12.0f, 34.0f};
    camera.ortho_height = float(720.0 * 0.49 / pixels);
    camera.far_plane = 80.0f;
    const char* kinds[5] = {"smith", "farm", "timber", "haul", "build"};
    for (int i = 0; i < 150; ++i) {
      engine::Node3D n;
      n.parent = root;
      CrowdAnchor a;
      a.node = world.add(n);
      engine::Node3D head, shadow;
      head.parent = shadow.parent = a.node;
      shadow.name = "GroundShadow";
      a.head = world.add(head);
      a.shadow = world.add(shadow);
      anchors.push_back(a);
      Puppet p;
      p.record = engine::Value{{"id", 11 + i}, {"contract", i % 2 ? 3 : -1}};
      switch (i % 4) {
        case 0:
          p.activity = "walk";
          break;
        case 1:
          p.activity = "work";
          p.record["work_kind"] = kinds[i % 5];
          break;
        case 2:
          p.activity = "walk";
          p.cargo_amount = 2;
          break;
        default:
          p.activity = i % 8 == 3 ? "eat" : "idle";
      }
      if (i % 7 == 0) p.record["head"] = "straw";
      puppets.push_back(p);
    }
    crowd.bench_contact.connect([](const engine::Value&) {});
  }

  void frame() {
    t += 0.016;
    crowd.begin(camera, 1280.0f, 720.0f);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      // Everyone stays on screen: a 15 x 10 block around the centre, walkers pacing.
      const double x = 11.0 + double(i % 15) * 0.7, z = 21.0 + double(i / 15) * 0.6;
      const double step = puppets[i].activity == "walk" ? std::fmod(t * 0.8 + double(i), 0.6) : 0.0;
      world.set_transform(anchors[i].node, engine::translation({float(x + step), 0.0f, float(z)}));
      puppets[i].work_cycle = std::fmod(t + double(i) * 0.1, 1.0);
      crowd.put(anchors[i], puppets[i], 0.016, 1, {16.0, 24.0}, false);
    }
    crowd.finish();
  }
};

void run(benchmark::State& state, double pixels) {
  Stage s(pixels);
  for (int i = 0; i < 5; ++i) s.frame();  // every batch made, every capacity grown
  for (auto _ : state) s.frame();
  state.counters["people"] = s.crowd.drawn();
  state.counters["draw_calls"] = s.crowd.draw_calls();
  state.counters["tier"] = s.crowd.frame_tier();
}

void BM_CrowdPutAndUpload150Detailed(benchmark::State& state) { run(state, 60.0); }
void BM_CrowdPutAndUpload150Coarse(benchmark::State& state) { run(state, 25.0); }
BENCHMARK(BM_CrowdPutAndUpload150Detailed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdPutAndUpload150Coarse)->Unit(benchmark::kMillisecond);

// 150 town walkers, five of each of the thirty town looks, every one in its trade's gear.
void BM_CrowdTownWalkers150InGear(benchmark::State& state) {
  Stage s(60.0);
  std::vector<engine::Value> looks;
  int geared = 0;
  for (std::size_t i = 0; i < s.anchors.size(); ++i) {
    const auto& row = vellmar::TownAttire::PEOPLE[i % vellmar::TownAttire::PEOPLE.size()];
    looks.push_back(vellmar::TownAttire::look({{"id", row.id}, {"sex", i % 2 ? "F" : "M"}}));
    geared += !vellmar::TownAttire::gear_key_for(looks.back()).empty();
  }
  constexpr double NONE = std::numeric_limits<double>::infinity();
  const auto frame = [&] {
    s.t += 0.016;
    s.crowd.begin(s.camera, 1280.0f, 720.0f);
    for (std::size_t i = 0; i < s.anchors.size(); ++i) {
      const double x = 11.0 + double(i % 15) * 0.7, z = 21.0 + double(i / 15) * 0.6;
      s.world.set_transform(s.anchors[i].node, engine::translation({float(x), 0.0f, float(z)}));
      s.crowd.put_walker(s.anchors[i], std::int64_t(i), looks[i], i % 3 != 0, false, s.t, false,
                         {NONE, NONE}, 0.016);
    }
    s.crowd.finish_bodies();
  };
  for (int i = 0; i < 5; ++i) frame();
  for (auto _ : state) frame();
  state.counters["people"] = s.crowd.drawn();
  state.counters["geared"] = geared;
  state.counters["draw_calls"] = s.crowd.draw_calls();
  state.counters["tier"] = s.crowd.frame_tier();
}
BENCHMARK(BM_CrowdTownWalkers150InGear)->Unit(benchmark::kMillisecond);

}  // namespace
