// Canonical write and parse of a 1 MB record beside the JSON library's own dump and parse.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"

namespace {

// A save-like record: residents with mixed numbers, texts and nested grids, about 1 MB as text.
const engine::Value& record() {
  // Built on the first call and then kept, so all four benchmarks work on the same record; the
  // fixed seed gives the same numbers each time.
  static engine::Value v = [] {
    engine::Rng rng(1);
    engine::Value people = engine::Value::array();
    std::size_t size = 0;
    // Size adds up the residents' own dumps without the commas and the outer object, so the loop
    // ends with the resident that reaches 1,000,000 bytes and the whole text is a little longer.
    while (size < 1000000) {
      // Braced lists are evaluated left to right, so the draws go to x, y, hunger and mood in that
      // order; moving a field changes the record. The first resident gets id 11 and the name
      // suffix 0.
      engine::Value p = {{"id", people.size() + 11},
                         {"name", "乡民" + std::to_string(people.size())},
                         {"x", rng.fraction() * 32},
                         {"y", rng.fraction() * 48},
                         {"hunger", rng.range_int(0, 100)},
                         {"mood", rng.fraction()},
                         {"status", "RESIDENT_IDLE"},
                         {"cargo", {{"w", 3}, {"h", 2}, {"pieces", engine::Value::array()}}}};
      for (int i = 0; i < 4; ++i)
        p["cargo"]["pieces"].push_back(
            {{"id", i}, {"item", "wood"}, {"count", rng.range_int(1, 20)}, {"quality", 1.0}});
      // Measured after the four pieces are in, so they count, and before the move below takes the
      // contents of p.
      size += p.dump().size();
      people.push_back(std::move(p));
    }
    return engine::Value{{"people", people}, {"day", 3}, {"clock", 0.25}};
  }();
  return v;
}

void BM_CanonicalWrite(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    engine::write_canonical(record(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_LibraryDump(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    // Each dump returns a new string that replaces the old one, while the canonical write is
    // handed the same string every time.
    out = record().dump();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_CanonicalParse(benchmark::State& state) {
  // Made before the loop, so only parsing is timed. Each parser reads its own writer's text, and
  // its rate is counted on that text's length.
  std::string text = engine::canonical(record());
  for (auto _ : state) {
    // A new value each pass, so parsing never starts from an earlier result; destroying it is part
    // of the timed pass.
    engine::Value v;
    engine::parse_json(text, v);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LibraryParse(benchmark::State& state) {
  std::string text = record().dump();
  for (auto _ : state) {
    auto v = engine::Value::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_CanonicalWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanonicalParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);
