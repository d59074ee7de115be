// The pack screen's decisions over a fixture village: a row per rule of pressing, dropping and
// group dropping and of the gear slots, with what the grids hold after and the details line; a
// refusal leaves grids, gear and copper as they were.
#include <gtest/gtest.h>

#include <functional>

#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/ui/pack/tests/pack_fixture.hpp"

namespace vellmar {
namespace {

using testing::PackTest;

// The place the screen is opened at; open_in turns each value into the matching open call.
enum class Mode { PERSONAL, WAREHOUSE, STARTER, GROUND };

// One rule as data. setup runs before the screen opens and its id is handed to act; after then
// checks the result, and details is the translation key that the details line must begin with.
struct Row {
  const char* name;
  Mode mode;
  // Sets the village up and answers the piece the action is about.
  std::function<int(PackTest&)> setup;
  std::function<void(PackTest&, int)> act;
  // Checks the grids after; empty for a refusal, which must change nothing.
  std::function<void(PackTest&)> after;
  const char* details;  // "" for no message
};

// Houses are keyed by their site written as text, so the key is turned back into a number.
// ADD_FAILURE marks the test as failed without stopping it, hence the -1.
int starter_site(PackTest& t) {
  for (const auto& [key, house] : t.v.houses.items())
    if (engine::get_bool(house, "starter")) return std::stoi(key);
  ADD_FAILURE() << "no starter chest";
  return -1;
}

// GoogleTest calls this to print the parameter, so a failing case shows the row's name instead of
// raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The row's setup must have run before this: the ground view does not open on an empty cell.
void open_in(PackTest& t, Mode mode) {
  switch (mode) {
    case Mode::PERSONAL:
      return t.pack->open(&t.game);
    case Mode::WAREHOUSE:
      return t.pack->open(&t.game, t.warehouse);
    case Mode::STARTER:
      return t.pack->open(&t.game, starter_site(t));
    case Mode::GROUND:
      return t.pack->open_ground(&t.game, t.cell);
  }
}

// Each row becomes a test with a village of its own, so the order of the rows does not matter and
// none sees what another left behind.
const Row ROWS[] = {
    {"starter item goes to the belt", Mode::STARTER,
     [](PackTest& t) {
       // The starter chest's first piece is the subject, whatever it is, which is why the checks
       // count used cells and not a named item.
       const auto& pieces = t.stock(starter_site(t))["pieces"];
       return int(engine::get_int(pieces[0], "id"));
     },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->shelf); },
     [](PackTest& t) {
       EXPECT_EQ(Grid::used_cells(t.belt()), 1);
       EXPECT_EQ(Grid::used_cells(t.bag()), 0);
     },
     "PACK_MOVED"},
    {"starter item with a full belt goes to the bag", Mode::STARTER,
     [](PackTest& t) {
       // fill() leaves the belt with full stacks of rock and no empty cell, so the piece has to go
       // on to the bag.
       PackTest::fill(t.belt());
       const auto& pieces = t.stock(starter_site(t))["pieces"];
       return int(engine::get_int(pieces[0], "id"));
     },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->shelf); },
     [](PackTest& t) { EXPECT_EQ(Grid::used_cells(t.bag()), 1); }, "PACK_PUT_AWAY"},
    {"a belt piece goes to the bag", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.belt(), "wood", 3); },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->hotbar); },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.bag(), "wood"), 3); }, "PACK_MOVED"},
    {"a belt piece with the bag full selects its slot", Mode::PERSONAL,
     [](PackTest& t) {
       PackTest::fill(t.bag());
       // The hay takes slot 0 and the wood slot 1, so pressing the wood must select slot 1.
       PackTest::put(t.belt(), "hay");
       return PackTest::put(t.belt(), "wood");
     },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->hotbar); },
     [](PackTest& t) { EXPECT_EQ(engine::get_int(t.v.player, "hotbar_slot"), 1); }, "PACK_STACK"},
    {"a plain bag piece goes to the belt", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.bag(), "wood", 2); },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->bag); },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.belt(), "wood"), 2); }, "PACK_MOVED"},
    {"a hat in the bag only shows its details", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.bag(), "cap"); },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->bag); }, nullptr, "PACK_STACK"},
    {"a bag piece goes to the open warehouse", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.bag(), "wood", 4); },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->bag); },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.stock(t.warehouse), "wood"), 4); }, "PACK_PUT_AWAY"},
    {"a warehouse piece comes into the bag", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.stock(t.warehouse), "rock", 2); },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->shelf); },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.bag(), "rock"), 2); }, "PACK_PUT_AWAY"},
    {"a stored pack offers the swap and moves nothing", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.stock(t.warehouse), "pack_hide"); },
     [](PackTest& t, int id) {
       // Pressing a stored pack merely offers the swap. The pack on the ground in the next row is
       // put on with a single press.
       t.pack->_select(id, t.pack->shelf);
       EXPECT_NE(t.pack->swap_button(), nullptr);
     },
     nullptr, "BUYBACK_PACK_HELP"},
    {"a pack on the ground is worn at once, the old one lands on the cell", Mode::GROUND,
     [](PackTest& t) {
       // The wood is carried in the old pack, to prove that a pack's contents travel in its pocket
       // when it is laid down.
       PackTest::put(t.bag(), "wood", 5);
       return t.drop("pack_hide");
     },
     [](PackTest& t, int id) { t.pack->_select(id, t.pack->shelf); },
     [](PackTest& t) {
       EXPECT_EQ(engine::get_text(t.v.player, "pack_kind"), "pack_hide");
       // The swapped pack is looked for as the first piece on the cell's first page, which the new
       // pack has just left.
       const auto old = ground_boards(t.v, t.cell).at(0)["pieces"].at(0);
       EXPECT_EQ(engine::get_text(old, "item"), "pack_cloth");
       EXPECT_EQ(Grid::count(old["pocket"], "wood"), 5);
     },
     "PACK_EQUIPPED"},
    {"ground to belt moves nothing", Mode::GROUND, [](PackTest& t) { return t.drop("wood", 2); },
     [](PackTest& t, int id) {
       EXPECT_FALSE(t.pack->_drop(t.pack->shelf, id, Pack::AUTO_PLACE, -1, t.pack->hotbar));
     },
     nullptr, "PACK_STACK_NO_ROOM"},
    {"nothing is laid on the ground", Mode::GROUND,
     [](PackTest& t) {
       // The hay is there so that the ground view opens at all; the wood in the bag is the piece
       // being dropped.
       t.drop("hay");
       return PackTest::put(t.bag(), "wood");
     },
     [](PackTest& t, int id) {
       EXPECT_FALSE(t.pack->_drop(t.pack->bag, id, Pack::AUTO_PLACE, -1, t.pack->shelf));
     },
     nullptr, "PACK_DRAG_GROUND"},
    {"a ground pack dragged to the bag asks to be worn", Mode::GROUND,
     [](PackTest& t) { return t.drop("pack_hide"); },
     [](PackTest& t, int id) {
       // Dragging a pack into the bag would nest it, so the drop is refused with advice to wear
       // it, while the next row's loose goods are taken.
       EXPECT_FALSE(t.pack->_drop(t.pack->shelf, id, {0, 0}, -1, t.pack->bag));
     },
     nullptr, "PACK_WEAR_GROUND"},
    {"ground goods dragged to the bag are taken", Mode::GROUND,
     [](PackTest& t) { return t.drop("wood", 3); },
     [](PackTest& t, int id) {
       EXPECT_TRUE(t.pack->_drop(t.pack->shelf, id, {2, 1}, -1, t.pack->bag));
     },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.bag(), "wood"), 3); }, "PACK_PUT_AWAY"},
    {"a pack never goes into the bag", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.stock(t.warehouse), "pack_hide"); },
     [](PackTest& t, int id) {
       EXPECT_FALSE(t.pack->_drop(t.pack->shelf, id, Pack::AUTO_PLACE, -1, t.pack->bag));
     },
     nullptr, "PACK_NO_NESTING"},
    {"a full warehouse takes nothing", Mode::WAREHOUSE,
     [](PackTest& t) {
       // Full stacks of rock leave neither an empty cell nor a stack that the wood could join.
       PackTest::fill(t.stock(t.warehouse));
       return PackTest::put(t.bag(), "wood");
     },
     [](PackTest& t, int id) {
       EXPECT_FALSE(t.pack->_drop(t.pack->bag, id, Pack::AUTO_PLACE, -1, t.pack->shelf));
     },
     nullptr, "PACK_NO_SPACE_HERE"},
    {"walked away: the warehouse is silent", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.bag(), "wood"); },
     [](PackTest& t, int id) {
       // The player walks off after the screen has opened, so the drop has to check the reach
       // again. It then refuses without a message.
       t.game.far = true;
       EXPECT_FALSE(t.pack->_drop(t.pack->bag, id, Pack::AUTO_PLACE, -1, t.pack->shelf));
     },
     nullptr, ""},
    {"the belt feeds the warehouse", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.belt(), "hay", 2); },
     [](PackTest& t, int id) {
       EXPECT_TRUE(t.pack->_drop(t.pack->hotbar, id, Pack::AUTO_PLACE, -1, t.pack->shelf));
     },
     [](PackTest& t) { EXPECT_EQ(Grid::count(t.stock(t.warehouse), "hay"), 2); }, "PACK_MOVED"},
    {"a group holding a pack is refused by the bag", Mode::WAREHOUSE,
     [](PackTest& t) {
       PackTest::put(t.stock(t.warehouse), "wood");
       return PackTest::put(t.stock(t.warehouse), "pack_hide");
     },
     [](PackTest& t, int id) {
       // Ids in one grid follow each other, so id - 1 is the wood put just before the pack. One
       // pack in the group is enough to refuse the whole of it.
       t.pack->_drop_group(t.pack->shelf, {id - 1, id}, {0, 0}, t.pack->bag);
     },
     nullptr, "PACK_SELECT_ONE"},
    {"a group goes to the warehouse whole", Mode::WAREHOUSE,
     [](PackTest& t) {
       PackTest::put(t.bag(), "wood", 2);
       return PackTest::put(t.bag(), "hay", 3);
     },
     [](PackTest& t, int id) {
       t.pack->_drop_group(t.pack->bag, {id - 1, id}, {5, 5}, t.pack->shelf);
     },
     [](PackTest& t) {
       // Both stacks must arrive with their full amounts and the bag must end up empty; which
       // cells they land in is not checked.
       EXPECT_EQ(Grid::count(t.stock(t.warehouse), "wood"), 2);
       EXPECT_EQ(Grid::count(t.stock(t.warehouse), "hay"), 3);
       EXPECT_EQ(Grid::used_cells(t.bag()), 0);
     },
     "PACK_MOVED_CELLS"},
    {"a group that does not fit moves nothing", Mode::WAREHOUSE,
     [](PackTest& t) {
       PackTest::fill(t.stock(t.warehouse));
       PackTest::put(t.bag(), "wood", 2);
       return PackTest::put(t.bag(), "hay", 3);
     },
     [](PackTest& t, int id) {
       // A group moves whole or not at all, and the unchanged state proves that no part of it was
       // left behind in the warehouse.
       t.pack->_drop_group(t.pack->bag, {id - 1, id}, {0, 0}, t.pack->shelf);
     },
     nullptr, "PACK_GROUP_NO_ROOM"},
    {"a ground page's goods are taken as a group", Mode::GROUND,
     [](PackTest& t) {
       t.drop("wood", 2);
       return t.drop("hay", 4);
     },
     [](PackTest& t, int id) {
       // Ground piles are numbered in a row as well, so id - 1 is the wood dropped before the hay.
       t.pack->_drop_group(t.pack->shelf, {id - 1, id}, {0, 0}, t.pack->bag);
     },
     [](PackTest& t) {
       EXPECT_EQ(Grid::count(t.bag(), "hay"), 4);
       EXPECT_FALSE(t.pack->visible());  // the cell is empty now
     },
     "PACK_MOVED_CELLS"},
    {"the hat swap: the chosen hat goes on the head", Mode::PERSONAL,
     [](PackTest& t) {
       // The head is already filled, so the cap has to take the place of the straw hat, which then
       // turns up in the bag.
       t.v.player["head"] = "straw";
       return PackTest::put(t.bag(), "cap");
     },
     [](PackTest& t, int id) {
       // Showing the piece chooses it without moving it, and _wear() without a slot then finds the
       // head by itself.
       t.pack->_show_piece(id, t.pack->bag);
       t.pack->_wear();
     },
     [](PackTest& t) {
       EXPECT_EQ(engine::get_text(t.v.player, "head"), "cap");
       EXPECT_EQ(Grid::count(t.bag(), "straw"), 1);
       EXPECT_EQ(t.pack->selected_piece, -1);
     },
     ""},
    {"wearing with nothing chosen does nothing", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.bag(), "cap"); },
     [](PackTest& t, int) { t.pack->_wear(); }, nullptr, ""},
    {"a slot without a fitting piece explains itself", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.bag(), "wood"); },
     [](PackTest& t, int id) {
       // Wood is chosen but does not fit the head, so the slot is explained and the wood stays
       // where it is.
       t.pack->_show_piece(id, t.pack->bag);
       t.pack->_choose_slot("head");
     },
     nullptr, "PACK_SLOT_HELP"},
    {"the backpack slot tells how to swap", Mode::PERSONAL, [](PackTest&) { return -1; },
     [](PackTest& t, int) { t.pack->_choose_slot("backpack"); }, nullptr, "PACK_SWAP_HINT"},
    {"a stored pack dropped on the backpack slot is worn", Mode::WAREHOUSE,
     [](PackTest& t) { return PackTest::put(t.stock(t.warehouse), "pack_hide"); },
     [](PackTest& t, int id) {
       GridDragRecord drag;
       // The drag is built by hand. Its source must be the shelf itself, because _can_equip
       // compares the boards by pointer.
       drag.item_grid_source = t.pack->shelf;
       drag.id = id;
       drag.item = "pack_hide";
       EXPECT_TRUE(t.pack->_can_equip("backpack", drag));
       // Setting ids makes this a group of one, which must be refused; it is cleared again so that
       // the real drop can go through.
       drag.ids = std::vector<int>{id};
       EXPECT_FALSE(t.pack->_can_equip("backpack", drag));  // never a group
       drag.ids.reset();
       t.pack->_equip_drop("backpack", drag);
     },
     [](PackTest& t) {
       EXPECT_EQ(engine::get_text(t.v.player, "pack_kind"), "pack_hide");
       // The old pack takes its place in the warehouse, so a swap loses neither of the two.
       EXPECT_EQ(Grid::count(t.stock(t.warehouse), "pack_cloth"), 1);
     },
     "PACK_EQUIPPED"},
    {"the lesson refuses a drop it does not allow", Mode::PERSONAL,
     [](PackTest& t) { return PackTest::put(t.bag(), "wood"); },
     [](PackTest& t, int id) {
       // Static, because the scene keeps a plain pointer to the lesson after this function has
       // returned.
       static testing::StrictLesson strict;
       t.game.running = &strict;
       t.pack->refresh();
       // The single drop, the group drop and the press are all tried in one row; the state
       // compared at the end covers the three together.
       EXPECT_FALSE(t.pack->_drop(t.pack->bag, id, Pack::AUTO_PLACE, -1, t.pack->hotbar));
       t.pack->_drop_group(t.pack->bag, {id}, {0, 0}, t.pack->hotbar);
       t.pack->_select(id, t.pack->bag);
       EXPECT_TRUE(t.pack->return_buttons().empty());
     },
     nullptr, ""},
};

// Joins the pack fixture with GoogleTest's parameter access, so the one test body below runs once
// for each row.
class PackDecisions : public PackTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PackDecisions, LeaveTheGridsAsTheRuleSays) {
  const Row& row = GetParam();
  // The supplies go in before setup, which reads the starter chest's first piece.
  if (row.mode == Mode::STARTER) Homestead::supplies(v);
  const int id = row.setup(*this);
  open_in(*this, row.mode);
  ASSERT_TRUE(pack->visible());
  // Clears what opening may have said, so that the details line checked later comes from the
  // action itself.
  pack->_say({});
  // Taken after setup and opening, so only changes made by the action count against a refusal.
  const engine::Value before = state();
  row.act(*this, id);
  if (row.after) {
    row.after(*this);
  } else {
    EXPECT_EQ(state(), before) << "a refusal changed something";
  }
  if (std::string(row.details).empty()) {
    // A refusal with no expected message must leave the line empty. A row that has checks of its
    // own and no key, such as the hat swap, leaves its wording unchecked.
    if (!row.after) EXPECT_EQ(pack->details_text(), "");
  } else {
    EXPECT_TRUE(says(row.details)) << pack->details_text();
  }
}

// Test names may hold letters, digits and underscores, so each other character becomes an
// underscore: "ground to belt moves nothing" runs as ground_to_belt_moves_nothing. Row names must
// still differ after this, since GoogleTest rejects duplicates. The cast keeps isalnum from
// receiving a negative value.
INSTANTIATE_TEST_SUITE_P(Rules, PackDecisions, ::testing::ValuesIn(ROWS), [](const auto& info) {
  std::string n;
  for (char c : std::string(info.param.name))
    n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

}  // namespace
}  // namespace vellmar
