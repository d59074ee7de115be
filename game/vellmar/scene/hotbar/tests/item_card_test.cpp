// The scene's item card over the belt and the pack: the piece under the pointer is named, and a
// village installed later is the only one watched.
#include <gtest/gtest.h>

#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace vellmar {
namespace {

using engine::ui::vec2;
using testing::InputTest;

struct ItemCard : InputTest {
  ItemDetailCard& card() { return *s->dock_item_detail; }
  static void belt_piece(Village& v, const char* item, int column) {
    ASSERT_TRUE(Grid::put_at(v.player["hotbar"], item, engine::Value::object(), 1, {column, 0},
                             700 + column));
    ++v.inventory_revision;
  }
  // Rests the pointer on a point of the laid-out interface and lets the card follow; answers the
  // item it names.
  std::string hover(vec2 at) {
    gui.layout();
    motion(at, {0, 0});
    frames(1);
    return card().visible() ? card().shown_item() : std::string();
  }
  vec2 slot_centre(int column) { return s->toolbar->slots[column]->global_rect().center(); }
  static vec2 cell_centre(const Board* b, Grid::Cell cell) {
    const Grid::Cell at = b->visual_cell(cell);
    const float c = float(b->cell_size());
    return b->global_rect().position + vec2((float(at.x) + 0.5f) * c, (float(at.y) + 0.5f) * c);
  }
};

TEST_F(ItemCard, NamesThePieceUnderThePointerOnTheBeltAndInThePack) {
  start();
  belt_piece(sim(), "steamed_rice", 2);
  ASSERT_TRUE(Grid::put_at(sim().player["bag"], "cap", engine::Value::object(), 1, {1, 0}, 801));
  s->toolbar->refresh();
  frames(20);  // the belt's layer has slid in
  EXPECT_EQ(hover(slot_centre(2)), "steamed_rice");
  EXPECT_EQ(hover(slot_centre(3)), "") << "an empty slot hides the card";

  s->open_pack_on("", -1);
  gui.layout();
  frames(20);
  ASSERT_TRUE(s->pack_view->bag->is_visible_in_tree());
  EXPECT_EQ(hover(cell_centre(s->pack_view->bag, {1, 0})), "cap");
  EXPECT_EQ(hover(cell_centre(s->pack_view->hotbar, {2, 0})), "steamed_rice");
  EXPECT_TRUE(s->pack_view->bag->tooltip_at({0, 0}).empty()) << "the card, not the grid, names";
}

TEST_F(ItemCard, ALaterInstallIsTheOnlyVillageWatched) {
  start();
  const std::size_t bound = card().watch_count();
  ASSERT_GE(bound, 12u + 3u + 4u) << "the belt's slots, the pack's grids and its gear slots";

  auto next = std::make_unique<Village>(2);
  next->player["intro_seen"] = true;
  next->player["training"] = "free";
  belt_piece(*next, "wood_axe", 5);
  s->install(std::move(next));  // the first village is freed here
  EXPECT_EQ(card().watch_count(), bound) << "the old village's watches are gone";
  s->toolbar->refresh();
  frames(20);
  EXPECT_EQ(hover(slot_centre(5)), "wood_axe");
  s->install(std::make_unique<Village>(3));
  EXPECT_EQ(card().watch_count(), bound);
  EXPECT_EQ(hover(slot_centre(5)), "") << "the new village's empty belt";
}

}  // namespace
}  // namespace vellmar
