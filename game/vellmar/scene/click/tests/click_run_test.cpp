// A player who plays by clicking, frame by frame on a running village: a far tree is walked to
// and struck until it falls, a patch of grass is tilled, and a chest opens in the pack screen.
#include <gtest/gtest.h>

#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/click/tests/click_test_fixture.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar::testing {
namespace {

struct ClickRun : ClickTest {
  // A left tap at a point of the land, seen through the fake view.
  void tap(MapPoint p, double height = 0.0) {
    const engine::ui::vec2 at = on_screen(p, height);
    for (const bool down : {true, false})
      click().input(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, down, at), at);
  }
  // Frames until the job ends (at most a minute of play); the seconds it took.
  double play() {
    double t = 0.0;
    for (; t < 60.0 && click().has_pending(); t += 0.05) frame(0.05);
    return t;
  }
};

TEST_F(ClickRun, AFarTreeIsWalkedToAndStruckUntilItFallsWithTheAxeFromTheBelt) {
  begin_clicks();
  const int tree = this->tree();
  ASSERT_GE(tree, 0);
  hold(3, "wood_axe");
  const MapPoint spot = FieldNodes::deposit_point(tree);
  const MapPoint from = scene->pioneer._free_near({spot.x + 5.0, spot.y + 2.0});
  place_player(from.x, from.y);
  tap(spot, 1.0);  // on its crown
  ASSERT_TRUE(click().has_pending());
  EXPECT_EQ(engine::get_int(sim().player, "hotbar_slot"), 3) << "the axe taken up";
  const double seconds = play();
  EXPECT_LT(seconds, 60.0) << "the job ends by itself";
  EXPECT_EQ(scene->pioneer.remaining(tree), 0) << "felled";
  const MapPoint at = scene->pioneer.point();
  EXPECT_LE(std::hypot(at.x - spot.x, at.y - spot.y), 0.8 + 1e-6) << "struck from beside it";
  const int stump_strikes = scene->pioneer.remaining(tree);
  frames(2.0);
  EXPECT_EQ(scene->pioneer.remaining(tree), stump_strikes) << "no strike after the fall";
}

TEST_F(ClickRun, AClickOnGrassWithTheHoeTillsAField) {
  begin_clicks();
  hold(0, "hoe");
  const MapPoint patch{open.x + 0.25, open.y + 0.25};
  const int lot = Land::quarter_at(patch);
  ASSERT_LT(farm_at(sim(), lot), 0);
  place_player(open.x - 0.45, open.y - 0.45);  // a step from the patch
  tap(patch);
  ASSERT_TRUE(click().has_pending());
  EXPECT_EQ(click().pending_field(), lot) << "the field is claimed while walked to";
  play();
  frames(2.0);  // the stroke lands
  EXPECT_GE(farm_at(sim(), lot), 0) << "a field where the grass was";
}

TEST_F(ClickRun, AClickOnAChestWalksThereAndOpensItInThePackScreen) {
  begin_clicks();
  const int chest = Land::CELL_COUNT + Land::index(click_geo::cell_of(open));
  sim().add_house(chest, "locker");
  sim().land.register_lots(sim().houses);
  const MapPoint from = scene->pioneer._free_near({open.x + 3.0, open.y + 1.0});
  place_player(from.x, from.y);
  ASSERT_TRUE(scene->pack_view);
  EXPECT_FALSE(scene->pack_view->visible());
  tap(Land::lot_point(chest));
  ASSERT_EQ(engine::get_text(click().pending, "kind"), "locker");
  play();
  EXPECT_TRUE(scene->pack_view->visible()) << "the chest is open";
}

}  // namespace
}  // namespace vellmar::testing
