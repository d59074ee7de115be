// Saved villages at a chosen day, hour and weather load back as they were saved; with
// VELLMAR_WEATHER_SLOTS set to a folder the test leaves one player data folder per case there
// (day, night, rain, snow), each with its village in the first slot, for screenshots of the
// continued village. A village is made and saved under the loaded configuration, as in the
// running game: made before it, its pack has no size and the save refuses it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene/node.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

namespace fs = std::filesystem;
using engine::Error;

class SlotGame : public engine::Node, public VillageGame {
 public:
  explicit SlotGame(std::unique_ptr<Village> v) : Node("SlotGame"), village_(std::move(v)) {}
  Village& sim() override { return *village_; }
  void install(std::unique_ptr<Village> v) override { village_ = std::move(v); }

 private:
  std::unique_ptr<Village> village_;
};

struct Wanted {
  const char* name;
  bool winter;         // a winter day
  double clock;        // fraction of the day
  bool precipitation;  // strong rain or snow at that hour
};

// The first day from 1 whose season fits and whose precipitation is as wanted, at the hour or,
// for rain and snow, in the daylight hours from it.
std::int64_t find_day(Village& v, const Wanted& w) {
  for (std::int64_t day = 1; day < 3000; ++day) {
    if ((Calendar::season(day) == 3) != w.winter) continue;
    v.day = day;
    for (double clock = w.clock; clock < (w.precipitation ? 0.66 : w.clock + 0.001);
         clock += 0.01) {
      v.clock = clock;
      const double p = precipitation_strength(v);
      if (w.precipitation ? p > 0.45 : p < 0.01) return day;
    }
  }
  return -1;
}

TEST(WeatherSlots, AVillageSavedAtAnHourAndWeatherContinuesThere) {
  testing::VillageScope config;
  const char* out = std::getenv("VELLMAR_WEATHER_SLOTS");
  const fs::path base =
      out ? fs::path(out)
          : fs::temp_directory_path() / ("vellmar_weather_" + std::to_string(::getpid()));
  const Wanted cases[] = {{"day", false, 0.42, false},
                          {"night", false, 0.9, false},
                          {"rain", false, 0.45, true},
                          {"snow", true, 0.45, true}};
  for (const Wanted& w : cases) {
    const fs::path folder = base / w.name / "framework";
    fs::remove_all(folder);
    fs::create_directories(folder);
    framework::DocumentStore store(folder.string());
    framework::SaveSlots slots;
    slots.attach(&store);
    VillageProfile profile(slots);
    SlotGame game(std::make_unique<Village>(7));
    // A home, whose lamp shows at night.
    const int home = testing::large_detail::find_lot(game.sim(), "home");
    ASSERT_GE(home, 0);
    game.sim().add_house(home, "home");
    // The player stands before it, so that the continued village's camera shows it.
    const MapPoint front = Land::lot_point(home);
    game.sim().player["x"] = front.x + 1.5;
    game.sim().player["y"] = front.y + 1.5;
    const std::int64_t day = find_day(game.sim(), w);
    ASSERT_GT(day, 0) << w.name;
    const double strength = precipitation_strength(game.sim());
    ASSERT_EQ(profile.save(game), Error::OK) << w.name;
    VillageStartRecord loaded = profile.prepare_start(true);
    ASSERT_EQ(loaded.error, Error::OK) << w.name;
    EXPECT_EQ(loaded.world->day, day) << w.name;
    EXPECT_NEAR(loaded.world->clock, game.sim().clock, 1e-9) << w.name;
    EXPECT_NEAR(precipitation_strength(*loaded.world), strength, 1e-9) << w.name;
    EXPECT_NE(loaded.world->house(home), nullptr) << w.name;
  }
  if (!out) fs::remove_all(base);
}

}  // namespace
}  // namespace vellmar
