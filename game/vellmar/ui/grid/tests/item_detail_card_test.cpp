// The stand-in item card over a watched grid: it names the piece under the pointer with today's
// price, takes the grid's own tooltips away and hides when the pointer leaves.
#include "game/vellmar/ui/grid/item_detail_card.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

struct CardTest : testing::GridTest {
  Village v{1};
};

TEST_F(CardTest, FollowsThePointerOverAWatchedGrid) {
  Board* b = board_at({40, 40}, 4, 2);
  put(b, "wood_axe", {1, 0});
  auto* card = add(std::make_unique<ItemDetailCard>());
  card->watch_grid(b, v);
  EXPECT_TRUE(b->tooltip_at({1.5f * 32, 16}).empty());
  frame();  // laid out

  motion(centre(b, {1, 0}), 0);
  frame();
  ASSERT_TRUE(card->visible());
  EXPECT_EQ(card->shown_item(), "wood_axe");
  EXPECT_NE(card->shown_text().find(std::to_string(Economy::sale_price(v, "wood_axe", v.day))),
            std::string::npos);

  motion(centre(b, {3, 1}), 0);  // an empty cell
  frame();
  EXPECT_FALSE(card->visible());
  motion(centre(b, {1, 0}), 0);
  frame();
  EXPECT_TRUE(card->visible());
  motion({600, 600}, 0);  // off the grid
  frame();
  EXPECT_FALSE(card->visible());
}

// The belt lies on the bottom edge: the card turns above and left of the pointer there, so none
// of it leaves the screen.
TEST_F(CardTest, StaysOnTheScreenAtItsEdges) {
  Board* b = board_at({800 - 4 * 32, 600 - 32}, 4, 1);
  put(b, "wood_axe", {3, 0});
  auto* card = add(std::make_unique<ItemDetailCard>());
  card->watch_grid(b, v);
  frame();
  const vec2 at = centre(b, {3, 0});
  motion(at, 0);
  frame();
  ASSERT_TRUE(card->visible());
  const engine::ui::Rect2 r = card->global_rect();
  EXPECT_LE(r.position.x + r.size.x, 800.0f);
  EXPECT_LE(r.position.y + r.size.y, 600.0f);
  EXPECT_LT(r.position.y + r.size.y, at.y) << "above the pointer";
}

}  // namespace
}  // namespace vellmar
