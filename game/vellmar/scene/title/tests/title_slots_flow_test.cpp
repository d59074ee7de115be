// The slot page over a temporary store: the title's first focus, the pending opening and its
// resumption, the cards of kept villages and what a broken opening record gives.
#include <gtest/gtest.h>

#include "game/vellmar/scene/title/tests/title_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::Error;

class TitleSlotsTest : public TitleFixture {
 protected:
  void put(std::string_view slot, const std::string& bytes) {
    ASSERT_EQ(engine::write_file_atomic(store.path_of(framework::SaveSlots::key_of(slot)), bytes),
              Error::OK);
  }
  void put_opening(const std::string& slot) {
    put(VillageProfile::OPENING_SLOT,
        R"({"data":{"birth":{"data":{"appearance":{"sex":"F"},"slot":")" + slot +
            R"("},"version":1}},"version":1})");
  }
  // Runs frames until the screen is `s` (or a few seconds have passed).
  bool reach(Screen s) {
    for (int i = 0; i < 600 && title->screen() != s; ++i) frames(1);
    return title->screen() == s;
  }
};

TEST_F(TitleSlotsTest, WithNothingKeptNewIsTheMainButtonAndFocused) {
  open();
  frames(60);
  EXPECT_TRUE(el<engine::ui::Button>("Continue")->disabled());
  EXPECT_EQ(gui.focus_owner(), el("New"));
}

TEST_F(TitleSlotsTest, TheSixMenuButtonsStandEquallyHigh) {
  open();
  frames(60);
  const char* names[] = {"New",           "Continue",          "SampleVillages",
                         "TitleSettings", "CharacterWorkshop", "Exit"};
  const float height = el("New")->size().y;
  EXPECT_GE(height, 54.0f);
  int shown = 0;
  for (const char* n : names) {
    ASSERT_NE(el(n), nullptr) << n;
    if (!el(n)->is_visible_in_tree()) continue;  // a platform without an exit hides it
    ++shown;
    EXPECT_FLOAT_EQ(el(n)->size().y, height) << n;
  }
  EXPECT_GE(shown, 5);
}

TEST_F(TitleSlotsTest, APendingOpeningComesFirstAndResumesIntoPlay) {
  put_opening("vellmar");
  open();
  frames(60);
  ASSERT_FALSE(el<engine::ui::Button>("Continue")->disabled());
  // New leads to the page rather than to the creator while an opening waits.
  title->_begin(false);
  ASSERT_NE(title->slot_page(), nullptr);
  frames(30);
  title->resume_opening();
  ASSERT_TRUE(reach(Screen::PLAY));
  EXPECT_EQ(instances, 1);
  EXPECT_NE(title->game(), nullptr);
  EXPECT_EQ(title->village_profile().slot, "vellmar");
  EXPECT_FALSE(el("Title")->visible());
}

TEST_F(TitleSlotsTest, AnOpeningRecordNamingAPathGivesNoCard) {
  put_opening("../x");
  open();
  frames(60);
  EXPECT_TRUE(el<engine::ui::Button>("Continue")->disabled());
  title->open_slots(false);
  frames(30);
  ASSERT_NE(title->cards(), nullptr);
  EXPECT_EQ(title->cards()->child_count(), 0u);
}

}  // namespace
}  // namespace vellmar::testing
