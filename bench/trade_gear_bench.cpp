// Dressing an actor in a town trade's gear (budget 2 ms an actor): the headpiece, the work gear
// split by bone and the prop built and hung afresh, the earlier set taken off, over the thirty
// town looks in turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/profession_gear_actor.hpp"
#include "game/vellmar/town/town_attire.hpp"

namespace {

void BM_ApplyTradeGearToActor(benchmark::State& state) {
  engine::World world;
  vellmar::Actor actor;
  actor.village_lighting = true;
  actor.carry_key = [](std::string_view item) { return std::string(item); };
  actor.enter(world);
  std::vector<engine::Value> looks;
  for (const auto& row : vellmar::TownAttire::PEOPLE)
    looks.push_back(vellmar::TownAttire::look({{"id", row.id}, {"sex", "M"}}));
  std::size_t i = 0;
  for (auto _ : state) {
    vellmar::ProfessionGear::apply_to_actor(actor, looks[i++ % looks.size()]);
    benchmark::DoNotOptimize(world.node_count());
  }
  state.counters["nodes"] = double(world.node_count());
}
BENCHMARK(BM_ApplyTradeGearToActor)->Unit(benchmark::kMillisecond);

}  // namespace
