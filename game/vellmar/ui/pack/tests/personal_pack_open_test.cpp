// The pack screen's opening checks and display: what opens where, the worn pack's absence, the
// locker's upgrade, the ground pages, the skills, the sizing example, selling back in two
// presses and a recipe fed from the belt.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/pack/tests/pack_fixture.hpp"

namespace vellmar {
namespace {

using testing::PackTest;

// Runs each way of opening against the same screen and compares visibility with the rule. The
// scene must be asked to show the tab once for a success and not at all for a refusal.
TEST_F(PackTest, OpensOnlyWhereTheRulesAllow) {
  v.add_house(testing::at(8, 14), "farm");
  struct Case {
    const char* name;
    std::function<void()> open;
    bool opens;
  };
  const Case cases[] = {
      {"a building without stock", [&] { pack->open(&game, testing::at(8, 14)); }, false},
      {"a stock building out of reach",
       [&] {
         game.far = true;
         pack->open(&game, warehouse);
       },
       false},
      {"the chest outside the manor", [&] { pack->open_indoor_chest(&game); }, false},
      {"an empty ground cell", [&] { pack->open_ground(&game, cell); }, false},
      {"the chest inside the manor",
       [&] {
         game.inside = true;
         pack->open_indoor_chest(&game);
       },
       true},
      {"a warehouse in reach", [&] { pack->open(&game, warehouse); }, true},
  };
  for (const Case& c : cases) {
    // Hiding the screen and clearing both flags keeps one row from leaning on the one before. The
    // tab counter runs on across rows, so the difference is what gets compared.
    pack->hide();
    game.far = game.inside = false;
    const int shown = game.tab_shown;
    c.open();
    EXPECT_EQ(pack->visible(), c.opens) << c.name;
    EXPECT_EQ(game.tab_shown - shown, c.opens ? 1 : 0) << c.name;
  }
  // The workbench flag outside the manor is the plain personal view.
  pack->open(&game, -1, true);
  EXPECT_TRUE(pack->visible());
  EXPECT_FALSE(pack->at_workbench);
  EXPECT_FALSE(pack->second_grid());
  EXPECT_FALSE(pack->craft_card()->visible());
  // The same call as before now gives the workbench, which shows that being inside the manor
  // decides it and not the flag alone.
  game.inside = true;
  pack->open(&game, -1, true);
  EXPECT_TRUE(pack->at_workbench);
  EXPECT_TRUE(pack->craft_card()->visible());
}

TEST_F(PackTest, WithoutAPackTheBagIsHidden) {
  // Having no pack means both a bag of 0 by 0 cells and an empty pack_kind, so the two are changed
  // together here and below.
  v.player["bag"] = Grid::create(0, 0);
  v.player["pack_kind"] = "";
  pack->open(&game);
  EXPECT_EQ(pack->pack_title(), engine::tr("PACK_NONE"));
  EXPECT_FALSE(pack->bag_box()->visible());
  v.player["bag"] = Grid::pocket("pack_cloth");
  v.player["pack_kind"] = "pack_cloth";
  // A refresh is enough to bring the bag back; the screen need not be opened again.
  pack->refresh();
  EXPECT_TRUE(pack->bag_box()->visible());
  EXPECT_NE(pack->pack_title(), engine::tr("PACK_NONE"));
}

// Level 1 and whole offers the upgrade. Level 3 does not although it is whole, and level 2 does
// not because it is ruined.
TEST_F(PackTest, OnlyAWholeLowLockerOffersItsUpgrade) {
  BuildingRecord& house = *v.house(locker);
  for (const auto& [level, ruined, offered] :
       {std::tuple{1, false, true}, std::tuple{3, false, false}, std::tuple{2, true, false}}) {
    house["level"] = level;
    house["ruined"] = ruined;
    pack->hide();
    pack->open(&game, locker);
    // A ruined locker still opens; it merely lacks the upgrade button.
    ASSERT_TRUE(pack->visible());
    EXPECT_EQ(pack->upgrade_button()->visible(), offered) << level << ruined;
    EXPECT_EQ(pack->storage_title(), engine::tr("PACK_STORAGE"));
  }
}

TEST_F(PackTest, GroundPagesCountAndTheScreenHidesWhenTheCellIsEmpty) {
  // Tools do not stack: each lies as a pile of its own, one cell of a page each.
  ASSERT_EQ(Grid::stack_limit("hoe"), 1);
  // One pile more than a page holds, so the second page exists for a single pile.
  for (int i = 0; i < PersonalPack::GROUND_GRID_CELLS + 1; ++i) drop("hoe");
  ASSERT_EQ(ground_pages(v, cell), 2);
  pack->open_ground(&game, cell);
  ASSERT_TRUE(pack->visible());
  // The page is counted from 0 but shown from 1, so page 0 of 2 reads "1 / 2".
  EXPECT_EQ(pack->storage_title(), engine::tr("PACK_GROUND") + "\u3000" + "1 / 2");
  EXPECT_TRUE(pack->previous_button()->is_visible_in_tree());
  EXPECT_TRUE(pack->previous_button()->disabled());
  EXPECT_FALSE(pack->next_button()->disabled());
  pack->_turn(1);
  EXPECT_EQ(pack->page, 1);
  EXPECT_TRUE(pack->next_button()->disabled());
  pack->_turn(1);  // kept within the pages
  EXPECT_EQ(pack->page, 1);
  // Emptying the cell directly tells the screen nothing. The next refresh finds no piles and has
  // to hide it.
  v.ground_piles = engine::Value::array();
  pack->refresh();
  EXPECT_FALSE(pack->visible());
}

TEST_F(PackTest, TopSkillFillsItsBar) {
  const auto& [skill, name] = Skills::NAMES().front();
  // Reaching the last threshold is what counts as the top: the label then says so and the bar
  // stands at exactly 1. The second skill is left alone and must stay below a full bar.
  v.player["proficiency"][skill] = Skills::thresholds(skill).back();
  pack->open(&game);
  EXPECT_NE(pack->skill_label(0)->text().find(engine::tr("PACK_MAX_SKILL")), std::string::npos);
  EXPECT_FLOAT_EQ(pack->skill_ratio(0), 1.0f);
  EXPECT_LT(pack->skill_ratio(1), 1.0f);
}

TEST_F(PackTest, APageTallerThanItsAreaShowsTheScrollCueUntilTheEnd) {
  // A phone's canvas height with the pack's five cards: the lower ones lie below the edge.
  gui.set_window_size({700, 300});
  pack->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  pack->open(&game);
  frame();
  frame();
  auto* scroll = pack->holder();
  ASSERT_NE(scroll, nullptr);
  // Without something to scroll the cue would rightly stay hidden, so the test stops here if the
  // page fits.
  ASSERT_GT(scroll->max_scroll().y, 1.0f) << "the page is taller than its area";
  const engine::ui::Control* cue = pack->find_named("ScrollCue");
  ASSERT_NE(cue, nullptr);
  frame();
  EXPECT_TRUE(cue->visible());
  // Scrolls to the very end, where the cue must go away on the next frame.
  scroll->set_scroll_vertical(scroll->max_scroll().y);
  frame();
  EXPECT_FALSE(cue->visible()) << "nothing more below";
}

TEST_F(PackTest, ARightPressShowsAPiecesDetailsAndChoosesIt) {
  const int id = put(bag(), "cap");
  pack->open(&game);
  frame();
  // The press aims at cell {0, 0}, so the test relies on put() having placed the cap in the first
  // cell of an empty bag.
  const engine::ui::vec2 at = centre(pack->bag, {0, 0});
  // The pointer is moved over the piece first, then the button is pressed and released at the same
  // point.
  motion(at, 0);
  for (bool pressed : {true, false}) {
    auto e = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_RIGHT, pressed, at);
    tree.input(e);
  }
  EXPECT_TRUE(says("PACK_STACK")) << pack->details_text();
  // The right press must choose the piece as well as describe it, since the wear button acts on
  // selected_piece.
  EXPECT_EQ(pack->selected_piece, id);
  EXPECT_FALSE(pack->wear_button()->disabled()) << "a chosen hat can be worn";
}

// At 700 wide the side width of 288 and 6 cells of 49 (294) come to 582. At 560 the screen turns
// to one column with 12 cells of 41, which is 492. Both stay within their width.
TEST(PackSizingTest, TheWorkedExample) {
  struct Case {
    float width;
    bool one_column;
    int side_width, bag_columns, cell, skill_columns, shelf_columns;
    bool gear_stacked;
  };
  for (const Case& c :
       {Case{700, false, 288, 6, 49, 2, 6, true}, Case{560, true, 288, 12, 41, 3, 12, false}}) {
    const PackSizing s = PackSizing::plan(c.width, 720, 24, 24, false, false);
    EXPECT_EQ(s.one_column, c.one_column) << c.width;
    EXPECT_EQ(s.side_width, c.side_width) << c.width;
    EXPECT_EQ(s.bag_columns, c.bag_columns) << c.width;
    EXPECT_EQ(s.cell, c.cell) << c.width;
    EXPECT_EQ(s.skill_columns, c.skill_columns) << c.width;
    EXPECT_EQ(s.shelf_display_columns, c.shelf_columns) << c.width;
    EXPECT_EQ(s.gear_stacked, c.gear_stacked) << c.width;
  }
  // The lesson layout narrows the cells further and keeps two columns.
  const PackSizing lesson = PackSizing::plan(560, 340, 24, 24, true, true);
  EXPECT_TRUE(lesson.lesson_layout);
  // A width of 560 gave one column in the table above; with the lesson's arguments it must not.
  EXPECT_FALSE(lesson.one_column);
  EXPECT_TRUE(lesson.hotbar_in_storage);
}

TEST_F(PackTest, TheScreenFollowsTheSizingOfAStockOf24Cells) {
  ItemGridRecord& grid = stock(warehouse);
  // 6 by 4 gives the 24 cells, and the size below repeats the 700 by 720 of the worked example, so
  // the plan's cell of 49 must reach both grids.
  grid = Grid::create(6, 4);
  // Pinned to the top left corner so that the size set next is the one the screen is laid out in.
  pack->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::TOP_LEFT);
  pack->set_size({700, 720});
  pack->open(&game, warehouse);
  frame();
  EXPECT_EQ(pack->sizing().cell, 49);
  EXPECT_EQ(pack->bag->cell_size(), 49);
  EXPECT_EQ(pack->bag->display_width(), 6);
  EXPECT_EQ(pack->shelf->cell_size(), 49);
}

TEST_F(PackTest, SellingBackTakesTwoPressesOnTheSameButton) {
  put(bag(), "wood_axe");
  put(bag(), "wood_axe");
  // With two rods, selling one must leave exactly one, counted over belt and bag together.
  put(belt(), "fishing_rod", 1, {{"rod_level", 1}});
  put(belt(), "fishing_rod", 1, {{"rod_level", 1}});
  pack->open(&game);
  auto buttons = pack->return_buttons();
  ASSERT_GE(buttons.size(), 2u);
  const std::string first_text = buttons[0]->text();
  const std::int64_t copper = v.copper;
  const engine::Value before = state();
  // The first press only asks: the details line explains and the button changes its text to show
  // that it is waiting.
  pack->_buyback(buttons[0]);
  EXPECT_TRUE(says("BUYBACK_TOOL_HELP"));
  EXPECT_NE(buttons[0]->text(), first_text);
  // Pressing another button drops the first question and starts its own, so the first button gets
  // its old text back and nothing is sold yet.
  pack->_buyback(buttons.back());  // the pending press moves
  EXPECT_EQ(buttons[0]->text(), first_text);
  EXPECT_EQ(state(), before) << "asking sells nothing";
  // The second press in a row on the same button makes the sale.
  pack->_buyback(buttons.back());
  EXPECT_TRUE(says("BUYBACK_DONE")) << pack->details_text();
  EXPECT_GT(v.copper, copper);
  EXPECT_EQ(Grid::count(belt(), "fishing_rod") + Grid::count(bag(), "fishing_rod"), 1);
}

TEST_F(PackTest, SaleNamesCarryTheRodLevelAndFloat) {
  // The level and the float are marks on the piece and both go into the name. A rod without a
  // level mark reads as level 1.
  engine::Value rod = {{"item", "fishing_rod"}, {"rod_level", 3}, {"float", "wide"}};
  const std::string name = PersonalPack::sale_name(rod);
  EXPECT_NE(name.find(" Lv.3 (" + engine::tr("ITEM_FLOAT_WIDE") + ")"), std::string::npos) << name;
  EXPECT_NE(PersonalPack::sale_name({{"item", "fishing_rod"}}).find(" Lv.1"), std::string::npos);
  // A pack is sold only while one is worn.
  put(stock(warehouse), "pack_hide");
  v.player["bag"] = Grid::create(0, 0);
  v.player["pack_kind"] = "";
  pack->open(&game, warehouse);
  ASSERT_FALSE(pack->return_buttons().empty());
  const engine::Value before = state();
  // The refusal comes at the first press, with no question asked, and leaves copper and stock as
  // they were.
  pack->_buyback(pack->return_buttons().back());
  EXPECT_TRUE(says("BUYBACK_WEAR_FIRST"));
  EXPECT_EQ(state(), before);
}

TEST_F(PackTest, ARecipeFedFromTheBeltStartsTheJobAndHides) {
  const VlRecipe* row = Pack::PERSONAL_RECIPES().at("reed_arrow");
  // The recipe counts as learnt once its id is in the ledger, which leaves the lack of materials
  // as the reason for the disabled button.
  Economy::ledger(v)["recipes"].push_back(row->id);
  pack->open(&game, workshop);
  ASSERT_TRUE(pack->visible());
  ASSERT_EQ(pack->recipe_buttons().size(), Pack::PACK_RECIPES().size());
  engine::ui::Button* arrows = nullptr;
  for (engine::ui::Button* b : pack->recipe_buttons())
    if (b->text().find(Economy::result_name("reed_arrow")) == 0) arrows = b;
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(arrows->disabled()) << "nothing carried";
  // Puts exactly what the recipe asks for on the belt, so an empty belt afterwards proves that all
  // of it was used.
  for (const auto& [material, count] : Pack::PACK_RECIPES().at("reed_arrow"))
    put(belt(), material.c_str(), int(count));
  // The button pointer is used again after this, so refresh() has to keep the recipe buttons and
  // update them in place.
  pack->refresh();
  EXPECT_FALSE(arrows->disabled());
  arrows->pressed.emit();
  EXPECT_FALSE(pack->visible());
  EXPECT_EQ(Grid::used_cells(belt()), 0);
  EXPECT_EQ(engine::get_text(v.player["craft_job"], "item"), "reed_arrow");
  EXPECT_EQ(game.notices.size(), 1u);
}

}  // namespace
}  // namespace vellmar
