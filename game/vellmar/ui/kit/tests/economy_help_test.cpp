// The folded economy help: hidden at first, two presses, its height by input mode, and the
// scroll that brings the shown text into a scrolling page.
#include "game/vellmar/ui/kit/economy_help.hpp"

#include "engine/ui/button.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using testing::KitTest;

ui::Label* help_text(ui::Control* parent) {
  return parent->find_named<ui::Label>("EconomyHelpText");
}

TEST_F(KitTest, TheHelpIsFoldedUntilPressedAndFoldsAgain) {
  auto* column = add(std::make_unique<ui::VBoxContainer>("Column"));
  auto* heading = add(std::make_unique<ui::HBoxContainer>("Heading"), column);
  ui::Button* button = EconomyHelp::add(column, "DOCK_COLLECTION_HELP", heading);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->name(), "EconomyHelp");
  EXPECT_EQ(button->parent(), heading);
  ui::Label* text = help_text(column);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->visible());
  EXPECT_TRUE(text->autowrap());
  EXPECT_EQ(button->text(), "ECON_RULES");
  button->pressed.emit();
  EXPECT_TRUE(text->visible());
  EXPECT_EQ(button->text(), "ECON_RULES_HIDE");
  button->pressed.emit();
  EXPECT_FALSE(text->visible());
  EXPECT_EQ(button->text(), "ECON_RULES");
}

TEST_F(KitTest, WithoutAHeadingTheButtonStandsJustBeforeTheText) {
  auto* column = add(std::make_unique<ui::VBoxContainer>("Column"));
  add(std::make_unique<ui::Label>("Before"), column);
  ui::Button* button = EconomyHelp::add(column, "body");
  ui::Label* text = help_text(column);
  EXPECT_EQ(button->parent(), column);
  EXPECT_EQ(button->index() + 1, text->index());
  EXPECT_EQ(column->child(0)->name(), "Before");
}

// At least 42 high on a touch screen, 32 otherwise, as the mode was when the button was made.
TEST_F(KitTest, TheButtonsHeightFollowsTheModeItWasMadeIn) {
  const struct {
    game::Controls::Mode mode;
    float height;
  } cases[] = {{game::Controls::TOUCH, 42}, {game::Controls::KEYBOARD, 32}, {game::Controls::PAD, 32}};
  for (const auto& c : cases) {
    switch_to(c.mode);
    ui::Button* b = EconomyHelp::add(root, "body");
    frame();
    EXPECT_GE(b->size().y, c.height);
    EXPECT_EQ(b->custom_minimum_size().y, c.height);
    switch_to(c.mode == game::Controls::TOUCH ? game::Controls::KEYBOARD : game::Controls::TOUCH);
    frame();
    EXPECT_EQ(b->custom_minimum_size().y, c.height) << "read once";
  }
}

// In a scrolling page whose bottom holds the text, showing it scrolls the page there at the
// frame's end; outside any scroll container nothing scrolls.
TEST_F(KitTest, ShownTextIsScrolledIntoAScrollingPage) {
  auto* scroll = add(std::make_unique<ui::ScrollContainer>("Page"));
  scroll->set_position({0, 0});
  scroll->set_size({300, 200});
  scroll->set_horizontal_enabled(false);
  auto* column = add(std::make_unique<ui::VBoxContainer>("Column"), scroll);
  auto* filler = add(std::make_unique<ui::Control>("Filler"), column);
  filler->set_custom_minimum_size({280, 600});
  ui::Button* button = EconomyHelp::add(column, "A note at the bottom of a long page.");
  frame();
  EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
  button->pressed.emit();
  EXPECT_EQ(scroll->scroll_vertical(), 0.0f) << "at the frame's end";
  frame();
  EXPECT_GT(scroll->scroll_vertical(), 0.0f);
  const ui::Rect2 text = help_text(column)->global_rect();
  EXPECT_LE(text.end().y, scroll->global_rect().end().y + 0.5f);

  auto* plain = add(std::make_unique<ui::VBoxContainer>("Plain"));
  ui::Button* other = EconomyHelp::add(plain, "body");
  other->pressed.emit();
  frame();
  EXPECT_TRUE(help_text(plain)->visible());
}

}  // namespace
}  // namespace vellmar
