// Save benchmarks: a verified save (trial decode, install, stored-copy check) and a load of a
// large village. The save folder is the temporary folder (TMPDIR): on a RAM disk the numbers
// leave out what the fsyncs of file, folder and backup cost on a real one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/calendar.hpp"
#include "game/vellmar/catalog.hpp"
#include "game/vellmar/config_db.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/tests/large_village.hpp"
#include "game/vellmar/village.hpp"
#include "game/vellmar/weather.hpp"

namespace {

namespace fs = std::filesystem;
using vellmar::Village;

// The clock benchmarks' large village: 40 residents, 120 buildings, full stocks.
class BigGame : public vellmar::VillageGame {
 public:
  BigGame() : v_(std::make_unique<Village>(3)) {
    vellmar::testing::build_large_village(*v_);
  }
  Village& sim() override { return *v_; }
  void install(std::unique_ptr<Village> v) override { v_ = std::move(v); }

 private:
  std::unique_ptr<Village> v_;
};

struct Fixture {
  Fixture()
      : folder(fs::temp_directory_path() / ("vellmar_save_bench_" + std::to_string(::getpid()))),
        store((fs::create_directories(folder), folder.string())),
        profile((slots.attach(&store), slots)) {
    vellmar::ConfigDB::load();
    vellmar::Calendar::init();
    vellmar::Weather::init();
    vellmar::Catalog::init();
    Village::init();
    game = std::make_unique<BigGame>();
    profile.save(*game);
  }
  ~Fixture() { fs::remove_all(folder); }
  fs::path folder;
  framework::DocumentStore store;
  framework::SaveSlots slots;
  vellmar::VillageProfile profile;
  std::unique_ptr<BigGame> game;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveLargeVillage(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.profile.save(*f.game));
}
BENCHMARK(BM_SaveLargeVillage)->Unit(benchmark::kMillisecond);

// The first save of a session (a profile that has not yet written this slot): the stored copy
// is decoded and restored before it may become the backup.
void BM_FirstSaveLargeVillage(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    vellmar::VillageProfile fresh(f.slots);
    benchmark::DoNotOptimize(fresh.save(*f.game));
  }
}
BENCHMARK(BM_FirstSaveLargeVillage)->Unit(benchmark::kMillisecond);

void BM_LoadLargeVillage(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.profile.load(false).error);
}
BENCHMARK(BM_LoadLargeVillage)->Unit(benchmark::kMillisecond);

}  // namespace
