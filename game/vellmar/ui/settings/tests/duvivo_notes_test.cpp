// The guide's notes: the grid's columns follow the panel's width within one to three, the focus
// links run down and up the columns and stop at the ends, an answer shows the question and the
// guide's reply and returns the focus to its topic, and every topic has its texts in both
// languages.
#include "game/vellmar/ui/settings/duvivo_notes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/translation.hpp"
#include "engine/ui/ui.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

struct NotesTest : testing::KitTest {
  DuvivoNotes* notes = nullptr;
  NotesTest() {
    // Loaded before the notes are built, so the topic buttons are measured with real captions
    // instead of keys.
    vellmar::testing::load_shipped_translations();
    notes = add(std::make_unique<DuvivoNotes>());
  }
  ui::BaseButton* topic(std::size_t i) {
    return dynamic_cast<ui::BaseButton*>(notes->choices->child(i));
  }
  // Calls the layout directly, so the column count and focus links are current without running a
  // frame.
  void width(float w) {
    notes->set_size({w, 600.0f});
    notes->layout_choices();
  }
  // The tests derive their panel widths from this value, so they hold whatever the font or the
  // length of the captions.
  float widest() {
    float w = 0.0f;
    for (std::size_t i = 0; i < notes->choices->child_count(); ++i)
      w = std::max(w, dynamic_cast<ui::Control*>(notes->choices->child(i))->combined_minimum_size().x);
    return w;
  }
};

TEST_F(NotesTest, ColumnsFollowTheWidthWithinOneToThree) {
  ASSERT_EQ(notes->choices->child_count(), 21u);
  ASSERT_EQ(notes->choices->name(), "Topics");
  EXPECT_EQ(topic(0)->name(), "Ask_FARM");
  EXPECT_EQ(topic(20)->name(), "Ask_TRAIL");
  const float w = widest();
  struct Case {
    float width;
    int columns;
  };
  // Columns are 8 px apart, so two need 2w + 8 and three need 3w + 16. With w = 100, 150 px holds
  // one column, 208 two and 316 three. The fourth width has room for ten but stops at three, and
  // 10 px, too narrow for any button, still gives one.
  const Case cases[] = {{w * 1.5f, 1},        {2.0f * w + 8.0f, 2}, {3.0f * w + 16.0f, 3},
                        {10.0f * w + 72.0f, 3}, {10.0f, 1}};
  for (const Case& c : cases) {
    width(c.width);
    EXPECT_EQ(notes->choices->columns(), c.columns) << c.width;
  }
}

TEST_F(NotesTest, FocusRunsDownAndUpTheColumnsAndStopsAtTheEnds) {
  const float w = widest();
  width(3.0f * w + 16.0f);
  ASSERT_EQ(notes->choices->columns(), 3);
  // In three columns the last row holds indices 18, 19 and 20. Below 18 would be 21, which does
  // not exist, while 17 + 3 = 20 does.
  EXPECT_EQ(topic(18)->focus_neighbor_control(ui::SIDE_BOTTOM), nullptr)
      << "the 19th button has no 22nd below it";
  EXPECT_EQ(topic(17)->focus_neighbor_control(ui::SIDE_BOTTOM), topic(20));
  EXPECT_EQ(topic(20)->focus_neighbor_control(ui::SIDE_TOP), topic(17));
  EXPECT_EQ(topic(1)->focus_neighbor_control(ui::SIDE_TOP), nullptr);
  width(w);
  ASSERT_EQ(notes->choices->columns(), 1);
  // The links are made anew for one column, where the next topic down is simply the next index.
  EXPECT_EQ(topic(18)->focus_neighbor_control(ui::SIDE_BOTTOM), topic(19));
  EXPECT_EQ(topic(20)->focus_neighbor_control(ui::SIDE_BOTTOM), nullptr);
}

TEST_F(NotesTest, AnAnswerShowsTheQuestionAndReplyAndReturnsToItsTopic) {
  engine::set_locale("en");
  width(800.0f);
  topic(12)->pressed.emit();  // FISH
  EXPECT_FALSE(notes->choices->visible());
  ASSERT_TRUE(notes->answer->visible());
  EXPECT_EQ(notes->selected, topic(12));
  // The drawn texts can be counted once a frame has run with the answer shown.
  frame();
  EXPECT_EQ(drawn_texts(engine::tr("ASK_PLAYER")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("GUIDE_CLERK")), 1);
  auto* more = dynamic_cast<ui::BaseButton*>(notes->find_child("MoreQuestions", true));
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->has_focus());
  more->pressed.emit();
  EXPECT_TRUE(notes->choices->visible());
  EXPECT_FALSE(notes->answer->visible());
  EXPECT_TRUE(topic(12)->has_focus()) << "back on the topic just read";
  engine::set_locale("zh_CN");
}

TEST(GuideNotesTexts, EveryTopicHasItsCaptionQuestionAndAnswerInBothLanguages) {
  vellmar::testing::load_shipped_translations();
  // insert() reports false for a key already in the set, so a repeated topic is caught.
  std::set<std::string> keys;
  for (const DuvivoNotes::Topic& t : DuvivoNotes::TOPICS) {
    EXPECT_TRUE(keys.insert(std::string(t.key)).second) << t.key;
    // A topic FISH needs ASK_FISH_TITLE, ASK_FISH_Q and ASK_FISH_A, each in both languages.
    for (const char* part : {"_TITLE", "_Q", "_A"}) {
      const std::string key = "ASK_" + std::string(t.key) + part;
      for (const char* lang : {"zh_CN", "en"}) {
        const std::string text = engine::tr_in(lang, key);
        EXPECT_FALSE(text.empty()) << key << " " << lang;
        // A text equal to its own key counts as a missing translation.
        EXPECT_NE(text, key) << key << " " << lang;
      }
    }
  }
  EXPECT_EQ(keys.size(), 21u);
}

}  // namespace
}  // namespace vellmar
