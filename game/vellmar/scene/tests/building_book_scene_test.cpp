// The building window in the running village scene: a hand craft asked from afar walks the
// avatar to the station first, and the cancel key goes back page by page.
#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/scene/tests/work_hold_fixture.hpp"
#include "game/vellmar/ui/buildings/building_book.hpp"

namespace vellmar::testing {
namespace {

// Opens the building window on a placed house and follows its page mode, its visibility and the
// scene's pending click from step to step. One case presses the craft button out of the station's
// reach, so the request must wait as a pending walk and become a batch only on arrival. The other
// sends cancel keys through the input fixture and follows the mode back to empty, which means
// closed.
struct BookWalkTest : WorkHoldTest {};

TEST_F(BookWalkTest, AHandCraftFromAfarClosesWalksThenStarts) {
  start(0.9, false);
  Village& v = sim();
  const int timber = station_beside_player("timber");
  ASSERT_GE(timber, 0);
  const MapPoint at = scene->pioneer.point();
  place_player(at.x, at.y + 4.0);
  ASSERT_FALSE(Economy::near(v, v.player, timber));
  scene->selected = timber;
  scene->open_building_page("details");
  ASSERT_EQ(scene->building_book->mode, "details");
  auto* craft = scene->building_book->find_named<engine::ui::Button>("HandCraftButton");
  ASSERT_NE(craft, nullptr);
  craft->pressed.emit();
  EXPECT_TRUE(scene->building_book->mode.empty());
  EXPECT_FALSE(scene->building_book->visible()) << "closed at once for the walk";
  ASSERT_TRUE(scene->village_click.has_pending());
  EXPECT_EQ(engine::get_text(scene->village_click.pending, "kind"), "hand_craft");
  EXPECT_EQ(engine::find(v.player, "hand_batch"), nullptr) << "nothing starts before arriving";
  // At most 2000 frames of 0.05 s, 100 s of play: a walk that never arrives fails the next check
  // instead of hanging.
  for (int i = 0; i < 2000 && scene->village_click.has_pending(); ++i) frame(0.05);
  EXPECT_FALSE(scene->village_click.has_pending());
  EXPECT_TRUE(Economy::near(v, v.player, timber)) << "walked to the station";
  EXPECT_NE(engine::find(v.player, "hand_batch"), nullptr) << "and began the batch there";
}

struct BookCancelTest : InputTest {};

TEST_F(BookCancelTest, CancelGoesFromOrdersToDetailsToClosed) {
  start();
  const int site = Land::index({12, 14});
  s->sim().add_house(site, "restaurant");
  s->selected = site;
  s->open_building_page("orders");
  ASSERT_EQ(s->building_book->mode, "orders");
  EXPECT_TRUE(s->has_world_modal()) << "the window stops the world";
  tap(engine::KEY_ESCAPE);
  EXPECT_EQ(s->building_book->mode, "details");
  tap(engine::KEY_ESCAPE);
  EXPECT_TRUE(s->building_book->mode.empty());
  // The mode empties on the key itself, but the window may stay visible a little longer, so
  // visibility is checked 90 frames later.
  frames(90);
  EXPECT_FALSE(s->building_book->visible());
}

}  // namespace
}  // namespace vellmar::testing
