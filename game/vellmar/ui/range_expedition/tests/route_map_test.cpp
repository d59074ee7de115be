// The route map opened from the expedition screen on a real floor at a fork: when the trail
// button opens it, the route chosen in it recorded before the passage, a refused route that
// keeps it open, and choices that no longer travel after midnight or on another floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/ui/trail_map/trail_chart.hpp"
#include "game/vellmar/ui/trail_map/trail_map.hpp"

namespace vellmar::testing {
namespace {

struct RouteMapScreen : FloorTest {
  int travelled = 0;
  // The screen's passage as the gate binds it: up one floor.
  std::function<void()> travel = [this] {
    ++travelled;
    screen->enter_range(screen->depth + 1);
  };
  // The camp on floor 20 of the fixed village, its gate open and the hero at it.
  void at_camp_gate() {
    fixed_village(40);
    climb_to(20);
    ASSERT_EQ(screen->depth, 20);
    ASSERT_TRUE(Mining::unlock_gate(sim(), 20));
    stand_at_gate(true);
  }
  // The hero at the floor's unlocked exit, or away from it.
  void stand_at_gate(bool there) {
    scene->village_book = screen;
    screen->gate_unlocked = true;
    screen->pos = there ? screen->gate : MapPoint{screen->gate.x + 8.0, screen->gate.y};
    scene->village_book = screen;
  }
  TrailMap* map() const { return screen->dialogue->find_named<TrailMap>("TrailMap"); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      frame(1.0 / 60);
      gui.layout();
    }
  }
  int drawn(const std::string& text) {
    engine::DrawList list;
    gui.draw(list);
    int n = 0;
    for (const auto& c : list.commands()) n += c.kind == engine::DrawKind::TEXT && c.text == text;
    return n;
  }
};

TEST_F(RouteMapScreen, TheMapOpensOnlyAtTheOpenGateWithAPassage) {
  struct Case {
    const char* what;
    std::function<void(RouteMapScreen&)> spoil;
  };
  const std::vector<Case> cases = {
      {"no passage", [](RouteMapScreen& t) { t.travel = nullptr; }},
      {"away from the gate", [](RouteMapScreen& t) { t.stand_at_gate(false); }},
      {"gate shut", [](RouteMapScreen& t) { Mining::survey(t.sim())["gates"].erase("20"); }},
      {"another panel up", [](RouteMapScreen& t) { t.screen->dialogue->show(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = nullptr;
    mount();
    at_camp_gate();
    c.spoil(*this);
    screen->trail_action->open_for_descent(travel);
    EXPECT_EQ(map(), nullptr);
  }
}

TEST_F(RouteMapScreen, AForkChosenOnTheRealScreenRecordsTheRouteAndTravels) {
  mount();
  at_camp_gate();
  screen->trail_action->open_for_descent(travel);
  frames(3);
  TrailMap* m = map();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(screen->dialogue_visible());
  // The camp's three routes as cards, in lane order, and the map shown over the floor.
  const std::vector<std::string> options = TrailGraph::options(Mining::survey(sim()), 20);
  ASSERT_EQ(options.size(), 3u);
  std::vector<std::string> keys;
  for (const TrailCard* card : m->chart->steps) keys.push_back(card->key);
  std::vector<std::string> sorted = keys, expected = options;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(drawn(Mining::route_name(keys[1])), 1) << "the card's title reaches the screen";
  EXPECT_EQ(drawn(engine::tr("EAST_MAP_HERE")), 1);
  EXPECT_EQ(drawn(engine::tr("TRAIL_CARD_COMMIT")), 1) << "the hint";

  // A route the floor does not offer is refused: the map stays, nothing travels.
  screen->trail_action->_choose_route("coins", travel, 20, m);
  EXPECT_EQ(map(), m);
  EXPECT_FALSE(screen->dialogue->closing());
  EXPECT_FALSE(Mining::route_info(sim(), 20)["locked"].get<bool>());
  // A choice for another floor is ignored.
  screen->trail_action->_choose_route(keys[1], travel, 19, m);
  EXPECT_EQ(travelled, 0);

  // The second card, chosen: recorded as floor 20's route, the box closes and the hero climbs.
  m->choose(1);
  EXPECT_EQ(travelled, 1);
  EXPECT_EQ(Mining::route_info(sim(), 20)["route"], keys[1]);
  EXPECT_TRUE(Mining::route_info(sim(), 20)["locked"].get<bool>());
  EXPECT_EQ(screen->depth, 21);
  EXPECT_EQ(screen->trail_action->route, keys[1]);
  frames(90);
  EXPECT_FALSE(screen->dialogue_visible());
  EXPECT_EQ(map(), nullptr) << "the map freed itself";
}

TEST_F(RouteMapScreen, AfterMidnightOrOnAnotherFloorAChoiceDoesNotTravel) {
  mount();
  at_camp_gate();
  screen->trail_action->open_for_descent(travel);
  frames(2);
  ASSERT_NE(map(), nullptr);
  // The hero left for another floor under the open map: the choice is ignored.
  screen->depth = 19;
  map()->choose(0);
  EXPECT_EQ(travelled, 0);
  EXPECT_FALSE(Mining::route_info(sim(), 20)["locked"].get<bool>());
  screen->depth = 20;
  // Midnight passed: the map closes without travelling or recording.
  sim().day += 1;
  map()->choose(0);
  EXPECT_EQ(travelled, 0);
  EXPECT_TRUE(screen->dialogue->closing());
}

}  // namespace
}  // namespace vellmar::testing
