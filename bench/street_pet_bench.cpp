// Eight street pets' frame on their real models: the day's coat (every tick, painted only when
// the day moves on) and a tick of wandering on an open walk test; then the same with their
// posing and skinning, as the scene's tree runs it for each pet shown.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"

namespace vellmar {
namespace {

struct Pets {
  engine::World world;
  std::vector<std::unique_ptr<StreetPet>> pets;
  Pets() {
    for (int i = 0; i < 8; ++i) {
      auto pet = std::make_unique<StreetPet>();
      pet->enter(world);
      const MapPoint home{3.0 * i, 2.0 * (i % 3)};
      pet->setup(i % 2 == 0, home, [home](MapPoint p) { return std::hypot(p.x - home.x, p.y - home.y) < 3.0; },
                 [](MapPoint p) { return 0.05 * std::sin(p.x); }, i % 4, 1);
      pets.push_back(std::move(pet));
    }
  }
};

void BM_EightPetsRoamAndCoat(benchmark::State& state) {
  Pets p;
  std::int64_t frame = 0;
  for (auto _ : state) {
    // A new day every 600 frames: the frame that repaints is in the measure too.
    const std::int64_t day = 1 + frame++ / 600;
    for (auto& pet : p.pets) {
      pet->set_coat_day(day);
      pet->roam(1.0 / 60.0);
    }
  }
}
BENCHMARK(BM_EightPetsRoamAndCoat)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_EightPetsFrameWithSkinning(benchmark::State& state) {
  Pets p;
  for (auto _ : state) {
    for (auto& pet : p.pets) {
      pet->set_coat_day(1);
      pet->roam(1.0 / 60.0);
      pet->animate(1.0 / 60.0);
    }
  }
}
BENCHMARK(BM_EightPetsFrameWithSkinning)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace vellmar
