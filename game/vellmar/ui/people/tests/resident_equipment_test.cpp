// The equipment panel: the board fitted to its card, only showing in the fitting window, the give
// button's rule and its second look at the bag, and the keys on a wrapped bag.
#include "game/vellmar/ui/people/resident_equipment.hpp"

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using Cell = Grid::Cell;

struct EquipmentTest : testing::GridTest {
  Village v{1};
  ResidentRecord person;
  ResidentEquipment* panel = nullptr;
  std::vector<std::pair<std::string, int>> given;

  EquipmentTest() {
    gui.set_window_size({1280, 720});
    person = v.actor(v.take_serial(), "Ana", -1);
    person["head"] = "";
    person["body"] = "armor";
    person["weapon"] = "";
  }
  ItemGridRecord& bag() { return v.player["bag"]; }
  int put_bag(const char* item, Cell cell, int amount = 1) {
    const int id = Grid::next_id(bag());
    EXPECT_TRUE(Grid::put_at(bag(), item, engine::Value::object(), amount, cell, id)) << item;
    return id;
  }
  void open(bool with_give, float width = 900) {
    auto* host = add(std::make_unique<engine::ui::VBoxContainer>("Host"));
    host->set_size({width, 500});
    ResidentEquipment::GiveAction act;
    if (with_give)
      act = [this](const std::string& item, int id) { given.emplace_back(item, id); };
    panel = ResidentEquipment::mount(host, v, person, act);
    frame();
    frame();
  }
  std::string worn_name(const char* slot) {
    auto* row = dynamic_cast<engine::ui::Control*>(panel->find_child(std::string("Worn_") + slot));
    auto* name = row ? row->find_named<engine::ui::Label>("ItemName") : nullptr;
    return name ? name->text() : "<none>";
  }
};

TEST_F(EquipmentTest, TheBoardFitsTheAreaAndTheWindow) {
  const struct {
    int bag_w, bag_h;
    float area, window;
    int columns, cell;
    float height;
  } cases[] = {
      // w = area - 18; columns = min(bag width, w / 36); cell = w / columns within 28..52.
      {8, 4, 400, 720, 8, 47, 4 * 47 + 8},
      {12, 2, 200, 720, 5, 36, 5 * 36 + 8},    // wrapped: 24 cells in 5 rows
      {2, 2, 900, 720, 2, 52, 2 * 52 + 8},     // few wide columns: the largest cell
      {10, 10, 50, 720, 2, 50, 0.4f * 720},    // at least 100 usable; capped at 40 % of the window
      {6, 12, 300, 390, 6, 47, 0.4f * 390},
      {0, 0, 300, 720, 1, 52, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bag_w) + "x" + std::to_string(c.bag_h) + " in " +
                 std::to_string(int(c.area)));
    const ResidentEquipment::Fit f = ResidentEquipment::fit_for(c.bag_w, c.bag_h, c.area, c.window);
    EXPECT_EQ(f.columns, c.columns);
    EXPECT_EQ(f.cell, c.cell);
    EXPECT_FLOAT_EQ(f.area_height, c.height);
  }
  EXPECT_FLOAT_EQ(ResidentEquipment::preview_height(390), 80);
  EXPECT_FLOAT_EQ(ResidentEquipment::preview_height(720), 144);
  EXPECT_FLOAT_EQ(ResidentEquipment::preview_height(1080), 155);
}

TEST_F(EquipmentTest, TheFittingWindowOnlyShows) {
  bag() = Grid::create(6, 2);
  const int helm = put_bag("helm", {0, 0});
  open(false);
  EXPECT_EQ(panel->give_button, nullptr);
  EXPECT_EQ(panel->find_child("GiveGear"), nullptr);
  // Pressing a piece chooses nothing.
  down(centre(panel->board, {0, 0}));
  up(centre(panel->board, {0, 0}));
  panel->board->piece_pressed.emit(helm);
  EXPECT_EQ(panel->selected_id, -1);
  EXPECT_TRUE(panel->board->marked_ids.empty());
  // The worn gear, and an empty slot's dash.
  EXPECT_EQ(worn_name("head"), "—");
  EXPECT_NE(worn_name("body"), "—");
  EXPECT_EQ(worn_name("weapon"), "—");
  ASSERT_NE(panel->portrait, nullptr);
  EXPECT_TRUE(panel->portrait->full_length);
}

TEST_F(EquipmentTest, GiveTakesOnlyWearablesAndLooksThePieceUpAgain) {
  bag() = Grid::create(6, 2);
  const int helm = put_bag("helm", {0, 0});
  const int kit = put_bag("gear", {1, 0});
  const int wood = put_bag("wood", {2, 0}, 5);
  open(true);
  ASSERT_NE(panel->give_button, nullptr);
  EXPECT_TRUE(panel->give_button->disabled()) << "nothing chosen yet";
  const struct {
    int id;
    bool enabled;
  } cases[] = {{wood, false}, {-1, false}, {999, false}, {helm, true}, {kit, true}};
  for (const auto& c : cases) {
    panel->_select(c.id);
    EXPECT_EQ(!panel->give_button->disabled(), c.enabled) << c.id;
  }
  panel->_select(helm);
  panel->give_button->pressed.emit();
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0], (std::pair<std::string, int>{"helm", helm}));
  // The helm leaves the bag before the press: nothing is given.
  Grid::take_units(bag(), helm, 1);
  panel->give_button->pressed.emit();
  EXPECT_EQ(given.size(), 1u);
}

TEST_F(EquipmentTest, KeysFollowTheWrappedBagAndStopAtItsEdges) {
  // Ten cells wide in a card that shows four columns: three rows, the last with two cells.
  bag() = Grid::create(10, 1);
  const int helm = put_bag("helm", {9, 0});
  open(true, 300);
  panel->board->display_columns = 4;
  panel->board->relayout();
  panel->board->grab_focus();
  panel->board->pad_cell = {0, 0};
  const auto at = [this] { return panel->board->visual_cell(panel->board->pad_cell); };
  // A move off the board is left to the focus, which then moves on: take it back each time.
  const auto refused = [this](int k) {
    key(k);
    panel->board->grab_focus();
  };
  refused(engine::KEY_LEFT);
  EXPECT_EQ(at(), (Cell{0, 0})) << "left of the first column";
  refused(engine::KEY_UP);
  EXPECT_EQ(at(), (Cell{0, 0})) << "above the first row";
  key(engine::KEY_DOWN);
  key(engine::KEY_DOWN);
  EXPECT_EQ(at(), (Cell{0, 2}));
  key(engine::KEY_RIGHT);
  EXPECT_EQ(at(), (Cell{1, 2}));
  EXPECT_EQ(panel->selected_id, helm) << "the tenth cell, wrapped into the third row";
  EXPECT_FALSE(panel->give_button->disabled());
  refused(engine::KEY_RIGHT);
  EXPECT_EQ(at(), (Cell{1, 2})) << "no cell beyond the last";
  key(engine::KEY_UP);
  key(engine::KEY_RIGHT);
  key(engine::KEY_RIGHT);
  refused(engine::KEY_RIGHT);
  EXPECT_EQ(at(), (Cell{3, 1})) << "the displayed columns end at four";
  EXPECT_EQ(panel->selected_id, -1) << "an empty cell chooses nothing";
  EXPECT_TRUE(panel->give_button->disabled());
  refused(engine::KEY_DOWN);
  EXPECT_EQ(at(), (Cell{3, 1})) << "below is past the last cell";
  // Accept on the helm moves the focus to the give button.
  key(engine::KEY_LEFT);
  key(engine::KEY_LEFT);
  key(engine::KEY_DOWN);
  key(engine::KEY_ENTER);
  EXPECT_EQ(panel->selected_id, helm);
  EXPECT_TRUE(panel->give_button->has_focus());
}

}  // namespace
}  // namespace vellmar
