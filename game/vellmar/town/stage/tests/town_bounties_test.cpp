// The hunters' lodge bounty board in the town's ledger modal over the real quest rules: the
// cards' kills, pay and seal, a ready card claiming once with the header's copper following, the
// pages and their turners by stage height, and what the keys and the pad do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/town/hunter_bounties.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

// Each test drives a real town stage and interface inside a scene tree: it sets the village's
// counts and copper, opens the board, presses cards or sends keys, and reads the result from label
// texts and the village. Changes made straight to the village are followed by another open()
// before the cards are read. The board pointer holds what the last open() returned, while
// shown_board() searches the panel afresh, so checks after a claim go through the latter. Layout
// and focus are read only after a frame has run, which open() and resize() do themselves.
struct BountyBoard : ::testing::Test {
  testing::VillageScope config;
  Village v{1};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  engine::SceneTree tree;
  ui::Gui gui{tree};
  TownLayer* layer = nullptr;
  HunterBounties* board = nullptr;
  // Initialised before the constructor body switches to English, so it holds the locale the
  // destructor puts back.
  std::string locale = engine::locale();

  BountyBoard() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    game::Controls::reset_state();
    // With training skipped, the street stories do not trigger.
    v.player["training"] = "skip";
    // The clock is a fraction of a day, so this is ten in the morning.
    v.clock = 10.0 / 24.0;
    // A claim pays members only; the non-member test sets this back to 0.
    Quests::set_count(v, "hunter_member", 1);
    town.sim = &v;
    std::unique_ptr<TownLayer> made = town.make_layer();
    // The raw pointer is taken before the move, which leaves made empty and the tree owning the
    // layer.
    layer = made.get();
    tree.root()->add_child(std::move(made));
    layer->show();
    resize(1280, 720);
  }
  ~BountyBoard() override {
    engine::set_locale(locale);
    game::Controls::reset_state();
  }

  void resize(float w, float h) {
    gui.set_window_size({w, h});
    layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    town.frame(w, h);
    frame();
  }
  void frame() {
    tree.process_frame(0.016);
    gui.layout();
  }
  void open(int page = 0) {
    board = town.open_bounties(page);
    frame();
  }
  // The board shown now: a claim opens a new one.
  HunterBounties* shown_board() const {
    return layer->panel->find_named<HunterBounties>("HunterBounties");
  }
  // A missing card or label reads as an empty string, so a text check fails instead of
  // dereferencing null.
  static std::string shown(const ui::Control* card, const char* part) {
    const auto* l = card ? card->find_named<ui::Label>(part) : nullptr;
    return l ? l->text() : "";
  }
  // Needs an open board, as shown_board() is used unchecked here; only a missing card, pill or
  // label gives an empty string.
  std::string seal(int kind) const {
    const ui::Button* c = shown_board()->card(kind);
    const auto* pill = c ? c->find_named<ui::PanelContainer>("Seal") : nullptr;
    const auto* l = pill ? pill->find<ui::Label>("Text") : nullptr;
    return l ? l->text() : "";
  }
  std::string copper() const {
    const auto* amount = layer->panel->find_named<ui::Label>("AmountLabel");
    return amount ? amount->text() : "";
  }
  // Sends the release after the press, so the same key can be pressed twice in a row.
  void key(int code) {
    auto e = engine::InputEvent::key(code, true);
    tree.input(e);
    auto up = engine::InputEvent::key(code, false);
    tree.input(up);
  }
};

TEST_F(BountyBoard, AWolfBountyOpensAtItsGoalAndPaysOnce) {
  v.copper = 300;
  Quests::set_count(v, "hunt_0", 15);
  open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(town.panel_id, "bounties");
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
  // Opened again for the new count, and the card is looked up anew rather than through the old
  // pointer.
  open();
  wolves = board->card(0);
  EXPECT_FALSE(wolves->disabled());
  EXPECT_EQ(seal(0), "Claim");
  EXPECT_TRUE(wolves->has_focus()) << "the first card that can be pressed";
  wolves->pressed.emit();
  frame();
  // 300 held plus the 120 pay.
  EXPECT_EQ(v.copper, 420);
  EXPECT_EQ(copper(), "420 copper") << "the sheet's copper follows";
  EXPECT_EQ(seal(0), "Claimed");
  EXPECT_TRUE(shown_board()->card(0)->disabled());
  // Emitting the signal directly tests the payment itself, not just the card's disabled state.
  shown_board()->card(0)->pressed.emit();
  EXPECT_EQ(v.copper, 420) << "once";

  // Kills past the goal are not shown: 20 reads as 16 / 16.
  Quests::set_count(v, "hunt_0", 20);
  open();
  EXPECT_EQ(shown(board->card(0), "Progress"), "Hunted 16 / 16");
}

TEST_F(BountyBoard, AReadyCardOfANonMemberPaysNothing) {
  Quests::set_count(v, "hunter_member", 0);
  Quests::set_count(v, "hunt_1", 12);
  v.copper = 50;
  open();
  ASSERT_FALSE(board->card(1)->disabled()) << "the card only shows the kills";
  board->card(1)->pressed.emit();
  EXPECT_EQ(v.copper, 50);
  EXPECT_EQ(seal(1), "Claim");
}

TEST_F(BountyBoard, TwoCardsToAPageAndFewerOnAShortStage) {
  const struct {
    ui::vec2 window;
    // There are four kinds, so two to a page make 2 pages and one to a page makes 4. Even a stage
    // 120 high keeps one card.
    int per_page, pages;
  } cases[] = {{{1280, 720}, 2, 2}, {{844, 390}, 2, 2}, {{844, 300}, 1, 4}, {{600, 120}, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.y);
    resize(c.window.x, c.window.y);
    open();
    EXPECT_EQ(board->per_page, c.per_page);
    EXPECT_TRUE(board->next->visible());
    EXPECT_EQ(board->counter->text(), "1 / " + std::to_string(c.pages));
    EXPECT_NE(board->card(0), nullptr);
    // card() takes a kind, not a slot, and gives null for a kind on another page: with two to a
    // page, kind 2 is missing from the first.
    EXPECT_EQ(board->card(c.per_page), nullptr) << "the next kind is on the next page";
    // 320 high for two cards, 244 for one.
    EXPECT_FLOAT_EQ(layer->panel->custom_minimum_size().y, 168.0f + 76.0f * float(c.per_page));
  }
}

TEST_F(BountyBoard, ThePageTurnsByButtonKeysAndPadAndAClaimKeepsThePage) {
  // Kind 3 at two to a page falls on page index 1, so the first page has nothing to claim.
  Quests::set_count(v, "hunt_3", 10);
  open();
  EXPECT_TRUE(board->previous->disabled());
  EXPECT_TRUE(board->next->has_focus()) << "nothing to claim here: the turner has the focus";
  board->next->pressed.emit();
  EXPECT_EQ(board->page, 1);
  EXPECT_EQ(board->counter->text(), "2 / 2");
  EXPECT_TRUE(board->next->disabled());
  ASSERT_NE(board->card(3), nullptr);
  EXPECT_EQ(board->card(0), nullptr);
  EXPECT_TRUE(board->card(3)->has_focus()) << "the stag bounty is ready";
  key(engine::KEY_LEFT);
  EXPECT_EQ(board->page, 0);
  key(engine::KEY_LEFT);
  EXPECT_EQ(board->page, 0) << "no page before the first";
  // Back to the second page, so the shoulder button has a page to leave.
  board->turn_page(1);
  EXPECT_TRUE(board->handle_pad_button(engine::PAD_BUTTON_LEFT_SHOULDER, true));
  EXPECT_EQ(board->page, 0);
  board->turn_page(9);
  EXPECT_EQ(board->page, 1) << "clamped to the last page";

  // The stag bounty paid from page 2: the sheet comes back on page 2.
  const std::int64_t before = v.copper;
  board->card(3)->pressed.emit();
  frame();
  EXPECT_GT(v.copper, before);
  EXPECT_EQ(shown_board()->page, 1);
  EXPECT_EQ(seal(3), "Claimed");
}

TEST_F(BountyBoard, CancelAndBCloseTheBoardButNotUnderTheTravelFan) {
  open();
  // The tree owns the fan; the returned pointer is only borrowed.
  auto* fan = tree.root()->add_child(std::make_unique<TravelFan>());
  fan->show();
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(town.panel_id, "bounties") << "the travel fan covers the screen";
  fan->hide();
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(town.panel_id, "");
  EXPECT_FALSE(layer->panel->is_visible_in_tree());

  open();
  // The handler is called directly here, and its true result means the button was used.
  EXPECT_TRUE(board->handle_pad_button(engine::PAD_BUTTON_B, true));
  EXPECT_EQ(town.panel_id, "");
}

}  // namespace
}  // namespace vellmar
