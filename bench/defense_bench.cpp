// Raid benchmark: combat steps of a full board (ten defenders, twelve raiders, three devices),
// fought again from the start whenever it ends, with the allocations a step makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// Every allocation of the program is counted, so a step's own can be told apart. Kept out of
// line so the compiler does not pair the allocator's calls itself.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using nlohmann::json;

// Ten defenders of mixed gear on the front rows against the twelve raiders of a late raid.
json full_board() {
  vellmar::Village village(0);
  village.wave = 11;
  json board = vellmar::Defense::prepare(village);
  const char* weapons[] = {"blade", "bow", "sword", "bow", "blade"};
  const int cells[] = {3, 4, 2, 5, 1, 6, 11, 12, 10, 13};
  for (int i = 0; i < 10; ++i) {
    const json person = {{"id", 100 + i},
                         {"weapon", weapons[i % 5]},
                         {"body", i % 2 == 0 ? "armor" : ""},
                         {"head", i % 3 == 0 ? "helm" : ""}};
    board["allies"].push_back(vellmar::Defense::defender(person, cells[i]));
  }
  board["phase"] = "combat";
  return board;
}

void BM_RaidCombatStep(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  const json start = full_board();
  const json slots = json::array({"bow_rack", "crossbow", "cannon"});
  json board = start;
  std::uint64_t allocations = 0;
  // Once every piece has fought a turn its records hold all their fields; then only a growing
  // missile list allocates.
  std::uint64_t later_allocations = 0;
  std::uint64_t later_steps = 0;
  std::int64_t fights = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    vellmar::Defense::step(board, slots);
    const std::uint64_t made = g_allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    if (board["frame"].get<std::int64_t>() > 40) {
      later_allocations += made;
      ++later_steps;
    }
    if (board["phase"] != "combat") {
      state.PauseTiming();
      frames += board["frame"].get<std::int64_t>();
      ++fights;
      board = start;
      state.ResumeTiming();
    }
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["allocs_per_later_step"] =
      later_steps > 0 ? static_cast<double>(later_allocations) / later_steps : 0.0;
  state.counters["frames_per_fight"] = fights > 0 ? static_cast<double>(frames) / fights : 0.0;
}
BENCHMARK(BM_RaidCombatStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
