// The bounty board in its desk: the cards' kills, pay and seal, a ready card claiming once, the
// pages and their turner, and what the keys and the pad do.
#include "game/vellmar/ui/town/hunter_bounties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/town/town_desk_stand_in.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

// Sets up a desk with a bounty board on it. The desk and board pointers stay null until open is
// called, so a test sets its counters first and then opens.
struct BoardTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  TownDesk* desk = nullptr;
  HunterBounties* board = nullptr;

  BoardTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    // Claims are paid to members only; the test for a player outside the lodge sets this back to
    // 0.
    Quests::set_count(v, "hunter_member", 1);
  }
  ~BoardTest() override { engine::set_locale("zh_CN"); }

  // The window size is set before the desk is built, and a frame runs before setup, so the desk is
  // laid out by the time the board works out how many cards fit. The second frame settles the
  // board itself.
  void open(ui::vec2 window = {1280, 720}) {
    gui.set_window_size(window);
    desk =
        add(std::make_unique<TownDesk>("HUNTER_BOARD", "HUNTER_BOARD_HINT", "HUNTER_CLOSE_BOARD"));
    frame();
    board = HunterBounties::setup(v, *desk);
    frame();
  }
  // A missing label gives an empty string, so a wrong part name shows up as a failed comparison
  // and not a crash.
  static std::string shown(const ui::Control* card, const char* part) {
    const auto* l = card->find_named<ui::Label>(part);
    return l ? l->text() : "";
  }
  // Looks the card up afresh on each call, so it stays correct after the page is redrawn. It is
  // empty when the kind is not on the page shown.
  std::string seal(int kind) const {
    const ui::Button* c = board->card(kind);
    const auto* pill = c ? c->find_named<ui::PanelContainer>("Seal") : nullptr;
    const auto* l = pill ? pill->find<ui::Label>("Text") : nullptr;
    return l ? l->text() : "";
  }
  std::string copper() const {
    return desk->money_badge->find_named<ui::Label>("AmountLabel")->text();
  }
  // Sends the release after the press, so no key is left held for the next step.
  void key(int code) {
    auto e = engine::InputEvent::key(code, true);
    tree.input(e);
    auto up = engine::InputEvent::key(code, false);
    tree.input(up);
  }
};

// Follows the wolf bounty from one kill short, through the goal, to the claim: 300 copper plus 120
// pay makes 420.
TEST_F(BoardTest, AWolfBountyOpensAtItsGoalAndPaysOnce) {
  v.copper = 300;
  Quests::set_count(v, "hunt_0", 15);
  open();
  ui::Button* wolves = board->card(0);
  ASSERT_NE(wolves, nullptr);
  EXPECT_EQ(shown(wolves, "Beast"), engine::tr("RANGE_UI_NAMES_WOLF"));
  EXPECT_EQ(shown(wolves, "Progress"), "Hunted 15 / 16");
  EXPECT_EQ(shown(wolves, "Pay"), "120 copper");
  EXPECT_EQ(seal(0), "In progress");
  EXPECT_TRUE(wolves->disabled());
  EXPECT_EQ(wolves->accessible_name(),
            engine::tr("RANGE_UI_NAMES_WOLF") + "  Hunted 15 / 16  120 copper  In progress");
  EXPECT_EQ(copper(), "300 copper");

  Quests::set_count(v, "hunt_0", 16);
  // Changing the counter does not touch cards already drawn. The page is shown again to rebuild
  // them, and the card pointer has to be fetched anew.
  board->show_page(0);
  wolves = board->card(0);
  EXPECT_FALSE(wolves->disabled());
  EXPECT_EQ(seal(0), "Claim");
  EXPECT_TRUE(wolves->has_focus()) << "the first card that can be pressed";
  wolves->pressed.emit();
  frame();
  EXPECT_EQ(v.copper, 420);
  EXPECT_EQ(copper(), "420 copper") << "the desk's badge follows";
  EXPECT_EQ(seal(0), "Claimed");
  EXPECT_TRUE(board->card(0)->disabled());
  // Emits the signal directly, which goes past the disabled button and reaches the claim itself.
  // The copper stays at 420 because the claim is refused.
  board->card(0)->pressed.emit();
  EXPECT_EQ(v.copper, 420) << "once";

  // Kills go on being counted after the claim, but the card stops at the goal: 20 reads as 16.
  Quests::set_count(v, "hunt_0", 20);
  board->show_page(0);
  EXPECT_EQ(shown(board->card(0), "Progress"), "Hunted 16 / 16");
}

// Readiness on the card depends on kills alone; membership is checked when the claim is made. The
// refused press leaves the copper at 50 and the seal unchanged.
TEST_F(BoardTest, AReadyCardOfANonMemberPaysNothing) {
  Quests::set_count(v, "hunter_member", 0);
  Quests::set_count(v, "hunt_1", 12);
  v.copper = 50;
  open();
  ASSERT_FALSE(board->card(1)->disabled()) << "the card only shows the kills";
  board->card(1)->pressed.emit();
  EXPECT_EQ(v.copper, 50);
  EXPECT_EQ(seal(1), "Claim");
}

TEST_F(BoardTest, TwoCardsToAPageAndFewerOnAShortStage) {
  // Four kinds at two to a page make 2 pages, and at one to a page 4. The last case shows that
  // even a stage 120 high keeps one card.
  const struct {
    ui::vec2 window;
    int per_page, pages;
  } cases[] = {{{1280, 720}, 2, 2}, {{844, 390}, 2, 2}, {{844, 300}, 1, 4}, {{600, 120}, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.y);
    // The desk of the previous case is taken away before the next opens. The first case has none.
    if (desk) root->remove_child(desk);
    open(c.window);
    EXPECT_EQ(board->page_size(), c.per_page);
    EXPECT_EQ(board->page_count(), c.pages);
    EXPECT_TRUE(board->turner->visible());
    EXPECT_EQ(board->counter->text(), "1 / " + std::to_string(c.pages));
    EXPECT_NE(board->card(0), nullptr);
    // Kinds are numbered from 0 in page order, so the page size is also the first kind on the
    // second page: 2 with two cards to a page, 1 with one.
    EXPECT_EQ(board->card(c.per_page), nullptr) << "the next kind is on the next page";
  }
}

TEST_F(BoardTest, ThePageTurnsByButtonKeysAndPad) {
  // Makes the stags, kind 3, ready. They are on the second page, so the first has no card to take
  // the focus.
  Quests::set_count(v, "hunt_3", 10);
  open();
  EXPECT_TRUE(board->previous->disabled());
  EXPECT_TRUE(board->next->has_focus()) << "nothing to claim here: the turner has the focus";
  board->next->pressed.emit();
  EXPECT_EQ(board->page(), 1);
  EXPECT_EQ(board->counter->text(), "2 / 2");
  EXPECT_TRUE(board->next->disabled());
  ASSERT_NE(board->card(3), nullptr);
  EXPECT_EQ(board->card(0), nullptr);
  EXPECT_TRUE(board->card(3)->has_focus()) << "the stag bounty is ready";
  key(engine::KEY_LEFT);
  EXPECT_EQ(board->page(), 0);
  key(engine::KEY_LEFT);
  EXPECT_EQ(board->page(), 0) << "no page before the first";
  // Goes to the second page again, so that the shoulder button has a page to turn back to.
  board->show_page(1);
  auto shoulder = engine::InputEvent::pad_button(0, engine::PAD_BUTTON_LEFT_SHOULDER, true);
  tree.input(shoulder);
  EXPECT_EQ(board->page(), 0);
  board->show_page(9);
  EXPECT_EQ(board->page(), 1) << "clamped to the last page";
}

TEST_F(BoardTest, CancelClosesTheDesk) {
  open();
  int closed = 0;
  desk->closed.connect([&closed] { ++closed; });
  // Escape is sent with the focus on the close button and must close the desk exactly once, not
  // merely hide it.
  desk->close_btn->grab_focus();
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(desk->visible());
}

}  // namespace
}  // namespace vellmar
