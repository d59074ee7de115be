// The material rows of a quote (their order, pieces, held counts and states, in both sizes),
// where the held counts come from, and the shortage pills of a budget plan.
#include "game/vellmar/ui/kit/material_rows.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/flow_container.hpp"
#include "game/vellmar/ui/grid/tests/item_grid_fixture.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::format;
using engine::tr;
using engine::Value;

// Each test gets its own village, and the rows it builds hang under the fixture's root.
struct RowsTest : testing::GridTest {
  Village v{1};
  // A plan holding `have` of each material (copper from the cash).
  static Budget::Plan holding(std::map<std::string, std::int64_t> have) {
    // Only the held counts are filled in and the missing list stays empty, so a row can show a
    // shortage only by comparing the quote with what is held.
    Budget::Plan plan;
    plan.have = std::move(have);
    return plan;
  }
  // Names come in child order, so one comparison checks which rows exist and how they are sorted.
  std::vector<std::string> rows(ui::Control* column) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < column->child_count(); ++i) names.push_back(column->child(i)->name());
    return names;
  }
  // The label must exist below the row, since the lookup's result is used without a check.
  static std::string text(ui::Control* row, const char* name) {
    return row->find_named<ui::Label>(name)->text();
  }
};

TEST_F(RowsTest, CopperAlwaysThenWoodAndRockWhenAsked) {
  EXPECT_EQ(rows(Materials::list_rows(root, v, Value{{"cost", 20}})),
            (std::vector<std::string>{"copperRow"}));
  EXPECT_EQ(rows(Materials::list_rows(root, v, Value{{"cost", 5}, {"rock", 2}, {"wood", 1}})),
            (std::vector<std::string>{"copperRow", "woodRow", "rockRow"}))
      << "wood before rock, whatever order the budget keeps them in";
  // The copper price may be given as cost or as copper. A material asked for with amount 0 gets no
  // row, unlike copper.
  EXPECT_EQ(rows(Materials::list_rows(root, v, Value{{"copper", 5}, {"wood", 0}})),
            (std::vector<std::string>{"copperRow"}));
  // A quote of nothing still asks for copper: 0, and that is ready.
  ui::VBoxContainer* free = Materials::list_rows(root, v, Value::object());
  ASSERT_EQ(free->child_count(), 1u);
  auto* row = static_cast<ui::Control*>(free->child(0));
  EXPECT_EQ(text(row, "Amount"), format(tr("MAT_AMOUNT"), {0}));
  EXPECT_EQ(text(row, "State"), tr("MAT_READY"));
  EXPECT_EQ(text(row, "Title"), tr("MAT_COINS"));
  // Copper is shown by an icon in its pieces box, where wood and rock use small boards.
  EXPECT_TRUE(row->find_named<ui::Control>("copperPieces")->find_named<ui::TextureRect>("Icon"));
}

// Three wood needed, one held: three pieces, the second and third in the missing tint.
TEST_F(RowsTest, PiecesFromTheHeldCountOnAreTinted) {
  // With one of three held, piece 0 keeps its colour, pieces 1 and 2 are tinted and the state says
  // 2 missing. Holding 7 is simply ready: the surplus adds no pieces and gives no negative
  // shortage.
  const struct {
    std::int64_t held;
    std::vector<bool> tinted;
    std::string state;
  } cases[] = {
      {1, {false, true, true}, format(tr("MAT_MISSING"), {2})},
      {0, {true, true, true}, format(tr("MAT_MISSING"), {3})},
      {3, {false, false, false}, tr("MAT_READY")},
      {7, {false, false, false}, tr("MAT_READY")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    const Budget::Plan plan = holding({{"copper", 0}, {"wood", c.held}});
    // The plan passed here takes the place of the village's own counts, which is why no goods need
    // to be stored first.
    ui::VBoxContainer* column =
        Materials::list_rows(root, v, Value{{"cost", 0}, {"wood", 3}}, false, false, &plan);
    auto* row = column->find_named<ui::Control>("woodRow");
    auto* pieces = row->find_named<ui::Control>("woodPieces");
    ASSERT_EQ(pieces->child_count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      auto* piece = dynamic_cast<Board*>(pieces->child(i));
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->cell_size(), Materials::FULL.cell);
      // Every piece is a board of its own holding a single wood, so the amount needed can be read
      // from the number of boards.
      EXPECT_EQ(Grid::count(piece->board, "wood"), 1);
      EXPECT_EQ(piece->modulate() == Materials::MISSING_TINT, c.tinted[i]) << i;
    }
    EXPECT_EQ(text(row, "Held"), format(tr("MAT_HELD"), {c.held}));
    EXPECT_EQ(text(row, "State"), c.state);
    const engine::Color ink =
        row->find_named<ui::Label>("State")->theme_color("font_color");
    // The state's ink is the third colour of its tone, jade from the needed 3 upwards and red
    // below that.
    EXPECT_EQ(ink, SheetKit::tone(c.held >= 3 ? "jade" : "red")[2]);
  }
}

TEST_F(RowsTest, TheCompactRowsAreSmaller) {
  const Budget::Plan plan = holding({{"copper", 0}, {"rock", 0}});
  // The first flag picks the compact size; the sizes checked below all depend on it.
  ui::VBoxContainer* column =
      Materials::list_rows(root, v, Value{{"cost", 4}, {"rock", 1}}, true, false, &plan);
  auto* row = column->find_named<ui::HBoxContainer>("rockRow");
  EXPECT_EQ(row->theme_constant("separation"), 8);
  EXPECT_EQ(row->find_named<ui::Control>("rockPieces")->custom_minimum_size(),
            Materials::COMPACT.pieces);
  EXPECT_EQ(dynamic_cast<Board*>(row->find_named<ui::Control>("rockPieces")->child(0))->cell_size(),
            16);
  EXPECT_EQ(row->find_named<ui::Label>("State")->custom_minimum_size().x, 40.0f);
  auto* copper = column->find_named<ui::Control>("copperRow");
  EXPECT_EQ(copper->find_named<ui::TextureRect>("Icon")->custom_minimum_size().x, 21.0f);
}

// Held counts: copper is the cash; otherwise what the budget would pay from, and for a new
// building also the goods on their way.
TEST_F(RowsTest, WhatCountsAsHeld) {
  v.copper = 123;
  EXPECT_EQ(Materials::available(v, "copper"), 123);
  // The starting stock is measured instead of assumed, so the test holds whatever goods a new
  // village begins with.
  const std::int64_t before = Materials::available(v, "wood");
  ASSERT_TRUE(Grid::store_piece(v.player["bag"], "wood", Value::object(), 2));
  EXPECT_EQ(Materials::available(v, "wood"), before + 2);
  // The third argument asks for the count used for a new building, which gets its own baseline
  // because it may already differ from the plain one.
  const std::int64_t building = Materials::available(v, "wood", true);
  // The same 3 wood must raise the building count by 3 and leave the plain count at the starting
  // stock plus the 2 in the bag.
  drop_goods(v, Land::index({10, 20}), "wood", 3, v.manor_site);
  EXPECT_EQ(Materials::available(v, "wood", true), building + 3) << "goods on their way";
  EXPECT_EQ(Materials::available(v, "wood"), before + 2) << "not what the budget pays from";
  // Without a report the rows read these counts.
  ui::VBoxContainer* column = Materials::list_rows(root, v, Value{{"wood", before + 2}});
  EXPECT_EQ(text(column->find_named<ui::Control>("woodRow"), "State"), tr("MAT_READY"));
}

TEST_F(RowsTest, ShortagePillsFollowThePlansOrder) {
  Budget::Plan plan;
  // The result is null and not an empty container, so a caller has to check it before use.
  EXPECT_EQ(Materials::shortages(root, v, plan), nullptr) << "nothing missing, no flow";
  // Wood stands before rock, which is not alphabetical, so sorting the pills by name would fail
  // the checks below.
  plan.missing = {{"wood", 2}, {"rock", 5}};
  ui::FlowContainer* flow = Materials::shortages(root, v, plan, "Short");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->name(), "Short");
  ASSERT_EQ(flow->child_count(), 2u);
  const auto pill_text = [flow](std::size_t i) {
    return static_cast<ui::Control*>(flow->child(i))->find<ui::Label>("Text")->text();
  };
  // Title and shortage share one label with two spaces between them, and the number is the plan's
  // missing amount, not the amount needed.
  EXPECT_EQ(pill_text(0), Materials::title("wood") + "  " + format(tr("MAT_MISSING"), {2}));
  EXPECT_EQ(pill_text(1), Materials::title("rock") + "  " + format(tr("MAT_MISSING"), {5}));
}

// These parts sit inside other controls. Ignoring the mouse leaves hover and clicks to whatever
// lies beneath them.
TEST_F(RowsTest, CaptionIconAndSamplePieceLetThePointerThrough) {
  ui::Label* c = Materials::caption(root, "Hello", 18, HudArt::MUTED);
  EXPECT_EQ(c->theme_font_size(), 18);
  EXPECT_EQ(c->theme_color("font_color"), HudArt::MUTED);
  EXPECT_EQ(c->mouse_filter(), ui::MouseFilter::IGNORE);
  ui::TextureRect* icon = Materials::icon(root, "wood", 30);
  EXPECT_EQ(icon->custom_minimum_size(), ui::vec2(30, 30));
  EXPECT_EQ(icon->mouse_filter(), ui::MouseFilter::IGNORE);
  Board* piece = Materials::sample_piece(root, "rock", 20);
  // The sample board is a single cell, just large enough for its one piece.
  EXPECT_EQ(piece->grid_w(), 1);
  EXPECT_EQ(piece->grid_h(), 1);
  EXPECT_TRUE(piece->pack_finish);
  EXPECT_EQ(Materials::title("copper"), tr("MAT_COINS"));
}

}  // namespace
}  // namespace vellmar
