// The ledger cards in a bare ledger modal: how many cards a page of the stage holds, the panel sized to
// them, paging and its footer, where the focus lands, and the pad's and keys' way through.
#include "game/vellmar/ui/ledger/ledger_cards.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/ledger/tests/ledger_test_desk.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

// A list whose cards are plain buttons named "Card<entry>", disabled for the entries given.
class NumberCards : public LedgerCards {
 public:
  // Entries whose cards are built disabled. Set it before setup_cards, which builds the first
  // page.
  std::set<int> closed;
  void _add_card(int entry) override {
    // The number in the name is what shown() reads back. The card becomes the last child of rows,
    // which is where _show_page looks for it.
    auto* b = rows->add_child(
        std::make_unique<ui::Button>("Card" + std::to_string(entry), std::to_string(entry)));
    b->set_focus_mode(ui::FocusMode::ALL);
    b->set_custom_minimum_size({300, 70});
    b->set_disabled(closed.count(entry) > 0);
  }
};

// config is declared before v, so it is constructed first and destroyed last. desk and list are
// borrowed from the tree and valid once open() has run.
struct LedgerCardsTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  testing::LedgerTestDesk* desk = nullptr;
  NumberCards* list = nullptr;

  void open(ui::vec2 window, int count, std::set<int> closed = {}) {
    gui.set_window_size(window);
    desk = add(std::make_unique<testing::LedgerTestDesk>());
    desk->village = &v;
    // Lets the desk take the window's size before the list asks for the stage size.
    frame();
    list = desk->body->add_child(std::make_unique<NumberCards>());
    // The ids and the closed set go in before setup_cards, because that call fits the list and
    // builds its first page at once.
    for (int i = 0; i < count; ++i) list->entries.push_back(i);
    list->closed = std::move(closed);
    list->setup_cards(*desk, desk->modal());
    frame();
  }
  // Reads the cards that were built instead of repeating the page arithmetic: "Card8" without its
  // first four letters gives 8.
  std::vector<int> shown() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < list->rows->child_count(); ++i)
      out.push_back(std::stoi(list->rows->child(i)->name().substr(4)));
    return out;
  }
  // With nothing focused the result is an empty string, so a lost focus shows up as a plain
  // mismatch.
  std::string focus() const {
    const ui::Control* f = gui.focus_owner();
    return f ? f->name() : "";
  }
  // Sends the key through the scene tree, so it reaches the list by way of _input; the pad tests
  // call their handler directly. The release that follows makes the next call a new press.
  void key(int code) {
    auto e = engine::InputEvent::key(code, true);
    tree.input(e);
    auto up = engine::InputEvent::key(code, false);
    tree.input(up);
  }
};

TEST_F(LedgerCardsTest, PagesFitTheStageAndFocusTheFirstCardThatCanBePressed) {
  struct Case {
    const char* name;
    ui::vec2 window;
    int count;
    std::set<int> closed;
    int turns;          // presses of "next" after opening
    float shrink_to;    // a later stage height, 0 for none
    int per_page, page;
    std::vector<int> cards;
    bool paging;
    std::string focus;
    float panel_height;
  };
  // Panel heights are 168 plus 76 for each row of a full page: 472 is four rows, 396 three, 320
  // two, 244 one and 168 none. The last page of nine keeps 472 although it holds a single card.
  const std::vector<Case> cases = {
      {"empty", {1280, 720}, 0, {}, 0, 0, 4, 0, {}, false, "Close", 168},
      {"nine, first page", {1280, 720}, 9, {}, 0, 0, 4, 0, {0, 1, 2, 3}, true, "Card0", 472},
      {"nine, last page", {1280, 720}, 9, {}, 2, 0, 4, 2, {8}, true, "Card8", 472},
      {"shrunk to two keeps the leader", {1280, 720}, 9, {}, 1, 400, 2, 2, {4, 5}, true, "Card4",
       320},
      {"a low stage still shows a card", {1280, 250}, 3, {}, 0, 0, 1, 0, {0}, true, "Card0", 244},
      {"all disabled goes to next", {1280, 720}, 6, {0, 1, 2, 3, 4, 5}, 0, 0, 4, 0, {0, 1, 2, 3},
       true, "PageNext", 472},
      {"a closed card is passed over", {1280, 720}, 3, {0}, 0, 0, 4, 0, {0, 1, 2}, false, "Card1",
       396},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.window, c.count, c.closed);
    for (int i = 0; i < c.turns; ++i) list->next->pressed.emit();
    if (c.shrink_to > 0) {
      // The list is not refitted by hand here: the new size has to reach it through the stage's
      // stage_resized signal.
      gui.set_window_size({c.window.x, c.shrink_to});
      frame();
    }
    EXPECT_EQ(list->per_page, c.per_page);
    EXPECT_EQ(list->page, c.page);
    EXPECT_EQ(shown(), c.cards);
    EXPECT_EQ(list->previous->visible(), c.paging);
    EXPECT_EQ(list->next->visible(), c.paging);
    EXPECT_EQ(list->counter->visible(), c.paging);
    EXPECT_EQ(focus(), c.focus);
    EXPECT_FLOAT_EQ(desk->paper->custom_minimum_size().y, c.panel_height);
    // The windows in the table are all 1280 wide, so the 790 cap decides the width; 1280 - 24
    // would be 1256.
    EXPECT_FLOAT_EQ(desk->paper->custom_minimum_size().x, std::min(790.0f, c.window.x - 24));
    if (c.paging) {
      EXPECT_EQ(list->previous->disabled(), list->page == 0);
      // For nine entries on page 2 this is 3 * 4 >= 9, so next is disabled; on page 0 it is 4 >=
      // 9, so next stays enabled.
      EXPECT_EQ(list->next->disabled(), (list->page + 1) * list->per_page >= c.count);
    }
    // The cases share one fixture, so the desk and its list have to be gone before the next case
    // opens another. The frame carries out the queued free.
    desk->queue_free();
    frame();
  }
}

TEST_F(LedgerCardsTest, TheFooterRunsPreviousCounterNextThenClose) {
  open({1280, 720}, 9);
  std::vector<std::string> names;
  // Read from the footer's own child order, since Close was there first and has to end up behind
  // the four controls that were added.
  for (std::size_t i = 0; i < desk->footer->child_count(); ++i)
    names.push_back(desk->footer->child(i)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"PagePrevious", "PageCounter", "PageNext",
                                             "PageSpacer", "Close"}));
  EXPECT_EQ(list->counter->text(), "1 / 3");
  EXPECT_FALSE(list->compact);
  EXPECT_TRUE(list->is_in_group(game::PAD_CONTEXT_GROUP));
  EXPECT_TRUE(list->pad_stick_navigation());
  list->turn_page(-1);  // already first: nothing moves
  EXPECT_EQ(list->page, 0);
  list->turn_page(1);
  EXPECT_EQ(list->counter->text(), "2 / 3");
  // 700 is below the 710 limit, so the list turns compact. The height is unchanged, so four cards
  // still fit and page 1 is kept.
  gui.set_window_size({700, 720});
  frame();
  EXPECT_TRUE(list->compact);
  EXPECT_EQ(list->page, 1);
}

TEST_F(LedgerCardsTest, ThePadWalksCardsThenFooterAndStopsAtClose) {
  open({1280, 720}, 6, {2});
  list->turn_page(1);  // cards 4 and 5, previous enabled, next disabled
  EXPECT_EQ(focus(), "Card4");
  std::vector<std::string> walk;
  // Turning the page put focus on Card4. The steps go to Card5, then past the disabled next button
  // to PagePrevious and Close, where the last two presses stay because the walk does not wrap.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true));
    walk.push_back(focus());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"Card5", "PagePrevious", "Close", "Close", "Close"}));
  EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_DPAD_UP, true));
  EXPECT_EQ(focus(), "PagePrevious");
  EXPECT_FALSE(list->handle_pad_button(engine::PAD_BUTTON_DPAD_UP, false));  // a release

  // Shoulders and the D-pad's sides turn pages; a closed card is skipped on the way down.
  EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_LEFT_SHOULDER, true));
  EXPECT_EQ(list->page, 0);
  EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true));  // taken, no move
  EXPECT_EQ(list->page, 0);
  // The turn back to page 0 focused Card0, and the refused turn after it did not rebuild. The
  // first step reaches Card1 and the second Card3, because Card2 is disabled.
  list->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true);
  list->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(focus(), "Card3");
  // X has no meaning here, so the list reports it as not taken.
  EXPECT_FALSE(list->handle_pad_button(engine::PAD_BUTTON_X, true));

  // A presses the focused card; B closes the modal.
  int presses = 0;
  // Index 3 is Card3, the focused card. The handler is connected after the page turns, because a
  // rebuild would discard the card and the connection with it.
  static_cast<ui::Button*>(list->rows->child(3))->pressed.connect([&] { ++presses; });
  EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(list->handle_pad_button(engine::PAD_BUTTON_B, true));
  EXPECT_FALSE(desk->visible());
}

TEST_F(LedgerCardsTest, ArrowsAndEscapeWaitWhileTheTravelFanCoversTheScreen) {
  open({1280, 720}, 9);
  bool fan = true;
  // Captures fan by reference, so changing the local below changes what the desk reports.
  desk->travel_fan = [&] { return fan; };
  key(engine::KEY_RIGHT);
  key(engine::KEY_ESCAPE);
  // Neither key may have acted while the fan was up: the right arrow would have made this 1, and
  // Escape would have hidden the desk.
  EXPECT_EQ(list->page, 0);
  EXPECT_TRUE(desk->visible());
  fan = false;
  key(engine::KEY_RIGHT);
  key(engine::KEY_RIGHT);
  // Two presses take nine entries from page 0 to page 2, the last one. The presses made under the
  // fan were dropped, not kept for later.
  EXPECT_EQ(list->page, 2);
  key(engine::KEY_LEFT);
  EXPECT_EQ(list->page, 1);
  key(engine::KEY_ESCAPE);
  EXPECT_FALSE(desk->visible());
}

}  // namespace
}  // namespace vellmar
