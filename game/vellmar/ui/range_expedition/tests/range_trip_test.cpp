// A day's trip on the real rules and the real scene, played by keys: up from the first floor
// through the route map's choices to floor 6 past the first station's fork, a boon taken from a
// won floor's chest, back down by the portal, and to the town with the cart driver; the day
// record survives a save at every step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar::testing {
namespace {

struct TripTest : PlayTest {
  // The hero's walk is not what this trip tests: it stands where the script puts it.
  void stand(MapPoint at) {
    screen->pos = at;
    screen->click_walk.clear();
  }
  // Arrived on `floor` with the fan lifted.
  bool arrived(int floor) { return screen->depth == floor && !scene->travel_fan->visible(); }
  bool record_survives_a_save() {
    const nlohmann::json stored = nlohmann::json::parse(Mining::survey(sim()).dump());
    return Mining::valid_survey(stored);
  }
};

TEST_F(TripTest, UpSixFloorsByTheRouteMapWithABoonAndBackToTownWithTheDriver) {
  fixed_village(1);
  full_record();
  play(60, 1);
  RangeExpedition& s = *screen;
  sim().player["hp"] = 100000.0;
  for (int d = 1; d < 6; ++d) {
    SCOPED_TRACE(d);
    ASSERT_EQ(s.depth, d);
    if (d == 2) {
      // The second floor is fought clear (each enemy by the real kill), its chest opened with the
      // pick-up key and the first boon card taken.
      while (!s.tracks.empty()) s._defeat(s.tracks.front());
      ASSERT_TRUE(s.chest.available());
      stand({s.chest.point.x, s.chest.point.y + 1.0});
      tap_key(engine::KEY_F);
      ASSERT_TRUE(run_until([&] { return s.dialogue_visible(); }, 1.0)) << "the boon cards";
      run(0.3);
      tap_key(engine::KEY_ENTER);
      ASSERT_TRUE(run_until([&] { return !s.dialogue_visible(); }, 2.0));
      EXPECT_TRUE(s.trail_action->claimed(2));
      EXPECT_FALSE(s.chest.available()) << "taken with its boon";
      EXPECT_EQ(s.trail_action->text(), engine::format(engine::tr("TRAIL_BOON_COUNT"), {1}));
      EXPECT_TRUE(record_survives_a_save());
    }
    stand(s.gate);
    sim().player["stamina"] = 100.0;
    // The interact key at the gate opens the route map; the focused room is confirmed.
    tap_key(engine::KEY_X);
    ASSERT_TRUE(run_until([&] { return s.dialogue_visible(); }, 1.0)) << "the route map opens";
    const engine::Value offered = Mining::route_info(sim(), d)["choices"];
    if (d == 5) EXPECT_GT(offered.size(), 1u) << "the first station's fork";
    run(0.3);
    tap_key(engine::KEY_ENTER);
    ASSERT_TRUE(run_until([&] { return arrived(d + 1); }, 3.0)) << "the passage up";
    EXPECT_FALSE(Mining::route_info(sim(), d)["route"].get<std::string>().empty());
    EXPECT_TRUE(record_survives_a_save());
  }
  // Down to the station by the retreat portal, then to the driver.
  stand(s.retreat);
  tap_key(engine::KEY_X);
  ASSERT_TRUE(run_until([&] { return arrived(5); }, 3.0)) << "a floor down";
  stand({s.driver_pos.x - 1.0, s.driver_pos.y});
  ASSERT_TRUE(s.near_driver());
  tap_key(engine::KEY_X);
  ASSERT_TRUE(run_until([&] { return s.dialogue_visible(); }, 1.0));
  EXPECT_EQ(s.dialogue->heading(), engine::tr("RANGE_DRIVER_NAME"));
  // The first choice, the town, is focused.
  run(0.3);
  tap_key(engine::KEY_ENTER);
  ASSERT_TRUE(run_until([&] { return s.ended; }, 1.0)) << "the driver takes the player down";
  EXPECT_EQ(scene->travel_fan->destination, "market");
  run(2.0);
  EXPECT_NE(scene->village_book, &s) << "the town, not the mountain";
  EXPECT_EQ(engine::get_int(Mining::survey(sim()), "deepest"), 6);
  EXPECT_TRUE(record_survives_a_save());
}

}  // namespace
}  // namespace vellmar::testing
