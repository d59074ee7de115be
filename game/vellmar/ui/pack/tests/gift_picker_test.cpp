// The gift picker: fitting the bag to its card, choosing with the keys, refusals and their notes,
// one confirmation, and a choice gone stale.
#include "game/vellmar/ui/pack/gift_picker.hpp"

#include "engine/core/translation.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using Cell = Grid::Cell;

// The widgets belong to the tree and the fixture keeps plain pointers, which stay null until
// open(). Each confirmed id is appended to given, so a test can see both what was given and how
// often.
struct PickerTest : testing::GridTest {
  Village v{1};
  BagGiftPicker* picker = nullptr;
  engine::ui::HBoxContainer* footer = nullptr;
  engine::ui::Button* close = nullptr;
  std::vector<int> given;

  ItemGridRecord& bag() { return v.player["bag"]; }
  // The id is reserved before placing and returned even if the placing fails, which is reported
  // with the item's name.
  int put_bag(const char* item, Cell cell, int amount = 1,
              engine::Value marks = engine::Value::object()) {
    const int id = Grid::next_id(bag());
    EXPECT_TRUE(Grid::put_at(bag(), item, marks, amount, cell, id)) << item;
    return id;
  }
  // The footer and the close button must exist before mount, which receives both. A second call
  // builds another modal and points picker at it, while given keeps the ids from the first.
  void open() {
    auto* modal = add(std::make_unique<engine::ui::VBoxContainer>("Modal"));
    modal->set_size({700, 400});
    picker = modal->add_child(std::make_unique<BagGiftPicker>());
    footer = modal->add_child(std::make_unique<engine::ui::HBoxContainer>("Footer"));
    close = footer->add_child(std::make_unique<engine::ui::Button>("Close"));
    picker->mount(v, footer, close);
    picker->confirmed.connect([this](int id) { given.push_back(id); });
    frame();
  }
  std::string note() const { return picker->note->shown_text(); }
};

TEST_F(PickerTest, TheBagFitsItsCardByWidth) {
  bag() = Grid::create(6, 3);
  open();
  EXPECT_EQ(picker->confirm_button->text(), "TOWN_GIFT_CONFIRM");
  // The confirm button must be reachable from the close button with the right key.
  EXPECT_EQ(close->focus_neighbor_control(engine::ui::SIDE_RIGHT), picker->confirm_button);
  // The area loses 20 before the columns are counted, as in the 120 case below. So 200 leaves 180,
  // which holds 3 cells of 58 (174) but not 4 (232); 500 leaves 480, room for 8, but the bag has 6
  // columns. The last row expects the same layout as the row before it, although 2 cells of 58
  // need 116.
  const struct {
    float area;
    int columns, cell;
  } cases[] = {{500, 6, 58}, {100, 1, 58}, {200, 3, 58}, {160, 2, 58}, {60, 2, 58}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    picker->fit(c.area);
    EXPECT_EQ(picker->grid->display_columns, c.columns);
    EXPECT_EQ(picker->grid->cell_size(), c.cell);
  }
  picker->fit(120);  // 100 wide: 2 columns of 50
  EXPECT_EQ(picker->grid->display_columns, 2);
  EXPECT_EQ(picker->grid->cell_size(), 50);
}

TEST_F(PickerTest, KeysChooseAndAcceptOnAnEmptyCellClearsTheChoice) {
  bag() = Grid::create(4, 2);
  const int wood = put_bag("wood", {0, 0}, 7);
  const int hoe = put_bag("hoe", {1, 0});
  open();
  picker->grid->grab_focus();
  EXPECT_EQ(note(), engine::tr("TOWN_CHOOSE_GIFT"));
  EXPECT_TRUE(picker->confirm_button->disabled());
  key(engine::KEY_RIGHT);
  // A refused item is still selected and marked; the refusal shows in the note and the disabled
  // button.
  EXPECT_EQ(picker->selected_id, hoe);
  EXPECT_EQ(picker->grid->marked_ids, std::vector<int>{hoe});
  EXPECT_EQ(note(), engine::tr("TOWN_GIFT_NO_ITEM")) << "tools stay with the player";
  EXPECT_TRUE(picker->confirm_button->disabled());
  key(engine::KEY_LEFT);
  EXPECT_EQ(picker->selected_id, wood);
  EXPECT_FALSE(picker->confirm_button->disabled());
  // The note names the amount, here the 7 pieces of wood.
  EXPECT_NE(note().find("7"), std::string::npos) << note();
  key(engine::KEY_LEFT);
  EXPECT_EQ(picker->selected_id, wood) << "off the grid the key is left to focus movement";
  EXPECT_EQ(picker->grid->pad_cell, (Cell{0, 0}));
  // The last key was left to focus movement, so focus is taken again before the pad cell is set by
  // hand.
  picker->grid->grab_focus();
  picker->grid->pad_cell = {3, 1};
  key(engine::KEY_ENTER);
  EXPECT_EQ(picker->selected_id, -1);
  EXPECT_TRUE(picker->grid->marked_ids.empty());
  EXPECT_TRUE(picker->grid->has_focus()) << "nothing to confirm: focus stays";
  picker->grid->pad_cell = {0, 0};
  // Enter on a piece chooses it and passes focus to the confirm button, so giving it takes another
  // press.
  key(engine::KEY_ENTER);
  EXPECT_EQ(picker->selected_id, wood);
  EXPECT_TRUE(picker->confirm_button->has_focus());
}

TEST_F(PickerTest, APackHoldingGoodsStaysRefusedUntilEmptied) {
  // Making the pack giftable leaves its filled pocket as the reason for a refusal. The scope is a
  // local, so it lasts for the whole test.
  testing::VillageScope giftable(testing::set_row("vl_tbitem", "pack_hide", {{"can_gift", true}}));
  bag() = Grid::create(4, 2);
  ItemGridRecord pocket = Grid::pocket("pack_hide");
  ASSERT_TRUE(Grid::put_at(pocket, "wood", engine::Value::object(), 2, {0, 0}, 1));
  const int pack = put_bag("pack_hide", {0, 0}, 1, {{"pocket", pocket}});
  open();
  picker->select(pack);
  EXPECT_EQ(note(), engine::tr("TOWN_GIFT_NOT_EMPTY"));
  EXPECT_EQ(picker->note->theme_color("font_color"), SheetKit::SEAL);
  EXPECT_TRUE(picker->confirm_button->disabled());
  // Calling confirm() directly goes round the disabled button, so the method has to refuse by
  // itself.
  picker->confirm();
  EXPECT_TRUE(given.empty());
  (*Grid::find_piece(bag(), pack))["pocket"] = Grid::pocket("pack_hide");
  // The pocket was changed behind the picker's back, so the piece is selected again to renew the
  // note and the button.
  picker->select(pack);
  EXPECT_FALSE(picker->confirm_button->disabled());
  EXPECT_EQ(picker->note->theme_color("font_color"), HudArt::INK);
}

TEST_F(PickerTest, ConfirmsOnceAndCatchesAStaleChoice) {
  bag() = Grid::create(4, 2);
  const int wood = put_bag("wood", {0, 0}, 3);
  const int rock = put_bag("rock", {1, 0}, 2);
  open();
  picker->select(wood);
  picker->confirm_button->pressed.emit();
  // The second press must add nothing, or given would hold the wood's id twice.
  picker->confirm_button->pressed.emit();
  EXPECT_EQ(given, std::vector<int>{wood});

  open();
  picker->select(rock);
  Grid::remove(bag(), rock);  // given away elsewhere while the picker was open
  // The id is still selected but its piece has left the bag, so confirm() has to look it up again
  // before emitting.
  picker->confirm();
  EXPECT_EQ(given, std::vector<int>{wood}) << "nothing emitted";
  EXPECT_EQ(picker->selected_id, -1);
  EXPECT_EQ(Grid::find_piece(picker->grid->board, rock), nullptr) << "the bag shown afresh";
}

}  // namespace
}  // namespace vellmar
