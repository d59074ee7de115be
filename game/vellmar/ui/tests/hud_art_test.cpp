// The style kit's dialogue styles, the choice hint's binding and the pad badge.
#include "game/vellmar/ui/hud_art.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"

namespace vellmar {
namespace {

using game::Controls;

TEST(HudArt, DialogueStylesFillEveryKeyButTheFixedHint) {
  const framework::DialogueStyles s = HudArt::dialogue_styles();
  // Each style box is a pointer, and a null one would fail here.
  for (const auto& box : {s.paper, s.card, s.compact_card, s.name, s.primary, s.normal, s.focus})
    EXPECT_TRUE(box);
  EXPECT_EQ(s.ink, HudArt::INK);
  EXPECT_EQ(s.featured_ink, HudArt::PEARL);
  EXPECT_EQ(s.primary_ink, HudArt::INK);
  // The fixed hint stays empty because the hint's text comes from the binding functions checked
  // next, which can follow the input mode.
  EXPECT_TRUE(s.choice_hint.empty());
  EXPECT_TRUE(s.bind_choice_hint);
  EXPECT_TRUE(s.bind_choice_button);
  // The compact card is the paper frame with 16 by 13 px inside; the speech card keeps 36 by 24.
  EXPECT_FLOAT_EQ(s.compact_card->margin_left(), 16);
  EXPECT_FLOAT_EQ(s.compact_card->margin_top(), 13);
  EXPECT_FLOAT_EQ(s.card->margin_left(), 36);
  EXPECT_FLOAT_EQ(s.card->margin_top(), 24);
  // A new set on every call.
  EXPECT_NE(HudArt::dialogue_styles().paper, s.paper);
}

// The controls' state is shared by the whole process, so it is reset before and after each test to
// keep one test's mode out of the next.
struct KitTest : ::testing::Test {
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  KitTest() {
    Controls::reset_state();
    gui.set_window_size({400, 300});
    engine::add_translation(engine::locale(), "CHOICE_KEYBOARD", "keys");
    engine::add_translation(engine::locale(), "CHOICE_PAD", "pad");
    engine::add_translation(engine::locale(), "CHOICE_TOUCH", "touch");
  }
  ~KitTest() override { Controls::reset_state(); }
  void switch_to(Controls::Mode mode) {
    // The mode is set before the signal goes out, so that a listener reading it finds the new one.
    Controls::state().mode = mode;
    Controls::changed().emit();
  }
  // Draws the whole window into a fresh list and counts the text commands that match exactly. A
  // badge that is not drawn gives 0.
  int glyphs(const std::string& glyph) {
    engine::DrawList list;
    gui.draw(list);
    int n = 0;
    for (const auto& c : list.commands()) n += c.kind == engine::DrawKind::TEXT && c.text == glyph;
    return n;
  }
};

TEST_F(KitTest, ChoiceHintFollowsTheInputModeWhileInTheTree) {
  auto* label = tree.root()->add_child(std::make_unique<engine::ui::Label>("Hint"));
  HudArt::bind_choice_hint(label);
  // The text is right straight after binding, before any signal.
  EXPECT_EQ(label->shown_text(), "keys");
  switch_to(Controls::PAD);
  EXPECT_EQ(label->shown_text(), "pad");
  switch_to(Controls::TOUCH);
  EXPECT_EQ(label->shown_text(), "touch");
  // Holding the returned owner keeps the label alive, so its text can still be read after the
  // switch.
  auto out = tree.root()->remove_child(label);
  switch_to(Controls::KEYBOARD);
  EXPECT_EQ(label->shown_text(), "touch");  // out of the tree: left alone
}

TEST_F(KitTest, PadBadgeShowsInPadModeOnAnEnabledButtonWithItsFocus) {
  auto* a = tree.root()->add_child(std::make_unique<engine::ui::Button>("A", "first"));
  // Makes the first button 120 by 40 px, so its 20 by 20 badge spans 100 to 120 across and 20 to
  // 40 down.
  a->set_offset(engine::ui::SIDE_RIGHT, 120);
  a->set_offset(engine::ui::SIDE_BOTTOM, 40);
  auto* b = tree.root()->add_child(std::make_unique<engine::ui::Button>("B", "second"));
  HudArt::pad_badge(a, "Y", true);
  HudArt::pad_badge(b, "X");
  gui.layout();
  const auto badge = a->find_named("PadBadge")->global_rect();
  EXPECT_EQ(badge.end(), a->global_rect().end());
  EXPECT_EQ(badge.size, engine::ui::vec2(20, 20));

  EXPECT_EQ(glyphs("Y") + glyphs("X"), 0);  // keyboard mode
  switch_to(Controls::PAD);
  // The third argument, true for this button, ties its badge to the focus. The other badge shows
  // without focus.
  EXPECT_EQ(glyphs("Y"), 0);  // focus only
  EXPECT_EQ(glyphs("X"), 1);
  a->grab_focus();
  EXPECT_EQ(glyphs("Y"), 1);
  // Pad mode is still on, so disabling the button is what hides the badge.
  a->set_disabled(true);
  EXPECT_EQ(glyphs("Y"), 0);
}

}  // namespace
}  // namespace vellmar
