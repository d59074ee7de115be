// The title's flow around a running game: when a pause request pauses, skips or turns the book,
// the skip button, the pause book's keys, the suspend save, leaving from the book and the load
// under the fan.
#include <gtest/gtest.h>

#include "engine/input/keys.hpp"
#include "game/vellmar/scene/title/tests/title_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar::testing {
namespace {

using engine::Error;

class TitleFlowTest : public TitleFixture {};

TEST_F(TitleFlowTest, APauseRequestPausesSkipsTurnsTheBookOrWaits) {
  struct Case {
    const char* what;
    bool waiting, playing, on_mount, book_open;
    Screen screen;
    int skips;
    std::vector<std::string> pages;
  } cases[] = {
      {"waiting for the dawn save", true, true, false, false, Screen::PLAY, 0, {}},
      {"the opening plays", false, true, false, false, Screen::PLAY, 1, {}},
      {"the opening waits for the mount", false, false, true, false, Screen::PLAY, 0, {}},
      {"the book is open", false, false, false, true, Screen::PLAY, 0, {"设置"}},
      {"plain play", false, false, false, false, Screen::PAUSE, 0, {"设置"}},
  };
  open();
  for (const Case& c : cases) {
    play->skips = 0;
    play->waiting = c.waiting;
    play->playing = c.playing;
    play->on_mount = c.on_mount;
    TitleTestGame* game = run_game();
    game->open = c.book_open;
    title->_pause();
    EXPECT_EQ(title->screen(), c.screen) << c.what;
    EXPECT_EQ(play->skips, c.skips) << c.what;
    EXPECT_EQ(game->pages, c.pages) << c.what;
    EXPECT_EQ(game->book_is_pause(), c.screen == Screen::PAUSE) << c.what;
    EXPECT_EQ(tree.paused(), c.screen == Screen::PAUSE) << c.what;
    title->_leave();
    frames(1);
    ASSERT_EQ(title->screen(), Screen::TITLE) << c.what;
  }
}

TEST_F(TitleFlowTest, TheSkipButtonStaysHiddenDuringTheBirth) {
  open();
  play->playing = true;
  play->mode = "birth";
  run_game();
  auto* skip = el<engine::ui::Button>("PauseButton");
  EXPECT_FALSE(skip->visible());
  play->mode = "court";
  play->changed.emit();
  EXPECT_TRUE(skip->visible());
  EXPECT_EQ(skip->text(), "MENU_SKIP");
  play->playing = false;
  play->changed.emit();
  EXPECT_FALSE(skip->visible());
}

TEST_F(TitleFlowTest, ThePauseBookFillsThePausePageAndTheCentreComesBackAfter) {
  open();
  TitleTestGame* game = run_game();
  for (int round = 0; round < 2; ++round) {
    title->_pause();
    ASSERT_EQ(title->screen(), Screen::PAUSE);
    ASSERT_NE(game->book_panel, nullptr);
    frames(1);
    gui.layout();
    EXPECT_EQ(game->book_panel->size(), engine::ui::vec2(1280, 720)) << "the book is squeezed";
    EXPECT_FALSE(el("Pause")->find<engine::ui::Control>("Center")->visible());
    title->_resume();
    ASSERT_EQ(title->screen(), Screen::PLAY);
    EXPECT_EQ(game->book_panel, nullptr);
    EXPECT_TRUE(el("Pause")->find<engine::ui::Control>("Center")->visible());
  }
}

TEST_F(TitleFlowTest, ThePauseBookTakesBAndEToResumeAndF1ForTheControls) {
  open();
  TitleTestGame* game = run_game();
  title->_pause();
  ASSERT_EQ(title->screen(), Screen::PAUSE);
  engine::ui::testing::tap_key(tree, engine::KEY_F1);
  EXPECT_EQ(game->pages.back(), "操作");
  EXPECT_EQ(title->screen(), Screen::PAUSE);
  // A text field keeps its letters.
  play->text_focus = true;
  engine::ui::testing::tap_key(tree, engine::KEY_E);
  EXPECT_EQ(title->screen(), Screen::PAUSE);
  play->text_focus = false;
  for (int key : {engine::KEY_B, engine::KEY_E}) {
    engine::ui::testing::tap_key(tree, key);
    EXPECT_EQ(title->screen(), Screen::PLAY);
    EXPECT_FALSE(game->book_is_pause());
    title->_pause();
    ASSERT_EQ(title->screen(), Screen::PAUSE);
  }
}

TEST_F(TitleFlowTest, TheBackgroundSavesOnceInPlayAndOnlyWithACheckpoint) {
  open();
  // On the title nothing is saved.
  title->application_backgrounded(true);
  title->application_backgrounded(false);
  EXPECT_EQ(title->suspend_saves(), 0);
  TitleTestGame* game = run_game();
  // A village never saved has no checkpoint slot yet.
  title->application_backgrounded(true);
  title->application_backgrounded(false);
  EXPECT_EQ(title->suspend_saves(), 0);
  ASSERT_EQ(title->village_profile().save(*game), Error::OK);
  ASSERT_TRUE(title->village_profile().checkpoint_allowed());
  // While waiting for the dawn save nothing more is written.
  play->waiting = true;
  title->application_backgrounded(true);
  title->application_backgrounded(false);
  EXPECT_EQ(title->suspend_saves(), 0);
  play->waiting = false;
  // Twice to the background without coming back: one save.
  title->application_backgrounded(true);
  title->application_backgrounded(true);
  frames(2);
  EXPECT_EQ(title->suspend_saves(), 1);
  title->application_backgrounded(false);
  // A failing store shows in the game's alert line.
  engine::set_file_fault([](std::string_view stage, const std::string&) {
    return stage == "write_staging" ? Error::ERR_FILE_CANT_WRITE : Error::OK;
  });
  title->application_backgrounded(true);
  frames(2);
  EXPECT_EQ(title->suspend_saves(), 2);
  EXPECT_EQ(play->alert, failed("SAVE_FAILED", Error::ERR_FILE_CANT_WRITE));
}

TEST_F(TitleFlowTest, AFailedSaveAndReturnStaysPausedWithTheError) {
  open();
  TitleTestGame* game = run_game();
  title->_pause();
  ASSERT_EQ(title->screen(), Screen::PAUSE);
  engine::set_file_fault([](std::string_view stage, const std::string&) {
    return stage == "write_staging" ? Error::ERR_FILE_CANT_WRITE : Error::OK;
  });
  std::vector<std::string> said;
  game->answers.leave(true, [&said](const std::string& text) { said.push_back(text); });
  frames(3);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], failed("SAVE_FAILED", Error::ERR_FILE_CANT_WRITE));
  EXPECT_EQ(title->screen(), Screen::PAUSE);
  EXPECT_EQ(title->game(), game);
  EXPECT_TRUE(tree.paused());
  // Once the store works again the same request saves and returns to the title.
  engine::set_file_fault(nullptr);
  game->answers.leave(true, [&said](const std::string& text) { said.push_back(text); });
  frames(3);
  EXPECT_EQ(said.size(), 1u) << said.back();
  EXPECT_EQ(title->screen(), Screen::TITLE);
  EXPECT_EQ(title->game(), nullptr);
}

// The book's leave buttons belong to the game: it is freed only once their press is over.
TEST_F(TitleFlowTest, LeavingFromTheBookFreesTheGameAfterThePress) {
  open();
  for (bool save_first : {false, true}) {
    SCOPED_TRACE(save_first ? "save and return" : "return without saving");
    TitleTestGame* game = run_game();
    title->_pause();
    ASSERT_EQ(title->screen(), Screen::PAUSE);
    std::vector<std::string> said;
    game->answers.leave(save_first, [&said](const std::string& text) { said.push_back(text); });
    EXPECT_EQ(title->game(), game) << "freed during the press";
    EXPECT_TRUE(title->leaving());
    // A second press in the same frame leaves nothing twice.
    game->answers.leave(save_first, [&said](const std::string& text) { said.push_back(text); });
    frames(1);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(title->screen(), Screen::TITLE);
    EXPECT_EQ(title->game(), nullptr);
    EXPECT_FALSE(title->leaving());
  }
}

TEST_F(TitleFlowTest, TheVillageLoadsOnlyAfterTheFanHasCovered) {
  open();
  TravelFan* fan = title->loading_fan();
  ASSERT_NE(fan, nullptr);
  title->_load_scene(
      "test/village", [this](const framework::PackedSceneRef& p) { title->_enter_game(p); }, "");
  ASSERT_EQ(title->screen(), Screen::LOADING);
  for (int frame = 0; !fan->covered() && frame < 600; ++frame) {
    EXPECT_EQ(loads, 0) << "loaded before the fan covered";
    frames(1);
  }
  ASSERT_TRUE(fan->covered());
  EXPECT_EQ(loads, 0) << "loaded on the frame the fan covered";
  frames(2);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(instances, 1);
  EXPECT_EQ(title->screen(), Screen::PLAY);
}

}  // namespace
}  // namespace vellmar::testing

namespace vellmar::testing {
namespace {

TEST_F(TitleFlowTest, BackFromTheSettingsShowsTheMenuWithTheSettingsButtonFocused) {
  open();
  frames(60);
  // By the back hook and by a real Esc key on the focused volume slider.
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Esc" : "_back");
    title->_settings();
    frames(30);
    ASSERT_EQ(title->screen(), Screen::SETTINGS);
    EXPECT_FALSE(el("Column")->is_visible_in_tree());
    EXPECT_NE(gui.focus_owner(), nullptr);
    if (by_key)
      engine::ui::testing::tap_key(tree, engine::KEY_ESCAPE);
    else
      title->_back();
    frames(30);
    ASSERT_EQ(title->screen(), Screen::TITLE);
    EXPECT_TRUE(el("Column")->is_visible_in_tree());
    EXPECT_EQ(gui.focus_owner(), el("TitleSettings"));
  }
}

}  // namespace
}  // namespace vellmar::testing

namespace vellmar::testing {
namespace {

// Saves that a browser confirms only some frames later.
class TitleWebFlowTest : public TitleFixture {
 protected:
  TitleWebFlowTest() : TitleFixture(true) {}
};

TEST_F(TitleWebFlowTest, ASecondLeaveDuringTheSaveIsIgnoredAndTheFirstReturns) {
  open();
  run_game();
  title->_pause();
  ASSERT_EQ(title->screen(), Screen::PAUSE);
  std::vector<std::string> said;
  auto feedback = [&said](const std::string& text) { said.push_back(text); };
  title->_exit_from_book(true, feedback);
  ASSERT_TRUE(title->leaving());
  // Pressed again while the browser has not yet confirmed: no second save, no "busy" line.
  title->_exit_from_book(true, feedback);
  frames(2);
  EXPECT_EQ(title->screen(), Screen::PAUSE);
  for (int i = 0; i < 120 && title->leaving(); ++i) frames(1);
  frames(2);
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_EQ(title->screen(), Screen::TITLE);
  EXPECT_EQ(title->game(), nullptr);
  EXPECT_TRUE(title->village_profile().checkpoint_allowed());
}

// A new village whose reservation the browser never confirms: the reservation is taken back and
// the title says why the load failed, then and each time the title is shown again, without a
// note about a slot that was never chosen.
TEST_F(TitleWebFlowTest, ANewVillageTheBrowserNeverConfirmsReturnsToTheTitleWithTheLoadsError) {
  browser.sync_delay = framework::testing::FakeBrowser::NEVER;
  open();
  const auto open_creator = [this] {
    title->_begin(false);
    for (int i = 0; i < 600 && !title->creator(); ++i) frames(1);
    ASSERT_NE(title->creator(), nullptr);
  };
  open_creator();
  title->_confirm_creation();
  ASSERT_EQ(title->screen(), Screen::LOADING);
  // Eight seconds of the check's deadline, and the fan's cover before them.
  for (int i = 0; i < 1200 && title->screen() == Screen::LOADING; ++i) frames(1);
  ASSERT_EQ(title->screen(), Screen::TITLE);
  EXPECT_EQ(el<engine::ui::Label>("TitleNote")->text(),
            failed("MENU_LOAD_FAILED", Error::ERR_FILE_CANT_WRITE));
  EXPECT_EQ(instances, 0);
  EXPECT_TRUE(title->village_profile().opening_record().empty());
  EXPECT_TRUE(el<engine::ui::BaseButton>("Continue")->disabled());
  // The creator opened and closed again: a plain title.
  open_creator();
  title->_cancel_creation();
  ASSERT_EQ(title->screen(), Screen::TITLE);
  EXPECT_EQ(el<engine::ui::Label>("TitleNote")->text(), "");
  EXPECT_TRUE(el<engine::ui::BaseButton>("Continue")->disabled());
}

}  // namespace
}  // namespace vellmar::testing
