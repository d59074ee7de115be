// The ledger widgets: tones, pills, chips, banners, guide cards, focus chains and clearing.
#include "game/vellmar/ui/kit/sheet_kit.hpp"

#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Color;
using testing::KitTest;
namespace ui = engine::ui;

// Builds SheetKit widgets under the fixture's tree and reads the result back from them: style
// boxes, theme colours, focus neighbours, visibility. The tree owns the widgets, so the tests hold
// raw pointers and look inner parts up by name. Checks that depend on layout or deferred freeing
// run frame() or gui.layout() first. GuideTest adds a Village, because a guide card's dismissal is
// kept in the player record and decides whether the card is built again.
TEST_F(KitTest, PillTonesFallBackToAmberAndRestyleInPlace) {
  const struct {
    std::string tone;
    std::string drawn_as;
  } cases[] = {{"jade", "jade"},   {"amber", "amber"}, {"muted", "muted"}, {"red", "red"},
               {"night", "night"}, {"", "amber"},      {"teal", "amber"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tone);
    auto* pill = SheetKit::pill(root, "3", c.tone);
    // Looked up by drawn_as, so the empty and teal cases are compared with amber's entry. An entry
    // holds fill, border and text colour, in that order.
    const auto& want = SheetKit::TONES.at(c.drawn_as);
    const auto box = pill->stylebox_override("panel");
    EXPECT_EQ(box->bg_color, want[0]);
    EXPECT_EQ(box->border_color, want[1]);
    EXPECT_EQ(box->corner_radius, 10);
    EXPECT_EQ(box->content_margin, (std::array<float, 4>{9, 2, 9, 2}));
    EXPECT_EQ(pill->find<ui::Label>("Text")->theme_color("font_color"), want[2]);
    EXPECT_EQ(pill->mouse_filter(), ui::MouseFilter::IGNORE);
  }
  auto* pill = SheetKit::pill(root, "idle", "muted", "tip");
  // The pill with a tip has to stop the mouse so that hovering can reach it; the ones above, built
  // without a tip, let it through.
  EXPECT_EQ(pill->mouse_filter(), ui::MouseFilter::STOP);
  // Counted before the update, so an update that added a second label instead of reusing the first
  // would show.
  const std::size_t children = pill->child_count();
  SheetKit::update_pill(pill, "short", "red");
  EXPECT_EQ(pill->child_count(), children) << "in place";
  EXPECT_EQ(pill->find<ui::Label>("Text")->text(), "short");
  // Fill and ink have to change together: a pill that went from muted to red with one of them left
  // behind would mix two tones.
  EXPECT_EQ(pill->stylebox_override("panel")->bg_color, SheetKit::TONES.at("red")[0]);
  EXPECT_EQ(pill->find<ui::Label>("Text")->theme_color("font_color"), Color::rgb8(0x8A3A2A));
}

// The shortage is the caller's flag and is not worked out from the amount: 0 with the flag off
// keeps the plain edge and ink, while 3 with it on takes the other pair.
TEST_F(KitTest, ChipsWriteEveryAmountAndMarkShortages) {
  const struct {
    int amount;
    bool short_of;
    std::string text;
    Color edge, ink;
  } cases[] = {{0, false, "×0", Color::rgb8(0xE0D3B8), Color::rgb8(0x3E3532)},
               {12, false, "×12", Color::rgb8(0xE0D3B8), Color::rgb8(0x3E3532)},
               {3, true, "×3", Color::rgb8(0xD6A28F), Color::rgb8(0x8A3A2A)}};
  for (const auto& c : cases) {
    auto* chip = SheetKit::chip(root, "wood", c.amount, {}, c.short_of);
    auto* amount = chip->find_named<ui::Label>("Amount");
    EXPECT_EQ(amount->text(), c.text);
    EXPECT_EQ(amount->theme_color("font_color"), c.ink);
    EXPECT_EQ(chip->stylebox_override("panel")->border_color, c.edge);
  }
  auto* tile = SheetKit::icon_tile(root, "");
  EXPECT_TRUE(tile->find_named<ui::Label>("Label")) << "a dash for no item";
}

// The builder returns the label, but visibility belongs to the panel around it. set_banner
// receives just the label and still shows or hides that panel.
TEST_F(KitTest, BannerShowsExactlyWhenItHasText) {
  ui::Label* label = SheetKit::banner(root);
  ui::Control* panel = label->parent_control();
  EXPECT_EQ(panel->name(), "FeedbackBanner");
  EXPECT_FALSE(panel->visible());
  SheetKit::set_banner(label, "Sold three carts of rice at the dock.");
  EXPECT_TRUE(panel->visible());
  EXPECT_TRUE(label->autowrap());
  // Clearing the text is enough to hide the banner; callers need no separate hide call.
  SheetKit::set_banner(label, "");
  EXPECT_FALSE(panel->visible());
}

// The widget pointers are borrowed from the tree and filled by make(), so a test calls that first.
// The village is new for each test, so no earlier dismissal has marked the guide key as seen.
struct GuideTest : KitTest {
  Village village{1};
  int refits = 0;
  ui::PanelContainer* card = nullptr;
  ui::Button* toggle = nullptr;
  ui::Button* dismiss = nullptr;
  ui::Button* below = nullptr;
  void make() {
    auto* column = add(std::make_unique<ui::VBoxContainer>("Column"));
    column->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    card = SheetKit::guide_card(column, &village, "guide_wages", "Wages", "Paid at dusk.",
                                "Got it", [this] { ++refits; });
    // Comes after the card in the column, which makes it the control that should receive focus
    // when the card is dismissed.
    below = column->add_child(std::make_unique<ui::Button>("Below", "next"));
    // guide_card can return null, so the buttons are looked up once the card is known to exist.
    ASSERT_TRUE(card);
    toggle = card->find_named<ui::Button>("ToggleGuide");
    dismiss = card->find_named<ui::Button>("DismissGuide");
    frame();
  }
};

// The refit callback runs when the body opens and again when it closes, since the height changes
// both ways: refits is 1 after the first press and 2 after the second.
TEST_F(GuideTest, DismissIsOfferedOnlyOnceTheBodyShows) {
  make();
  EXPECT_EQ(card->name(), "GuideCard_guide_wages");
  EXPECT_FALSE(dismiss->visible());
  EXPECT_FALSE(card->find_named("Body")->visible());
  toggle->pressed.emit();
  EXPECT_TRUE(dismiss->visible());
  // Compared as a translation key, so the check does not depend on any language's wording.
  EXPECT_EQ(toggle->text(), "ECON_RULES_HIDE");
  EXPECT_EQ(refits, 1) << "the window follows the card's height";
  toggle->pressed.emit();
  EXPECT_FALSE(dismiss->visible());
  EXPECT_EQ(toggle->text(), "ECON_RULES");
  EXPECT_EQ(refits, 2);
}

TEST_F(GuideTest, DismissMovesTheFocusBelowAndSavesTheMarkWithTheVillage) {
  make();
  toggle->pressed.emit();
  frame();
  // Focus starts on the button that is about to vanish, which is the case where it has to be
  // handed on.
  dismiss->grab_focus();
  dismiss->pressed.emit();
  EXPECT_EQ(gui.focus_owner(), below);
  EXPECT_FALSE(card->visible());
  EXPECT_TRUE(Quests::story_seen(village, "guide_wages"));
  // The stored value is the day of the dismissal, not a bare flag.
  EXPECT_EQ(village.player["quests"]["stories_seen"]["guide_wages"], village.day)
      << "in the player record, saved whole with the village";
  // The card leaves the tree during this frame, so card, toggle and dismiss must not be used
  // afterwards and the search goes by name from the root.
  frame();
  EXPECT_FALSE(root->find_named("GuideCard_guide_wages")) << "freed";
  EXPECT_FALSE(SheetKit::guide_card(root, &village, "guide_wages", "t", "b", "d"))
      << "a seen key gives none";
  // A card needs both a village to keep its mark in and a key to file it under; with either one
  // absent the result is null, so callers have to check it.
  EXPECT_FALSE(SheetKit::guide_card(root, nullptr, "other", "t", "b", "d"));
  EXPECT_FALSE(SheetKit::guide_card(root, &village, "", "t", "b", "d"));
}

// By default the rows hang off the origin's right side; with true as the third argument they hang
// off its bottom. Neighbouring rows link to each other, and the first row leads back to the
// origin. The last row's link to itself ends the chain.
TEST_F(KitTest, ReadingRowsChainFocusThroughPlainRows) {
  auto* origin = add(std::make_unique<ui::Button>("Origin", "o"));
  auto* up = add(std::make_unique<ui::Button>("Up", "u"));
  origin->set_focus_neighbor_control(ui::SIDE_TOP, up);
  auto* one = add(std::make_unique<ui::PanelContainer>("One"));
  SheetKit::reading_rows(origin, {one});
  EXPECT_EQ(origin->focus_neighbor_control(ui::SIDE_RIGHT), one);
  EXPECT_EQ(origin->focus_neighbor_control(ui::SIDE_TOP), up) << "other neighbours untouched";
  EXPECT_EQ(one->focus_neighbor_control(ui::SIDE_BOTTOM), one) << "the last row is its own";
  EXPECT_EQ(one->focus_neighbor_control(ui::SIDE_TOP), origin);
  EXPECT_EQ(one->focus_neighbor_control(ui::SIDE_LEFT), origin);
  // A plain panel has to be made focusable to join the chain, yet it still ignores the mouse, so
  // it can be read by keyboard or pad without catching clicks.
  EXPECT_EQ(one->focus_mode(), ui::FocusMode::ALL);
  EXPECT_EQ(one->mouse_filter(), ui::MouseFilter::IGNORE);

  auto* a = add(std::make_unique<ui::PanelContainer>("A"));
  auto* b = add(std::make_unique<ui::Button>("B", "b"));
  // Gives the row an area of its own for the outline counted below.
  a->set_size({100, 30});
  SheetKit::reading_rows(origin, {a, b}, true);
  EXPECT_EQ(origin->focus_neighbor_control(ui::SIDE_BOTTOM), a);
  EXPECT_EQ(a->focus_neighbor_control(ui::SIDE_BOTTOM), b);
  EXPECT_EQ(b->focus_neighbor_control(ui::SIDE_TOP), a);
  EXPECT_EQ(b->mouse_filter(), ui::MouseFilter::STOP) << "buttons keep their behaviour";
  // A focused plain row outlines itself.
  gui.layout();
  a->grab_focus();
  draw();
  // Exactly one is expected: the button after the row and the origin before it belong to the same
  // chain but must not draw the outline while unfocused.
  int outlines = 0;
  for (const auto& c : list.commands())
    outlines += c.kind == engine::DrawKind::RECT && c.style.border_width == 3 &&
                c.style.border_color == Color::rgb8(0x26704A);
  EXPECT_EQ(outlines, 1);
  SheetKit::reading_rows(origin, {});  // nothing happens
  // An empty list returns without unlinking, so the link made by the previous call is still there.
  EXPECT_EQ(origin->focus_neighbor_control(ui::SIDE_BOTTOM), a);
}

// Clearing has to take the old children out at once, before any frame runs.
// LedgerCards::_show_page depends on it, because it refills and indexes its rows straight after
// clearing them.
TEST_F(KitTest, ClearLeavesOnlyTheNewChildren) {
  auto* box = add(std::make_unique<ui::VBoxContainer>("Box"));
  SheetKit::label(box, "old");
  SheetKit::pill(box, "old", "jade");
  SheetKit::clear(box);
  SheetKit::label(box, "new");
  ASSERT_EQ(box->child_count(), 1u);
  EXPECT_EQ(static_cast<ui::Label*>(box->child(0))->text(), "new");
  // The second count, after a frame, would catch a deferred free that took the new label along
  // with the old ones.
  frame();
  EXPECT_EQ(box->child_count(), 1u);
}

TEST_F(KitTest, CardsRowsAndListButtons) {
  auto* column = SheetKit::card(root, "Stock");
  // card() returns the inner column that callers fill, so the styled frame is reached through its
  // parent.
  auto* panel = column->parent_control();
  EXPECT_EQ(panel->stylebox_override("panel")->patch_margin[0], 14) << "the leaf frame";
  EXPECT_EQ(panel->stylebox_override("panel")->content_margin, (std::array<float, 4>{14, 11, 14, 11}));
  EXPECT_TRUE(panel->internal_child("SoftDropShadow"));
  EXPECT_EQ(column->find<ui::Label>("SectionTitle/Caption")->theme_color("font_color"),
            SheetKit::TITLE_INK);
  const auto plain = SheetKit::row_style();
  EXPECT_EQ(plain->side_borders, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(plain->bg_color, Color::rgb8(0xF4F0E7));
  // The selected style is not the plain one plus a mark: the 1-pixel line in the last slot goes
  // and a 4-pixel bar in the first slot replaces it.
  const auto lit = SheetKit::row_style(true);
  EXPECT_EQ(lit->side_borders, (std::array<float, 4>{4, 0, 0, 0}));
  EXPECT_EQ(lit->border_color, Color::rgb8(0x3E785D));
  auto* b = add(std::make_unique<ui::Button>("Pick", "x"));
  SheetKit::list_button(b, true);
  EXPECT_EQ(b->theme_stylebox("normal")->bg_color, SheetKit::SELECTED_JADE);
  EXPECT_EQ(b->theme_stylebox("hover")->bg_color, Color::rgb8(0x376559));
  EXPECT_EQ(b->theme_stylebox("pressed")->bg_color, Color::rgb8(0x224A40));
  // Disabled text uses the selected ink, so the chosen entry reads the same when its button is
  // disabled.
  EXPECT_EQ(b->theme_color("font_disabled_color"), SheetKit::SELECTED_INK);
  // Takes no parent, unlike card() or pill(); the caller receives the mark and places it.
  auto mark = SheetKit::selection_mark();
  EXPECT_EQ(mark->name(), "SelectedMark");
  EXPECT_EQ(mark->custom_minimum_size(), ui::vec2(24, 24));
}

}  // namespace
}  // namespace vellmar
