// The ship trade desk: built once on its first opening, its size by the screen, the veil that
// dismisses it, the focus by input mode, and the ledger read again at each opening.
#include "game/vellmar/ui/trade/ship_trade_desk.hpp"

#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/trade/tests/trade_fixture.hpp"

namespace vellmar {
namespace {

using engine::ui::vec2;

struct DeskTest : testing::TradeTest {
  ShipTradeDesk* desk = nullptr;
  DeskTest() {
    desk = add(std::make_unique<ShipTradeDesk>());
    desk->bind(&host);
  }
};

TEST(ShipTradeDeskSize, TheScreenLessItsMarginWithinTheMost) {
  const struct {
    vec2 screen, desk;
  } cases[] = {{{1280, 720}, {960, 580}},
               {{844, 390}, {812, 366}},
               {{900, 640}, {868, 580}},
               {{20, 10}, {1, 1}}};
  for (const auto& c : cases) EXPECT_EQ(ShipTradeDesk::desk_size(c.screen), c.desk);
}

TEST_F(DeskTest, TheFirstOpeningBuildsItAndLaterOnesReuseIt) {
  EXPECT_FALSE(desk->built());
  EXPECT_FALSE(desk->visible());
  desk->open();
  frame();
  ASSERT_TRUE(desk->built());
  EXPECT_TRUE(desk->visible());
  EXPECT_EQ(desk->panel->size(), vec2(960, 580));
  auto* header = desk->panel->find_named<CurvedModalHeader>("CurvedModalHeader");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->title_label->text(), "DOCK_LEDGER");
  EXPECT_EQ(header->subtitle_label->text(), "MERCHANT_NAME");
  EXPECT_EQ(desk->leave_button->text(), "DOCK_RETURN");
  EXPECT_TRUE(desk->leave_button->has_focus()) << "with the mouse";
  ConsignmentTrays* trays = desk->trays;
  desk->leave_button->pressed.emit();
  EXPECT_FALSE(desk->visible());
  // Goods put into the crate by other means show at the next opening.
  ASSERT_TRUE(Grid::put_at(box(), "cloth", engine::Value::object(), 4, {0, 0}, 1));
  v.consignment["date"] = 3;
  desk->open();
  EXPECT_EQ(desk->trays, trays);
  EXPECT_EQ(Grid::count(trays->crate_tray->board, "cloth"), 4);
  gui.set_window_size({844, 390});
  frame();
  EXPECT_EQ(desk->panel->size(), vec2(812, 366));
}

// A press on the veil outside the desk dismisses it; on the desk, or during a drag, it does not.
TEST_F(DeskTest, TheVeilDismissesOutsideTheDesk) {
  desk->open();
  frame();
  press_at(desk->panel->global_rect().center());
  EXPECT_TRUE(desk->visible());
  press_at({5, 5});
  EXPECT_FALSE(desk->visible());
}

TEST_F(DeskTest, WithAPadTheFirstCellTakesTheFocus) {
  carry("cloth", 2);
  switch_to(game::Controls::PAD);
  desk->open();
  frame();
  EXPECT_TRUE(desk->trays->bag_tray->has_focus());
  desk->dismiss();
  switch_to(game::Controls::KEYBOARD);
  desk->open();
  EXPECT_TRUE(desk->leave_button->has_focus());
  EXPECT_EQ(desk->scroll->scroll_vertical(), 0.0f);
}

// The item card goes with the desk, and the trays are bound to it anew at each opening (the
// scene may hold another village by then) without doubling its watches.
TEST_F(DeskTest, TheCardFollowsTheDesk) {
  desk->open();
  const std::size_t watches = card->watch_count();
  EXPECT_EQ(watches, 2u);
  desk->dismiss();
  desk->open();
  EXPECT_EQ(card->watch_count(), watches);
  card->show();
  desk->dismiss();
  EXPECT_FALSE(card->visible());
}

// Another village in the scene gets trays of its own at the next opening: the old ones would mark
// the guide seen in a village that is gone.
TEST_F(DeskTest, AnotherVillageGetsTraysOfItsOwn) {
  desk->open();
  ConsignmentTrays* first = desk->trays;
  desk->dismiss();
  auto next = std::make_unique<Village>(2);
  next->add_house(dock, "market");
  next->MARKET = dock;
  host.village = next.get();
  desk->open();
  EXPECT_NE(desk->trays, first);
  EXPECT_EQ(desk->trays->built_for(), next.get());
  EXPECT_EQ(card->watch_count(), 2u);
  frame();
  desk->dismiss();
  host.village = &v;
  desk->open();
  EXPECT_EQ(desk->trays->built_for(), &v);
}

}  // namespace
}  // namespace vellmar
