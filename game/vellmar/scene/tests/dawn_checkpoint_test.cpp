// The night in the manor: a whole visit to the room on the real story stage (clicked walks, the
// bed, a failed dawn save retried, the workbench, the chest and the door), the dawn save with
// failures injected into the slot's file, the retry and carrying on unsaved, the badge and the
// accounts, nights without a checkpoint, a refused rest and the rescue carried home on the litter.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/tests/heard_sounds.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/morning_accounts/morning_accounts.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"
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
    s->manor_stage->begin_bed_rest();
    ASSERT_EQ(s->manor_stage->mode, "bed_rest");
    frames(int((ManorStage::CLOSE_TIME + 0.25) * 60) + 2);
  }
  // Plays frames until the stage is back in the home (at most `seconds`).
  void until_home(double seconds) {
    for (int i = 0; i < int(seconds * 60) && s->manor_stage->mode != "home"; ++i) frames(1);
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
        s->manor_stage->find_child("DawnSavedBadge", false));
  }
  std::string badge_text() {
    auto* l = badge() ? dynamic_cast<engine::ui::Label*>(badge()->find_child("Text")) : nullptr;
    return l ? l->text() : std::string();
  }
  // The book's close, by the scene's own page change (this fixture's probe only logs tabs).
  void close_book() { s->VillageScene::change_tab(""); }
  std::string failure_text(engine::Error e) {
    return engine::format(engine::tr("DAWN_SAVE_FAILED"), {error_text(e)});
  }
};

// Frames of the tree, the scene and the input layer, until `done` holds (at most `seconds`).
template <class Done>
bool play_until(DawnTest& t, double seconds, Done done) {
  for (int i = 0; i < int(seconds * 60); ++i) {
    if (done()) return true;
    t.frame(1.0 / 60);
    t.input.end_frame();
  }
  return done();
}

TEST_F(DawnTest, AVisitToTheRoomSleepsSavesWorksAndLeavesByTheDoor) {
  start();
  frames(2);
  sim().player["training"] = "done";
  profile.slot = "vellmar";
  ASSERT_EQ(profile.save(*s), engine::Error::OK);
  s->opening_profile = &profile;
  day0 = sim().day;
  ManorStage& stage = *s->manor_stage;
  // In from the gate: the hero stands just inside the door, facing into the room.
  s->enter_manor(false);
  gui.layout();
  ASSERT_EQ(stage.mode, "home");
  EXPECT_NEAR(stage.hero_point().x, ManorStage::THRESHOLD.x, 1e-5);
  EXPECT_NEAR(stage.hero_point().y, ManorStage::THRESHOLD.z, 1e-5);
  // A left click on the floor at a mark walks there (through the stage's lens).
  auto walk_to_mark = [&](int index) {
    const ManorStage::Mark& m = ManorStage::MARKS[std::size_t(index)];
    const engine::Vec3 floor{float(m.x * ManorStage::ROOM_SCALE), ManorStage::BEDSIDE.y,
                             float(m.z * ManorStage::ROOM_SCALE)};
    const engine::ui::vec2 panel = stage.viewport_panel->size();
    engine::Vec2 at;
    ASSERT_TRUE(engine::world_to_screen(stage.lens, floor, panel.x, panel.y, at));
    click(engine::MOUSE_BUTTON_LEFT, {at.x, at.y});
    EXPECT_TRUE(stage.click_walk.active()) << m.name;
    EXPECT_TRUE(play_until(*this, 8.0, [&] { return stage.active_mark == m.name; })) << m.name;
  };
  const int clicks = stage.clicks;
  walk_to_mark(2);  // the bed
  EXPECT_EQ(stage.clicks, clicks + 1);
  // X at the bed lies down; the dawn's save fails once and is retried.
  fail_slot();
  tap(engine::KEY_X);
  ASSERT_EQ(stage.mode, "bed_rest");
  ASSERT_TRUE(play_until(*this, 4.0, [&] { return s->dawn_dialog != nullptr; }));
  EXPECT_EQ(stage.mode, "waking");
  EXPECT_TRUE(stage.waiting_for_checkpoint);
  EXPECT_EQ(day_on_disk(), day0);
  engine::set_file_fault(nullptr);
  s->dawn_dialog->ok_button->pressed.emit();
  EXPECT_EQ(s->dawn_dialog, nullptr);
  EXPECT_EQ(day_on_disk(), day0 + 1);
  ASSERT_TRUE(play_until(*this, 3.0, [&] { return stage.mode == "home"; }));
  EXPECT_EQ(s->rooster_cues, 1);
  EXPECT_EQ(sim().day, day0 + 1);
  ASSERT_TRUE(s->morning_accounts && s->morning_accounts->visible());
  s->morning_accounts->dismiss();
  // The workbench opens the pack as a workbench and holds the room still while it shows.
  walk_to_mark(0);
  tap(engine::KEY_X);
  PersonalPack* pack = s->pack_view;
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->visible());
  EXPECT_TRUE(pack->at_workbench);
  EXPECT_FALSE(pack->indoor_chest);
  EXPECT_TRUE(pack->craft_card()->visible()) << "the manor's rows show at the bench";
  EXPECT_FALSE(stage.controls_enabled);
  close_book();
  play_until(*this, 2.0, [&] { return stage.controls_enabled && !pack->visible(); });
  ASSERT_TRUE(stage.controls_enabled);
  EXPECT_FALSE(pack->visible());
  // The chest, then out by the door to the gate.
  walk_to_mark(3);
  tap(engine::KEY_X);
  EXPECT_TRUE(pack->visible());
  EXPECT_TRUE(pack->indoor_chest);
  EXPECT_FALSE(pack->at_workbench);
  EXPECT_TRUE(pack->second_grid()) << "the home chest shows beside the bag";
  frames(1);
  EXPECT_FALSE(stage.controls_enabled) << "the room holds still behind the chest";
  close_book();
  play_until(*this, 2.0, [&] { return stage.controls_enabled && !pack->visible(); });
  ASSERT_TRUE(stage.controls_enabled);
  EXPECT_FALSE(pack->visible());
  walk_to_mark(1);
  tap(engine::KEY_X);
  ASSERT_TRUE(play_until(*this, 4.0, [&] {
    return !engine::get_bool(sim().player, "inside_manor");
  }));
  const MapPoint gate = s->manor_gate();
  EXPECT_NEAR(engine::get_real(sim().player, "x"), gate.x, 1e-9);
  EXPECT_NEAR(engine::get_real(sim().player, "y"), gate.y + 0.42, 1e-9);
  EXPECT_EQ(engine::get_real(sim().player, "facing"), 0.0);
  EXPECT_EQ(stage.mode, "");
  EXPECT_FALSE(stage.visible());
  EXPECT_EQ(s->dawn_saves, 2);
}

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
    EXPECT_EQ(s->manor_stage->seconds, 0.0);
    EXPECT_EQ(s->manor_stage->closure, 1.0) << "the eyes stay shut while the save is awaited";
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
    frames(int(ManorStage::OPEN_TIME * 60) + 2);
    EXPECT_EQ(s->manor_stage->mode, "home");
    EXPECT_EQ(s->rooster_cues, crows + 1);
    ASSERT_NE(s->morning_accounts, nullptr);
    EXPECT_TRUE(s->morning_accounts->visible());
    s->morning_accounts->dismiss();
    frames(int(2.0 * 60));  // the badge has faded in, stayed and gone
    EXPECT_EQ(badge(), nullptr);
    day0 = sim().day;
  }
  EXPECT_EQ(s->accounts_opened, 2);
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
  frames(int(ManorStage::OPEN_TIME * 60) + 2);
  EXPECT_EQ(badge(), nullptr);
  EXPECT_EQ(s->manor_stage->mode, "home");
  ASSERT_TRUE(s->morning_accounts && s->morning_accounts->visible());
  s->morning_accounts->dismiss();
  EXPECT_EQ(sim().day, day0 + 1);
  EXPECT_EQ(day_on_disk(), day0);
}

TEST_F(DawnTest, TheRoomWakesToTheRoostersCrowOnTheSoundsModule) {
  HeardSounds sounds;
  in_manor();
  sleep();
  auto crows = [&] {
    const std::vector<std::string> ids = sounds.ids();
    return std::count(ids.begin(), ids.end(), "rooster_dawn");
  };
  frames(int(ManorStage::OPEN_TIME * 60) + 2);
  EXPECT_EQ(s->manor_stage->mode, "home");
  EXPECT_EQ(crows(), 1) << "once, as the room wakes";
  EXPECT_EQ(s->rooster_cues, 1);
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
    frames(int(ManorStage::OPEN_TIME * 60) + 2);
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
  s->manor_stage->begin_bed_rest();
  ASSERT_EQ(s->manor_stage->mode, "bed_rest");
  sim().battle = 1.0;  // a raid came up while lying down
  frames(int((ManorStage::CLOSE_TIME + 0.25 + ManorStage::OPEN_TIME) * 60) + 4);
  EXPECT_EQ(s->alert_text(), engine::tr("MANOR_CANNOT_REST"));
  EXPECT_EQ(sim().day, day0);
  EXPECT_EQ(s->dawn_saves, 0);
  EXPECT_EQ(s->rooster_cues, 0);
  EXPECT_EQ(s->manor_stage->mode, "home");
  EXPECT_EQ(s->morning_accounts, nullptr);
  // A cancelled rest opens nothing either.
  sim().battle = 0.0;
  s->manor_stage->begin_bed_rest();
  EXPECT_TRUE(s->rest_hud_hidden);
  s->manor_stage->cancel_bed_rest();
  EXPECT_EQ(s->manor_stage->mode, "bed_cancel");
  until_home(1.0);
  EXPECT_EQ(s->manor_stage->mode, "home");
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
    // The collapse, the fan, the litter and the fan again; then the waking in bed.
    for (int i = 0; i < 20 * 60 && s->rescue_in_progress == true && !recovers; ++i) frames(1);
    if (recovers) {
      const double total = ManorStage::RESCUE_LENGTHS[0] + ManorStage::RESCUE_LENGTHS[1] + 3.0;
      frames(int(total * 60));
    }
    EXPECT_EQ(Quests::count(sim(), "rescued_once"), recovers ? 0 : 1);
    EXPECT_EQ(sim().day, recovers ? day0 : day0 + 1);
    EXPECT_EQ(day_on_disk(), recovers ? day0 : day0 + 1);
    EXPECT_EQ(s->rescue_in_progress, recovers);
    EXPECT_EQ(engine::get_bool(sim().player, "inside_manor"), !recovers);
    tree.root()->remove_child(scene->parent());
  }
}

TEST_F(DawnTest, APassOutInTheHomeIsCarriedAcrossTheRoomOnTheLitterAndWakesInBedAtDawn) {
  in_manor();
  sim().clock = 0.9;  // late at night
  sim().player["passed_out"] = true;
  s->VillageScene::rescue_player(false);
  ManorStage& stage = *s->manor_stage;
  ASSERT_EQ(stage.mode, "rescue");
  EXPECT_TRUE(stage.indoor_rescue) << "it began in the home";
  EXPECT_EQ(stage.shot, 0);
  bool carried = false, toward_minus_x = false;
  float guide_from = 0.0f;
  for (int i = 0; i < 20 * 60 && s->rescue_in_progress; ++i) {
    frames(1);
    if (stage.mode == "rescue" && stage.shot == 1 && stage.rescue.guide) {
      if (!carried) guide_from = stage.rescue.guide->position.x;
      carried = true;
      toward_minus_x = stage.rescue.guide->position.x < guide_from - 0.5f;
      EXPECT_TRUE(stage.rescue.villager && stage.rescue.litter);
    }
  }
  EXPECT_TRUE(carried) << "the guide and a villager carried him";
  EXPECT_TRUE(toward_minus_x) << "across the room toward -x";
  EXPECT_FALSE(s->rescue_in_progress);
  EXPECT_EQ(sim().day, day0 + 1);
  EXPECT_TRUE(engine::get_bool(sim().player, "inside_manor"));
  EXPECT_TRUE(stage.mode == "waking" || stage.mode == "home") << stage.mode;
  EXPECT_EQ(stage.closure, 0.0) << "he wakes with his eyes open";
  until_home(4.0);
  EXPECT_EQ(stage.mode, "home") << "up from the same bed";
  EXPECT_LT(sim().clock, 0.35) << "at dawn";
}

}  // namespace
}  // namespace vellmar::testing
