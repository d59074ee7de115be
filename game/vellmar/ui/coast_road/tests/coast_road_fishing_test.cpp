// Fishing from the coast road's bank: a tap on the sea within reach casts into sea water with the
// tile under the point, a tap too far out or on land that cannot be walked says so, the rules'
// refusals show as tips, and the pad's facing cast finds the sea ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"

namespace vellmar {
namespace {

using testing::CoastRoadTest;

// The offer was drawn for the tile at x rounded, from the fish of the sea.
void expect_sea_cast(Village& sim, const engine::Value& offer, double x) {
  EXPECT_TRUE(engine::get_bool(offer, "sea"));
  const std::int64_t casts = engine::get_int(sim.player, "fishing_casts", 0);
  const std::uint32_t roll =
      engine::stable_hash_of({engine::Value(sim.weather_seed), engine::Value(sim.day),
                              engine::Value(std::llround(x)), engine::Value(casts)});
  EXPECT_EQ(engine::get_int(offer, "roll"), std::int64_t(roll)) << "tile " << std::llround(x);
  const auto sea = Fishing::compatible_fish(sim, {0, 0}, true);
  EXPECT_NE(std::find(sea.begin(), sea.end(), engine::get_text(offer, "item")), sea.end())
      << engine::get_text(offer, "item");
}

TEST_F(CoastRoadTest, ATapOffThePierCastsIntoTheSeaWithinReachOrSaysToComeCloser) {
  struct Case {
    const char* what;
    MapPoint at;
    double stamina;
    const char* tip;  // none: the cast starts
  };
  const double reach = Fishing::REACH();
  const Case cases[] = {
      {"the sea beside the pier", {4.6, 11.5}, 100.0, nullptr},
      {"the sea beyond the reach", {3.5 + reach + 0.6, 12.0}, 100.0, "ROAD_FISH_NEAR_SHORE"},
      {"the beach beside the pier", {5.0, 9.0}, 100.0, "ROAD_FISH_NEAR_SHORE"},
      {"too tired to cast", {4.6, 11.5}, Homestead::pass_out_stamina(), "FISH_TOO_TIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_visit(MapPoint{3.5, 11.0});
    hold_rod();
    sim().player["stamina"] = c.stamina;
    road->follow();
    ASSERT_FALSE(road->can_walk(c.at));
    const std::size_t tips = scene->toolbar->toast_log.size();
    tap(pixel(c.at.x, c.at.y));
    EXPECT_FALSE(road->click_walk.active());
    if (c.tip) {
      EXPECT_FALSE(scene->fishing_panel->open());
      EXPECT_EQ(tips_since(tips), std::vector<std::string>{engine::tr(c.tip)});
    } else {
      ASSERT_TRUE(scene->fishing_panel->open());
      expect_sea_cast(sim(), scene->fishing_panel->cast(), c.at.x);
      EXPECT_TRUE(road->menu_blocks_road()) << "the reel holds the road";
    }
    close_scene();
  }
}

TEST_F(CoastRoadTest, ThePadsCastFindsTheSeaTheFigureFaces) {
  open_visit(MapPoint{3.5, 11.6});
  hold_rod();
  game::Controls::state().mode = game::Controls::PAD;
  road->yaw = 0.0;  // facing +z, out to sea
  road->cast_tool();
  ASSERT_TRUE(scene->fishing_panel->open());
  // Straight ahead is sea, so the first heading's point at 0.8 of the reach is taken.
  expect_sea_cast(sim(), scene->fishing_panel->cast(), 3.5);
  close_scene();
  // Without the rod nothing is cast, and nothing said.
  open_visit(MapPoint{3.5, 11.6});
  const std::size_t tips = scene->toolbar->toast_log.size();
  road->cast_tool();
  EXPECT_FALSE(scene->fishing_panel->open());
  EXPECT_TRUE(tips_since(tips).empty());
}

}  // namespace
}  // namespace vellmar
