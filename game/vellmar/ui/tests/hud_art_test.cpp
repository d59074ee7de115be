// The style kit's dialogue styles and the choice hint's binding.
#include "game/vellmar/ui/hud_art.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"

namespace vellmar {
namespace {

TEST(HudArt, DialogueStylesFillEveryKeyButTheFixedHint) {
  const framework::DialogueStyles s = HudArt::dialogue_styles();
  for (const auto& box : {s.paper, s.card, s.compact_card, s.name, s.primary, s.normal, s.focus})
    EXPECT_TRUE(box);
  EXPECT_EQ(s.ink, HudArt::INK);
  EXPECT_EQ(s.featured_ink, HudArt::PEARL);
  EXPECT_EQ(s.primary_ink, HudArt::INK);
  EXPECT_TRUE(s.choice_hint.empty());
  EXPECT_TRUE(s.bind_choice_hint);
  // The compact card is the paper frame with 16 by 13 px inside; the speech card keeps 36 by 24.
  EXPECT_FLOAT_EQ(s.compact_card->margin_left(), 16);
  EXPECT_FLOAT_EQ(s.compact_card->margin_top(), 13);
  EXPECT_FLOAT_EQ(s.card->margin_left(), 36);
  EXPECT_FLOAT_EQ(s.card->margin_top(), 24);
  // A new set on every call.
  EXPECT_NE(HudArt::dialogue_styles().paper, s.paper);
}

TEST(HudArt, ChoiceHintFollowsTheLanguage) {
  engine::add_translation("zh_CN", "CHOICE_KEYBOARD", "中文提示");
  engine::add_translation("en", "CHOICE_KEYBOARD", "English hint");
  engine::ui::Label label;
  HudArt::bind_choice_hint(&label);
  engine::set_locale("zh_CN");
  EXPECT_EQ(label.shown_text(), "中文提示");
  engine::set_locale("en");
  EXPECT_EQ(label.shown_text(), "English hint");
  engine::set_locale(engine::DEFAULT_LOCALE);
}

}  // namespace
}  // namespace vellmar
