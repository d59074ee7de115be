// A merchant ship's arrival in the running village scene: the mooring announces itself, and a
// click on the boat's consign tag opens that ship's trade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/camera.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"

namespace vellmar::testing {
namespace {

using Log = std::vector<std::string>;
using engine::Value;

struct FleetArrival : InputTest {
  // The ground point drawn at a point of the window (at height 0).
  MapPoint under(engine::ui::vec2 p) {
    auto* view = dynamic_cast<VillageView*>(s->view3d);
    const engine::ui::vec2 local = p - view->global_position();
    const engine::Ray ray =
        engine::screen_ray(view->camera, {local.x, local.y}, view->size().x, view->size().y);
    const engine::Vec3 at = ray.at(-ray.origin.y / ray.direction.y);
    return {at.x, at.z};
  }
};

TEST_F(FleetArrival, AMooringShowsTheNoticeAndTheTagOpensThatShipsTrade) {
  start();
  // A new village greets the player first; the tags stay down while a guide page is open.
  if (s->guide && s->guide->visible()) s->guide->dismiss();
  frames(60);
  ASSERT_FALSE(s->guide && s->guide->visible());
  Village& v = sim();
  // A dock at (9, 13) with its berth in the river below it.
  const int dock = Land::index({9, 13});
  v.add_house(dock, "market");
  const int berth = Harbor::berth(v, dock);
  ASSERT_GE(berth, 0);
  v.clock = 0.5;
  v.merchant_day = v.day;
  frame(1.0 / 60);
  ASSERT_NE(dynamic_cast<VillageView*>(s->view3d), nullptr);
  // Two ships: the second rows in toward the middle of the map.
  const MapPoint end = under({640, 420});
  auto ship = [&](double x) {
    return Value{{"site", dock},
                 {"path", Value::array({Value::array({x - 3.0, end.y}), Value::array({x, end.y})})},
                 {"phase", "inbound"},
                 {"distance", 0.5},
                 {"yaw", 0.0},
                 {"delay", 0.0},
                 {"held", false},
                 {"mooring", berth},
                 {"voyage_day", v.day}};
  };
  v.fleet = Value::array({ship(end.x - 6.0), ship(end.x)});
  frame(1.0 / 60);
  MerchantFleet& fleet = *s->fleet_view;
  ASSERT_EQ(fleet.boats.size(), 2u);
  EXPECT_FALSE(fleet.arrival_notice->visible());
  EXPECT_FALSE(fleet.boats[1].bubble->visible());

  Harbor::complete_arrival(v, v.fleet[1]);
  EXPECT_TRUE(fleet.arrival_notice->visible());
  // The player stands on the dock, within reach of the moored ship.
  bool reached = false;
  for (double y = 11.0; y <= 15.0 && !reached; y += 0.25)
    for (double x = 7.0; x <= 12.0 && !reached; x += 0.25) {
      place_player(x, y);
      reached = s->pioneer.in_reach("ship", 1);
    }
  ASSERT_TRUE(reached);
  frame(1.0 / 60);
  engine::ui::Button& tag = *fleet.boats[1].bubble;
  ASSERT_TRUE(tag.visible());
  EXPECT_FALSE(fleet.boats[0].bubble->visible()) << "still rowing";
  s->take();
  const engine::ui::vec2 on_tag = tag.global_rect().center();
  motion(on_tag, {1, 0});
  frames(1);
  click(engine::MOUSE_BUTTON_LEFT, on_tag);
  EXPECT_EQ(s->take(), (Log{"ship 1"}));
  EXPECT_TRUE(s->ship_trade->visible());
  // With the trade open the fleet layer and its tags step aside.
  frame(1.0 / 60);
  EXPECT_FALSE(tag.is_visible_in_tree());
}

}  // namespace
}  // namespace vellmar::testing
