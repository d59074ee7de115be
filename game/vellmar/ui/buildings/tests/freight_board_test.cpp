// The freight board: heading and load, a row per board row with its goods, driver, route and
// state, and the priority list writing the post's first-served kind and refreshing the window.
#include "game/vellmar/ui/buildings/freight_board.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/freight/freight_dispatch.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;
namespace ui = engine::ui;

// Holds a village with a level 2 freight post, a kiln and a warehouse, together with the board
// built over them. The board's callback only counts refreshes here and rebuilds nothing, so a test
// sees the same controls until it calls open() again.
struct FreightBoardTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  const int post = at(3, 22), kiln = at(8, 22), store = at(0, 14);
  int refreshes = 0;
  ui::VBoxContainer* board = nullptr;

  FreightBoardTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    v.people = Value::array();
    v.add_house(post, "freight");
    (*v.house(post))["level"] = 2;
    v.add_house(kiln, "kiln");
    v.add_house(store, "warehouse");
    // Sets the window the layout works in, which the mouse test depends on when it turns control
    // rectangles into click positions.
    gui.set_window_size({1280, 720});
  }
  ~FreightBoardTest() override { engine::set_locale("zh_CN"); }

  // Clears the root before building, so a test can call it repeatedly and still find one board.
  // Pointers to the earlier board, its list or its rows must not be used afterwards. The last
  // frame runs once the anchors are set, before a test reads any positions.
  void open(const Value& rows) {
    SheetKit::clear(root);
    frame();
    board = FreightBoard::build(root, v, rows, post, [this] { ++refreshes; });
    board->set_anchors_and_offsets_preset(ui::LayoutPreset::TOP_WIDE);
    frame();
  }
  // Looked up anew on each use, because open() replaces the control. It gives null if the board
  // has no list, so tests assert on it first.
  ui::OptionButton* list() const { return board->find_named<ui::OptionButton>("FreightPriority"); }
  // Takes only the board's direct children named FreightRow, in display order. The caption, the
  // load pill and the priority list are left out by their names.
  std::vector<ui::Control*> rows() const {
    std::vector<ui::Control*> out;
    for (std::size_t i = 0; i < board->child_count(); ++i) {
      auto* c = static_cast<ui::Control*>(board->child(i));
      if (c->name() == "FreightRow") out.push_back(c);
    }
    return out;
  }
  // A missing label reads as empty text, so it shows up as a failed comparison instead of a crash.
  static std::string text(const ui::Control* c, const char* name) {
    const auto* l = c->find_named<ui::Label>(name);
    return l ? l->text() : "";
  }
  // Writes the ink only if the pill has its label; otherwise the caller's colour keeps its old
  // value.
  static std::string pill(const ui::Control* row, engine::Color* ink = nullptr) {
    const auto* p = row->find_named<ui::PanelContainer>("State");
    const auto* l = p ? p->find<ui::Label>("Text") : nullptr;
    if (l && ink) *ink = l->theme_color("font_color");
    return l ? l->text() : "";
  }
  std::string name(int site) const { return Catalog::building_name(*v.house(site)); }
  static std::string item(const char* id) { return Catalog::NAMES().at(id); }
};

// Six rows cover the combinations of driver, source and destination, where -1 stands for no
// building. The rows are handed over as plain values, which keeps the dispatcher out of this test.
TEST_F(FreightBoardTest, EachRowShowsItsGoodsDriverRouteAndState) {
  open(Value::array({
      {{"state", "FREIGHT_ON_WAY"},
       {"driver", "Zhao"},
       {"item", "cloth"},
       {"qty", 2},
       {"source", -1},
       {"dest", store}},
      {{"state", "FREIGHT_ON_WAY"},
       {"driver", "Qian  #12"},
       {"item", "wool"},
       {"qty", 1},
       {"source", -1},
       {"dest", -1}},
      {{"state", "FREIGHT_PICKUP"},
       {"driver", "Sun"},
       {"item", "charcoal"},
       {"qty", 3},
       {"source", kiln},
       {"dest", store}},
      {{"state", "FREIGHT_DIRECT"}, {"item", "wood"}, {"qty", 4}, {"source", -1}, {"dest", kiln}},
      {{"state", "FREIGHT_FULL"}, {"item", "charcoal"}, {"qty", 6}, {"source", kiln}, {"dest", -1}},
      {{"state", "FREIGHT_WAITING"},
       {"item", "no_such_good"},
       {"qty", 1},
       {"source", -1},
       {"dest", -1}},
  }));
  EXPECT_EQ(text(board, "Caption"), engine::tr("FREIGHT_LEDGER"));
  const auto* load = board->find_named<ui::PanelContainer>("FreightLoad");
  ASSERT_NE(load, nullptr);
  // The post is level 2, and its load reads 6.
  EXPECT_EQ(load->find<ui::Label>("Text")->text(), engine::format(engine::tr("FREIGHT_LOAD"), {6}));

  struct Want {
    std::string goods, route, state;
    bool lit;
  };
  // With a driver, a missing source leaves the left side empty and a missing destination too
  // leaves only the arrow. Without a driver, a missing source reads as the ground and a missing
  // destination drops the arrow. Driver names are shown as given, double space included, and an
  // unknown item appears by its id.
  const std::vector<Want> want{
      {item("cloth") + " ×2  Zhao", "→ " + name(store), "FREIGHT_ON_WAY", true},
      {item("wool") + " ×1  Qian  #12", "→", "FREIGHT_ON_WAY", true},
      {item("charcoal") + " ×3  Sun", name(kiln) + " → " + name(store), "FREIGHT_PICKUP", true},
      {item("wood") + " ×4", engine::tr("FREIGHT_GROUND") + " → " + name(kiln), "FREIGHT_DIRECT",
       false},
      {item("charcoal") + " ×6", name(kiln), "FREIGHT_FULL", false},
      {"no_such_good ×1", engine::tr("FREIGHT_GROUND"), "FREIGHT_WAITING", false},
  };
  const std::vector<ui::Control*> shown = rows();
  // Stops the test on a wrong count, since the loop below indexes both lists together.
  ASSERT_EQ(shown.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].state + " " + std::to_string(i));
    EXPECT_EQ(text(shown[i], "Goods"), want[i].goods);
    EXPECT_EQ(text(shown[i], "Route"), want[i].route);
    engine::Color ink;
    EXPECT_EQ(pill(shown[i], &ink), engine::tr(want[i].state));
    // The rows with a driver are the lit ones: jade ink and the lit row style. The others get
    // amber and the plain style.
    EXPECT_EQ(ink, SheetKit::tone(want[i].lit ? "jade" : "amber")[2]);
    const auto* panel = static_cast<ui::PanelContainer*>(shown[i]);
    EXPECT_EQ(panel->theme_stylebox("panel")->bg_color, SheetKit::row_style(want[i].lit)->bg_color);
  }
}

// Checks what the list shows for each saved value. Entry i stands for
// FreightDispatch::DESTINATIONS[i], so reordering that table moves the expected selections too.
TEST_F(FreightBoardTest, ThePriorityListOffersAutomaticThenEachKindAndShowsThePostsChoice) {
  struct Case {
    Value saved;  // null: none
    int selected;
  };
  // Nothing saved selects the automatic entry 0. The kind "kitchen" isn't offered and the number 7
  // isn't a kind at all, and both fall back to 0 as well instead of leaving the list without a
  // selection.
  for (const Case& c :
       {Case{Value(), 0}, Case{"smith", 2}, Case{"armory", 5}, Case{"kitchen", 0}, Case{7, 0}}) {
    if (c.saved.is_null()) {
      v.house(post)->erase("supply_first");
    } else {
      (*v.house(post))["supply_first"] = c.saved;
    }
    // The list reads the saved kind when the board is built, so the board is opened again after
    // each change.
    open(Value::array());
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->item_count(), 6);
    EXPECT_EQ(list()->selected(), c.selected) << c.saved.dump();
  }
  EXPECT_EQ(list()->item(0).text, engine::tr("FREIGHT_AUTO"));
  // Starts at 1 because entry 0 is the automatic one, whose kind is empty and has no title in the
  // catalog.
  for (int i = 1; i < 6; ++i) {
    const std::string kind(FreightDispatch::DESTINATIONS[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list()->item(i).text, Catalog::BUILD().at(kind).title) << kind;
  }
  EXPECT_TRUE(rows().empty());
}

// Works the list with real clicks, so opening, hit testing, saving and the refresh callback are
// tested together.
TEST_F(FreightBoardTest, ChoosingAnEntryWritesOrErasesTheKindThenRefreshes) {
  open(Value::array());
  // Each entry picked from the open list with the mouse, the automatic one last.
  for (int i : {3, 1, 5, 2, 4, 0}) {
    const ui::Rect2 button = list()->global_rect();
    ASSERT_TRUE(press_at(button.position + button.size * 0.5f));
    frame();
    ASSERT_TRUE(list()->is_open()) << i;
    const auto* popup = list()->find<ui::Control>("List");
    ASSERT_NE(popup, nullptr);
    const ui::Rect2 shelf = popup->global_rect();
    // The popup's height without its margins is split into six equal rows. The top margin is
    // subtracted twice, so the bottom margin is taken to be the same size.
    const float row = (shelf.size.y - 2 * popup->theme_stylebox("panel")->margin_top()) / 6.0f;
    // Aims at the middle of row i: for entry 3 that is the top margin plus 3.5 row heights.
    press_at({shelf.position.x + shelf.size.x * 0.5f,
              shelf.position.y + popup->theme_stylebox("panel")->margin_top() + row * (i + 0.5f)});
    frame();
    const std::string_view kind = FreightDispatch::DESTINATIONS[static_cast<std::size_t>(i)];
    if (kind.empty()) {
      // Choosing automatic removes the field from the record instead of saving an empty kind.
      EXPECT_FALSE(v.house(post)->contains("supply_first"));
    } else {
      EXPECT_EQ((*v.house(post))["supply_first"], std::string(kind));
    }
    EXPECT_EQ(FreightDispatch::priority(*v.house(post)), kind);
    EXPECT_FALSE(list()->is_open());
  }
  // Six picks give six refreshes, so opening the list doesn't trigger one of its own.
  EXPECT_EQ(refreshes, 6);
}

// Joins the dispatcher to the board: its snapshot goes in unchanged, so a key renamed on one side
// only breaks this test while the tests with handwritten rows still pass.
TEST_F(FreightBoardTest, TheDispatchersRowsBecomeTheBoardsRows) {
  v.clock = 0.5;
  v.player["economy"]["recipes"] = {"kiln_iron"};
  ItemGridRecord& rack = inventory_grid(*v.house(kiln));
  // Puts five charcoal on the kiln's board, the goods behind the row that runs from the kiln to
  // the warehouse.
  ASSERT_TRUE(Grid::put_at(rack, "charcoal", Value::object(), 5, Grid::empty_cell(rack),
                           Grid::next_id(rack)));
  ResidentRecord& driver = testing::add_resident(v, "赵车");
  // The driver is already under way with two wool for the warehouse. His row comes first, ahead of
  // the charcoal still lying at the kiln.
  driver["contract"] = post;
  driver["cargo"] = "wool";
  driver["load"] = 2;
  driver["depot"] = store;
  const Value snapshot = FreightDispatch::of(v).snapshot(v, post);
  ASSERT_EQ(snapshot.size(), 2u);
  open(snapshot);
  const std::vector<ui::Control*> shown = rows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(text(shown[0], "Goods"), item("wool") + " ×2  赵车");
  EXPECT_EQ(text(shown[1], "Route"), name(kiln) + " → " + name(store));
}

}  // namespace
}  // namespace vellmar
