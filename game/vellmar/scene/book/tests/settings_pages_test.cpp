// The book's settings, exit and controls pages in the scene: the pause book opens on the real
// settings, the exit page's buttons resume or raise `leave_book`, the controls page holds the
// guide, and the F1 guide is the real modal, raised to 100 when the book rebuilds.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/ui/settings/control_guide.hpp"

namespace vellmar::testing {
namespace {

class PagesScene : public ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct SettingsPages : SceneTest {
  PagesScene* book = nullptr;
  engine::ui::Control* pause_screen = nullptr;
  int resumes = 0;
  std::vector<std::pair<bool, engine::ui::Label*>> leaves;

  SettingsPages() {
    book = static_cast<PagesScene*>(mount(std::make_unique<PagesScene>()));
    book->resume_book.connect([this] {
      ++resumes;
      if (book->book_is_pause()) book->close_pause_book();
    });
    book->leave_book.connect([this](bool save_first, engine::ui::Label* line) {
      leaves.emplace_back(save_first, line);
    });
    pause_screen = tree.root()->add_child(std::make_unique<engine::ui::Control>("PauseHost"));
  }
  template <class T = engine::ui::Control>
  T* in_book(const char* name) const {
    return dynamic_cast<T*>(book->content->find_child(name, true));
  }
};

TEST_F(SettingsPages, ThePauseBookOpensOnTheSettingsAndItsExitPageLeavesOrResumes) {
  book->open_pause_book(pause_screen);
  ASSERT_EQ(book->tab, "设置");
  ASSERT_NE(in_book("ApplySettings"), nullptr);
  EXPECT_NE(in_book("SETTINGS_AUDIO"), nullptr);
  EXPECT_FLOAT_EQ(in_book("SettingsColumn")->custom_minimum_size().x, 580) << "1280 wide";

  book->change_tab("退出");
  ASSERT_EQ(book->tab, "退出");
  auto* line = in_book<engine::ui::Label>("ExitMessage");
  ASSERT_NE(line, nullptr);
  in_book<engine::ui::Button>("SaveReturn")->pressed.emit();
  in_book<engine::ui::Button>("Leave")->pressed.emit();
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0], std::make_pair(true, line));
  EXPECT_EQ(leaves[1], std::make_pair(false, line));
  EXPECT_EQ(resumes, 0);
  in_book<engine::ui::Button>("ResumePlay")->pressed.emit();
  EXPECT_EQ(resumes, 1) << "closing the pause book resumes play";
  EXPECT_FALSE(book->book_is_pause());
}

TEST_F(SettingsPages, TheControlsPageAndTheF1GuideAreTheRealGuide) {
  book->change_tab("操作");
  EXPECT_NE(in_book("GuideRows"), nullptr);
  EXPECT_NE(in_book("CONTROL_GROUP_WORK"), nullptr);
  book->change_tab("");

  ControlGuide* guide = book->control_guide;
  ASSERT_NE(guide, nullptr);
  book->toggle_control_guide();
  EXPECT_TRUE(guide->opened);
  EXPECT_TRUE(book->has_world_modal());
  book->toggle_control_guide();
  EXPECT_FALSE(guide->opened);
  EXPECT_FALSE(book->has_world_modal());
  guide->set_z_index(60);  // its own order, until the book rebuilds
  book->change_tab("科技");
  EXPECT_EQ(guide->z_index(), 100) << "above the rebuilt book";
  // The placement hint's road keys are the guide's wording.
  EXPECT_EQ(book->road_keys(), ControlGuide::road_keys());
}

}  // namespace
}  // namespace vellmar::testing
