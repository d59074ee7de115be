// The birth's name prompt: blank names cannot be accepted, a name is trimmed and given once,
// and with a gamepad the picker shows, takes the focus and types up to the limit.
#include "game/vellmar/story/stage/homecoming_name_prompt.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/line_edit.hpp"
#include "game/vellmar/story/stage/homecoming_prologue.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

struct NamePromptTest : testing::KitTest {
  testing::KeysOnlyScope keys;
  NamePrompt* prompt = nullptr;
  std::vector<std::string> names;

  void open(game::Controls::Mode mode) {
    engine::add_translation(engine::locale(), "OPENING_DEFAULT_NAME", "林秋");
    engine::add_translation(engine::locale(), "PAD_NAME_CHARS", "林秋春夏ABCDEFGHIJ");
    switch_to(mode);
    prompt = add(std::make_unique<NamePrompt>());
    prompt->accepted.connect([this](const std::string& n) { names.push_back(n); });
    frame();
  }
  void type(const std::string& text) {
    prompt->field->set_text("");
    prompt->field->insert_text(text);
  }
};

TEST_F(NamePromptTest, ABlankNameIsNeverAcceptedAndANameIsTrimmedOnce) {
  open(game::Controls::KEYBOARD);
  EXPECT_EQ(prompt->field->text(), "林秋");
  EXPECT_FALSE(prompt->accept->disabled());
  EXPECT_FALSE(prompt->picker->visible());
  EXPECT_EQ(gui.focus_owner(), prompt->field);
  EXPECT_TRUE(prompt->field->all_selected()) << "the offered name goes at the first letter";

  type("  \t ");
  EXPECT_TRUE(prompt->accept->disabled());
  prompt->field->text_submitted.emit(prompt->field->text());  // Enter on a blank field
  prompt->submit();
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(prompt->done());

  type("  Lin Qiu  ");
  EXPECT_FALSE(prompt->accept->disabled());
  prompt->field->text_submitted.emit(prompt->field->text());
  prompt->accept->pressed.emit();  // the prompt is already done
  EXPECT_EQ(names, (std::vector<std::string>{"Lin Qiu"}));
  EXPECT_TRUE(prompt->done());
}

TEST_F(NamePromptTest, TheGamepadsPickerTypesUpToTheLimit) {
  open(game::Controls::PAD);
  EXPECT_TRUE(prompt->picker->visible());
  EXPECT_EQ(gui.focus_owner(), prompt->picker);
  EXPECT_FALSE(prompt->grid->visible());

  prompt->picker->pressed.emit();
  frame();
  ASSERT_TRUE(prompt->grid->visible());
  EXPECT_EQ(prompt->grid->columns(), 9);
  ASSERT_EQ(prompt->grid->child_count(), 15u);  // fourteen letters and the erase key
  EXPECT_EQ(gui.focus_owner(), prompt->grid->child(0));
  for (std::size_t i = 0; i < prompt->grid->child_count(); ++i) {
    auto* key = static_cast<engine::ui::Control*>(prompt->grid->child(i));
    EXPECT_GE(key->size().x, 36.0f);
    EXPECT_GE(key->size().y, 34.0f);
  }
  auto* last = static_cast<engine::ui::Button*>(prompt->grid->child(14));
  EXPECT_EQ(last->text(), "PAD_NAME_ERASE");

  auto* lin = static_cast<engine::ui::Button*>(prompt->grid->child(0));
  for (int i = 0; i < 20; ++i) lin->pressed.emit();
  EXPECT_EQ(HomecomingPrologue::characters(prompt->field->text()), 12u);
  for (int i = 0; i < 20; ++i) last->pressed.emit();  // erasing an empty field keeps it empty
  EXPECT_EQ(prompt->field->text(), "");
  EXPECT_TRUE(prompt->accept->disabled());
  static_cast<engine::ui::Button*>(prompt->grid->child(5))->pressed.emit();  // "B"
  EXPECT_EQ(prompt->field->text(), "B");
  EXPECT_FALSE(prompt->accept->disabled());

  // Back on the keyboard the picker and its grid go.
  switch_to(game::Controls::KEYBOARD);
  EXPECT_FALSE(prompt->picker->visible());
  EXPECT_FALSE(prompt->grid->visible());
  // And on the pad again the focus leaves the field for the picker.
  prompt->field->grab_focus();
  switch_to(game::Controls::PAD);
  EXPECT_EQ(gui.focus_owner(), prompt->picker);
}

}  // namespace
}  // namespace vellmar
