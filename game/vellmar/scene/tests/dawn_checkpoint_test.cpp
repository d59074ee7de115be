// The night in the manor: the dawn save with failures injected into the slot's file, the retry
// and carrying on unsaved, the badge and the accounts, nights without a checkpoint, a refused
// rest and the rescue.
#include <unistd.h>

#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

namespace fs = std::filesystem;

struct DawnTest : InputTest {
  fs::path folder = fs::temp_directory_path() / ("vellmar_dawn_" + std::to_string(::getpid()));
  framework::DocumentStore store{
      (fs::remove_all(folder), fs::create_directories(folder), folder.string())};
  framework::SaveSlots slots;
  VillageProfile profile{slots};
  std::int64_t day0 = 0;

  DawnTest() { slots.attach(&store); }
  ~DawnTest() override {
    engine::set_file_fault(nullptr);
    engine::set_file_change_listener(nullptr);
    fs::remove_all(folder);
  }

  // A scene in the manor whose village is saved in "vellmar" (an established checkpoint).
  void in_manor(bool saved = true, bool with_profile = true) {
    start();
    frames(2);
    ASSERT_TRUE(s->manor_stage);
    sim().player["training"] = "done";
    profile.slot = "vellmar";
    if (saved) {
      ASSERT_EQ(profile.save(*s), engine::Error::OK);
    }
    if (with_profile) s->opening_profile = &profile;
    day0 = sim().day;
    s->enter_manor(true);
    ASSERT_EQ(s->manor_stage->mode, "home");
  }
  // Lies down and waits until the eyes have shut and the night was asked for.
  void sleep() {
    ASSERT_TRUE(s->manor_stage->begin_bed_rest());
    frames(int((ManorStage::EYES_SHUT + ManorStage::BED_REQUEST_DELAY) * 60) + 2);
  }
  void fail_slot(engine::Error code = engine::Error::ERR_FILE_CANT_WRITE,
                 std::string stage = "rename") {
    engine::set_file_fault([=](std::string_view step, const std::string& path) {
      return step == stage && path.find("slot_vellmar.json") != std::string::npos
                 ? code
                 : engine::Error::OK;
    });
  }
  std::int64_t day_on_disk() {
    VillageProfile reader(slots);
    reader.slot = "vellmar";
    VillageStartRecord loaded = reader.load();
    return loaded.error == engine::Error::OK ? loaded.world->day : -1;
  }
  engine::ui::Control* badge() {
    return dynamic_cast<engine::ui::Control*>(
        s->manor_stage->layer->find_child("DawnSavedBadge", false));
  }
  std::string badge_text() {
    auto* l = badge() ? dynamic_cast<engine::ui::Label*>(badge()->find_child("Text")) : nullptr;
    return l ? l->text() : std::string();
  }
  std::string failure_text(engine::Error e) {
    return engine::format(engine::tr("DAWN_SAVE_FAILED"), {error_text(e)});
  }
};

TEST_F(DawnTest, AFailedDawnSaveAsksUntilARetrySavesTheNewDay) {
  in_manor();
  for (const char* stage : {"rename", "write_staging"}) {
    SCOPED_TRACE(stage);
    const int before = s->dawn_saves, crows = s->rooster_cues;
    fail_slot(engine::Error::ERR_FILE_CANT_WRITE, stage);
    sleep();
    ASSERT_NE(s->dawn_dialog, nullptr);
    EXPECT_EQ(s->dawn_dialog->name(), "DawnSaveError");
    EXPECT_EQ(s->dawn_dialog->text_label->text(), failure_text(engine::Error::ERR_FILE_CANT_WRITE));
    EXPECT_EQ(s->dawn_dialog->ok_button->text(), engine::tr("SAVE_RETRY"));
    EXPECT_EQ(s->dawn_dialog->cancel_button->text(), engine::tr("SAVE_CONTINUE_UNSAVED"));
    EXPECT_TRUE(s->dawn_dialog->ok_button->has_focus());
    // The room is frozen, the menu shell may not pause, only the dialog takes input.
    EXPECT_TRUE(s->manor_stage->waiting_for_checkpoint);
    EXPECT_TRUE(s->pause_blocked());
    frames(120);
    EXPECT_EQ(s->manor_stage->mode, "waking");
    EXPECT_EQ(s->manor_stage->elapsed(), 0.0);
    EXPECT_EQ(s->rooster_cues, crows);
    tap(engine::KEY_1);
    tap(engine::KEY_J);
    EXPECT_TRUE(s->take().empty());
    // A retry while the file still fails asks again.
    s->dawn_dialog->ok_button->pressed.emit();
    ASSERT_NE(s->dawn_dialog, nullptr);
    EXPECT_EQ(s->dawn_saves, before + 2);
    EXPECT_EQ(day_on_disk(), day0);
    EXPECT_EQ(badge(), nullptr);
    // The fault cleared, the retry saves the day in memory and the badge shows once.
    engine::set_file_fault(nullptr);
    s->dawn_dialog->ok_button->pressed.emit();
    EXPECT_EQ(s->dawn_dialog, nullptr);
    EXPECT_FALSE(s->manor_stage->waiting_for_checkpoint);
    EXPECT_FALSE(s->pause_blocked());
    EXPECT_EQ(sim().day, day0 + 1);
    EXPECT_EQ(day_on_disk(), day0 + 1);
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge_text(), engine::format(engine::tr("DAWN_SAVED"), {day0 + 1}));
    // Waking: the crow once, then the room and the accounts.
    frames(int(ManorStage::WAKING * 60) + 2);
    EXPECT_EQ(s->manor_stage->mode, "home");
    EXPECT_EQ(s->rooster_cues, crows + 1);
    ASSERT_NE(s->morning_accounts, nullptr);
    EXPECT_TRUE(s->morning_accounts->visible());
    s->morning_accounts->dismiss();
    frames(int(2.0 * 60));  // the badge has faded in, stayed and gone
    EXPECT_EQ(badge(), nullptr);
    day0 = sim().day;
  }
  EXPECT_EQ(s->morning_accounts->opened, 2);
}

TEST_F(DawnTest, CarryingOnUnsavedKeepsThePreviousDayOnDiskAndPlaysTheNewOne) {
  in_manor();
  fail_slot();
  sleep();
  ASSERT_NE(s->dawn_dialog, nullptr);
  // The cancel key reaches the dialog, which goes on unsaved.
  key(engine::KEY_ESCAPE);
  EXPECT_EQ(s->dawn_dialog, nullptr);
  EXPECT_FALSE(s->manor_stage->waiting_for_checkpoint);
  EXPECT_EQ(s->dawn_saves, 1);
  engine::set_file_fault(nullptr);
  frames(int(ManorStage::WAKING * 60) + 2);
  EXPECT_EQ(badge(), nullptr);
  EXPECT_EQ(s->manor_stage->mode, "home");
  ASSERT_TRUE(s->morning_accounts && s->morning_accounts->visible());
  s->morning_accounts->dismiss();
  EXPECT_EQ(sim().day, day0 + 1);
  EXPECT_EQ(day_on_disk(), day0);
}

TEST_F(DawnTest, ABusyProfileCountsAsAFailure) {
  in_manor();
  // The night's save begins while another confirmed save of the profile is still writing.
  bool once = false;
  engine::set_file_change_listener([&](const std::string&) {
    if (once) return;
    once = true;
    s->_confirm_dawn();
  });
  engine::Error outer = engine::Error::FAILED;
  profile.save_confirmed(*s, [&](engine::Error e) { outer = e; });
  engine::set_file_change_listener(nullptr);
  EXPECT_EQ(outer, engine::Error::OK);
  ASSERT_NE(s->dawn_dialog, nullptr);
  EXPECT_EQ(s->dawn_dialog->text_label->text(), failure_text(engine::Error::ERR_BUSY));
  s->dawn_dialog->ok_button->pressed.emit();
  EXPECT_EQ(s->dawn_dialog, nullptr);
  EXPECT_NE(badge(), nullptr);
}

TEST_F(DawnTest, ANightWithoutACheckpointWritesNothingAndStillOpensTheAccounts) {
  struct Case {
    const char* name;
    bool saved, with_profile;
  };
  for (const Case c : {Case{"never saved", false, true}, Case{"no profile", true, false}}) {
    SCOPED_TRACE(c.name);
    in_manor(c.saved, c.with_profile);
    std::vector<std::string> written;
    engine::set_file_change_listener([&](const std::string& path) { written.push_back(path); });
    sleep();
    engine::set_file_change_listener(nullptr);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(s->dawn_dialog, nullptr);
    EXPECT_EQ(s->dawn_saves, 0);
    EXPECT_FALSE(s->manor_stage->waiting_for_checkpoint);
    EXPECT_EQ(sim().day, day0 + 1);
    frames(int(ManorStage::WAKING * 60) + 2);
    EXPECT_EQ(badge(), nullptr);
    EXPECT_EQ(s->rooster_cues, 1);
    ASSERT_TRUE(s->morning_accounts && s->morning_accounts->visible());
    EXPECT_TRUE(tree.paused()) << "the statement pauses the game";
    s->morning_accounts->dismiss();
    EXPECT_FALSE(tree.paused());
    tree.root()->remove_child(scene->parent());
  }
}

TEST_F(DawnTest, ARefusedRestKeepsTheDayWithoutCrowOrAccounts) {
  in_manor();
  ASSERT_TRUE(s->manor_stage->begin_bed_rest());
  sim().battle = 1.0;  // a raid came up while lying down
  frames(int((ManorStage::EYES_SHUT + ManorStage::BED_REQUEST_DELAY + ManorStage::WAKING) * 60) +
         4);
  EXPECT_EQ(s->alert_text(), engine::tr("MANOR_CANNOT_REST"));
  EXPECT_EQ(sim().day, day0);
  EXPECT_EQ(s->dawn_saves, 0);
  EXPECT_EQ(s->rooster_cues, 0);
  EXPECT_EQ(s->manor_stage->mode, "home");
  EXPECT_EQ(s->morning_accounts, nullptr);
  // A cancelled rest opens nothing either.
  sim().battle = 0.0;
  ASSERT_TRUE(s->manor_stage->begin_bed_rest());
  EXPECT_TRUE(s->rest_hud_hidden);
  EXPECT_TRUE(s->manor_stage->cancel_bed_rest());
  EXPECT_FALSE(s->rest_hud_hidden);
  EXPECT_EQ(s->morning_accounts, nullptr);
}

TEST_F(DawnTest, ARescueCarriesThePlayerHomeAndSavesOnlyWhileStillPassedOut) {
  for (bool recovers : {false, true}) {
    SCOPED_TRACE(recovers ? "recovered meanwhile" : "still passed out");
    start();
    frames(2);
    sim().player["training"] = "done";
    profile.slot = "vellmar";
    ASSERT_EQ(profile.save(*s), engine::Error::OK);
    s->opening_profile = &profile;
    day0 = sim().day;
    sim().player["passed_out"] = true;
    s->VillageScene::rescue_player(false);
    EXPECT_TRUE(s->rescue_in_progress);
    EXPECT_EQ(s->manor_stage->mode, "rescue");
    EXPECT_TRUE(s->rest_hud_hidden);
    s->VillageScene::rescue_player(false);  // no second rescue
    if (recovers) sim().player["passed_out"] = false;
    frames(int((ManorStage::RESCUE_FALL + ManorStage::RESCUE_LITTER) * 60) + 2);
    EXPECT_EQ(Quests::count(sim(), "rescued_once"), recovers ? 0 : 1);
    EXPECT_EQ(sim().day, recovers ? day0 : day0 + 1);
    EXPECT_EQ(day_on_disk(), recovers ? day0 : day0 + 1);
    EXPECT_EQ(s->rescue_in_progress, recovers);
    EXPECT_EQ(engine::get_bool(sim().player, "inside_manor"), !recovers);
    tree.root()->remove_child(scene->parent());
  }
}

}  // namespace
}  // namespace vellmar::testing
