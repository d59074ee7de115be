// A new game's opening run headless through the profile: its phases in order, the landing save
// and the reservation with failures injected, the introduction's save, the skip action, and a
// game saved at the landing opening again on the coast road.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/line_edit.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/tests/heard_sounds.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

// Screen up and right together: straight north up the road and through the fort's gate.
constexpr engine::ui::vec2 NORTH{0.70710678f, -0.70710678f};

namespace fs = std::filesystem;
using engine::Error;

struct OpeningTest : SceneTest {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("vellmar_opening_" + std::to_string(::getpid()));
  // The comma expression empties and recreates the folder before the store receives its path. It
  // reads folder, so folder must stay declared above store.
  framework::DocumentStore store{
      (fs::remove_all(folder), fs::create_directories(folder), folder.string())};
  framework::SaveSlots slots;
  std::vector<std::string> phases;  // what showed at each announced change of phase

  OpeningTest() { slots.attach(&store); }
  // The file hooks are global and the tests' lambdas capture locals by reference. A failed ASSERT
  // leaves a test before it clears its hook, so they are dropped here, and before the folder is
  // removed.
  ~OpeningTest() override {
    engine::set_file_fault(nullptr);
    engine::set_file_change_listener(nullptr);
    fs::remove_all(folder);
  }

  // Creates and mounts the game by way of the profile, as the tests need its reservation and
  // saves. Both callbacks must have run by the time their calls return, because game and placed
  // are read straight afterwards. Returns null when no game came back.
  ProbeScene* start(VillageProfile& profile, bool continuing) {
    profile.display_real = false;
    framework::PackedScene packed;
    packed.instantiate = [] { return std::make_unique<StageScene>(); };
    std::unique_ptr<engine::Node> game;
    profile.create_game(packed, continuing, [&](framework::GameSessionRecord r) {
      EXPECT_EQ(r.error, Error::OK);
      game = std::move(r.game);
    });
    if (!game) return nullptr;
    auto* made = static_cast<ProbeScene*>(game.get());
    made->set_process(false);
    // Reads the fixture's walk at each call, so a test steers the player by assigning walk and
    // stops him with a zero vector.
    made->movement = [this] { return walk; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed_host = tree.root()->add_child(std::move(host));
    engine::Node* placed = nullptr;
    profile.mount(std::move(game), placed_host, [&](engine::Node* n) { placed = n; });
    scene = dynamic_cast<ProbeScene*>(placed);
    gui.layout();
    // Connected after mounting, so phases holds only the changes announced from here on; the first
    // one recorded in a new game is "birth".
    scene->opening_changed.connect([this] { phases.push_back(phase()); });
    return scene;
  }
  // Derives a phase name from the scene's state. The road is asked first, since while it exists it
  // decides the answer whatever the stage or the opening flag say. Birth and court come back as
  // the stage's own mode.
  std::string phase() const {
    const CoastRoad* road = scene->coastal_watch ? scene->coastal_watch->road.get() : nullptr;
    // Negative values are states and not times: -1 is ashore and saved, -2 is halted by a failed
    // save. Both read as "ashore" here.
    if (road) return road->landing_time >= 0 ? "landing" : "ashore";
    if (!scene->play_opening_on_mount) return "ended";
    const ManorStage* st = scene->manor_stage;
    // The arrival shot closes the stage as it hands the guide to the village.
    if (!st || st->mode.empty()) return scene->field_duvivo ? "welcome" : "none";
    if (st->mode == "intro")
      return st->shot < 3 ? "journey" : st->shot == 3 ? "arrival" : "welcome";
    return st->mode;
  }
  CoastRoad* road() { return scene->coastal_watch ? scene->coastal_watch->road.get() : nullptr; }
  // Frames of 0.05 s until the test holds (at most 60 s of them).
  bool until(const std::function<bool()>& test) {
    for (int i = 0; i < 1200; ++i) {
      if (test()) return true;
      frame(0.05);
    }
    // The loop tests before each frame, so the outcome of the last frame still has to be looked
    // at.
    return test();
  }
  bool reserved() { return slots.read_slot(VillageProfile::OPENING_SLOT).error == Error::OK; }
  engine::Value saved_player(const std::string& slot = "vellmar") {
    // Loads through a profile of its own, so the tests compare what was stored and not the running
    // village's player. A failed load gives an empty value.
    VillageProfile reader(slots);
    reader.slot = slot;
    VillageStartRecord r = reader.load();
    return r.error == Error::OK ? r.world->player : engine::Value();
  }
};

TEST_F(OpeningTest, ANewGamePlaysEveryPhaseInTurnAndSavesTwice) {
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  ASSERT_TRUE(reserved());
  frame(0.05);
  frame(0.05);
  ASSERT_TRUE(scene->manor_stage);
  EXPECT_EQ(scene->manor_stage->mode, "birth");
  EXPECT_TRUE(scene->outdoor_blocked());
  EXPECT_TRUE(scene->opening_playing());
  EXPECT_FALSE(scene->vital_hud->is_visible_in_tree()) << "the village's interface is covered";
  scene->skip_opening();  // nothing to skip at the birth
  EXPECT_EQ(scene->manor_stage->mode, "birth");
  ASSERT_TRUE(play_birth());
  // A skip in the court leads only as far as the journey; a second one would land at once. Here
  // the journey is left to run, so the landing is reached by playing.
  scene->skip_opening();
  EXPECT_EQ(phase(), "journey");
  ASSERT_TRUE(until([&] { return scene->landing_playing(); }));
  EXPECT_FALSE(scene->manor_stage->visible());
  ASSERT_TRUE(until([&] { return road()->landing_time == -1.0; }));
  // Saved at the shore, the reservation gone.
  EXPECT_EQ(saved_player()["coast_position"], engine::Value::array({3.5, 8.2}));
  EXPECT_FALSE(reserved());
  EXPECT_EQ(road()->hint, engine::tr("ROAD_TO_VILLAGE"));
  EXPECT_FALSE(scene->opening_playing());
  // The walk up the road to the village.
  walk = NORTH;
  ASSERT_TRUE(until([&] { return scene->coastal_watch == nullptr; }));
  walk = {0.0f, 0.0f};
  // The position belongs to the stretch on the coast road and is dropped on reaching the village.
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  EXPECT_EQ(phase(), "arrival");
  ASSERT_TRUE(until([&] { return scene->manor_stage->mode == "field_visit"; }));
  ASSERT_NE(scene->field_duvivo, nullptr);
  // Kept to compare after the welcome: the same pointer then means the figure was not rebuilt
  // between the arrival and the walk home.
  Actor* kept = scene->field_duvivo->actor();
  EXPECT_NE(kept, nullptr) << "the arrival's guide became the village's own character";
  EXPECT_TRUE(scene->vital_hud->is_visible_in_tree()) << "uncovered for the welcome";
  EXPECT_FALSE(scene->field_guide->visible()) << "no welcome page while the opening plays";
  for (int i = 0; i < 2000 && scene->manor_stage->mode == "field_visit"; ++i) {
    frame(0.05);
    // The frame itself may have ended the visit, so the mode is asked again before a line is
    // advanced.
    if (scene->manor_stage->mode == "field_visit") scene->manor_stage->advance_line();
  }
  EXPECT_FALSE(scene->play_opening_on_mount);
  EXPECT_TRUE(engine::get_bool(saved_player(), "intro_seen"));
  EXPECT_TRUE(scene->field_guide->visible());
  EXPECT_EQ(scene->field_guide->current_id(), "welcome");
  EXPECT_EQ(scene->field_duvivo->actor(), kept) << "the same character walks home";
  EXPECT_EQ(phases, (std::vector<std::string>{"birth", "court", "journey", "landing", "ashore",
                                              "arrival", "welcome", "ended"}));
}

TEST_F(OpeningTest, TheOpeningsSeaFallsSilentWhenTheWelcomeEnds) {
  HeardSounds sounds;
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  // The prologue's sea has no emitter of its own: only its level can ever stop it.
  const auto unplaced_sea = [&] {
    // Counts only sea voices without an emitter, so a sea sound placed somewhere in the world does
    // not disturb the result.
    return std::count_if(sounds.module->mixer()->voices().begin(),
                         sounds.module->mixer()->voices().end(),
                         [](const game::FoleyVoiceRecord& v) {
                           return v.id == "amb_sea" && v.emitter == game::NO_OBJECT;
                         });
  };
  play_opening(4000, [&] { return scene->manor_stage && scene->manor_stage->mode == "field_visit"; });
  ASSERT_EQ(scene->manor_stage->mode, "field_visit");
  EXPECT_EQ(unplaced_sea(), 1) << "the welcome is heard by the shore";
  play_opening();
  ASSERT_FALSE(scene->play_opening_on_mount) << "the welcome is over";
  // The village's frames and the mixer's go on: the opening's sea fades and goes.
  for (int i = 0; i < 40; ++i) {
    frame(0.05);
    sounds.module->frame(0.05);
  }
  EXPECT_EQ(unplaced_sea(), 0);
}

TEST_F(OpeningTest, TheSundialStandsBesideTheSkipButtonOnlyWhileTheOpeningCanBeSkipped) {
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  // The dial's distance from the right edge at each change of phase, as the player sees it.
  std::vector<std::pair<std::string, float>> seen;
  scene->opening_changed.connect([&] {
    // Without a fresh layout the rectangle read below could still be the one from before the
    // change of phase.
    gui.layout();
    seen.emplace_back(phase(), gui.canvas_size().x - scene->sundial_hud->global_rect().end().x);
  });
  frame(0.05);
  frame(0.05);
  ASSERT_TRUE(play_birth());
  ASSERT_EQ(scene->manor_stage->mode, "court");
  scene->skip_opening();
  ASSERT_TRUE(until([&] { return road() && road()->landing_time == -1.0; }));
  walk = NORTH;
  ASSERT_TRUE(until([&] { return scene->coastal_watch == nullptr; }));
  walk = {0.0f, 0.0f};
  const float corner = 18.0f, beside = corner + VillageScene::SKIP_BUTTON_ROOM;
  // The birth cannot be skipped, so the dial keeps its corner there; it moves aside for the court,
  // the journey and the landing, and is back once ashore.
  const std::map<std::string, float> expected = {{"birth", corner},   {"court", beside},
                                                 {"journey", beside}, {"landing", beside},
                                                 {"ashore", corner},  {"arrival", corner}};
  std::set<std::string> phases_seen;
  for (const auto& [phase, gap] : seen) {
    SCOPED_TRACE(phase);
    phases_seen.insert(phase);
    ASSERT_TRUE(expected.contains(phase));
    EXPECT_FLOAT_EQ(gap, expected.at(phase));
  }
  // Each phase seen was found in the expected table, so equal sizes mean that none of the table's
  // phases was missed.
  EXPECT_EQ(phases_seen.size(), expected.size()) << "every phase was seen";
  gui.layout();
  EXPECT_FLOAT_EQ(gui.canvas_size().x - scene->sundial_hud->global_rect().end().x, corner)
      << "back in the corner once the village is reached";
}

TEST_F(OpeningTest, TheLandingSaveRetriesKeepsOtherReservationsAndGoesOnAfterAFailedRemoval) {
  struct Case {
    const char* name;
    const char* stage;  // the file step that fails, on the file named
    const char* file;
    bool other_slot;  // the reservation names another village than the one played
  };
  const Case cases[] = {
      {"landing save fails", "rename", "slot_vellmar.json", false},
      {"removal fails", "remove", "slot_vellmar_birth.json", false},
      {"another slot's reservation", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, because the failed removal leaves its reservation
    // behind on purpose.
    fs::remove_all(folder);
    fs::create_directories(folder);
    VillageProfile profile(slots);
    profile.slot.clear();
    ASSERT_NE(start(profile, false), nullptr);
    // Changed after the game was created, so the reservation on disk names the first village while
    // the landing saves to the second. That reservation must survive.
    if (c.other_slot) profile.slot = "vellmar_2";
    // Taken after the change above, so the later check reads the slot the landing really wrote to.
    const std::string played = profile.slot;
    frame(0.05);
    ASSERT_TRUE(play_birth());
    scene->skip_opening();
    ASSERT_TRUE(until([&] { return scene->landing_playing(); }));
    const std::string stage = c.stage, file = c.file;
    int failures = 0;
    // Set only once the landing plays, so the saves before it go through. The file names keep the
    // cases apart: "slot_vellmar.json" does not occur in "slot_vellmar_birth.json". The third case
    // has an empty stage and lets the steps through.
    engine::set_file_fault([&](std::string_view step, const std::string& path) {
      if (step != stage || path.find(file) == std::string::npos) return Error::OK;
      ++failures;
      return Error::ERR_FILE_CANT_WRITE;
    });
    // Accepts either end of the landing, -1 for saved or -2 for halted; the branches below tell
    // them apart.
    ASSERT_TRUE(until([&] { return road()->landing_time < 0.0; }));
    const std::string failed_save =
        engine::format(engine::tr("SAVE_FAILED"), {error_text(Error::ERR_FILE_CANT_WRITE)});
    if (stage == "rename") {
      EXPECT_EQ(road()->landing_time, -2.0);
      EXPECT_NE(road()->retry_button, nullptr);
      EXPECT_EQ(road()->hint, failed_save);
      EXPECT_EQ(scene->alert_text(), failed_save);
      // The failed save must also leave the player in memory without a landing position, and the
      // reservation stays because nothing has replaced it yet.
      EXPECT_FALSE(engine::find(sim().player, "coast_position"));
      EXPECT_TRUE(reserved());
      frame(0.05);
      EXPECT_EQ(road()->landing_time, -2.0) << "the road stays halted";
      // Lifted before the retry, so the second save succeeds and the common checks after the
      // branches hold for this case too.
      engine::set_file_fault(nullptr);
      road()->press_retry();
    } else if (stage == "remove") {
      // A failed removal only raises an alert: the village is already saved, so the road opens as
      // after a normal landing.
      EXPECT_EQ(scene->alert_text(), engine::format(engine::tr("SAVE_DELETE_FAILED"),
                                                    {error_text(Error::ERR_FILE_CANT_WRITE)}));
      EXPECT_GT(failures, 0);
    }
    engine::set_file_fault(nullptr);
    EXPECT_EQ(road()->landing_time, -1.0);
    EXPECT_EQ(saved_player(played)["coast_position"], engine::Value::array({3.5, 8.2}));
    // Gone only in the first case, where the retried save was followed by the removal; the other
    // two keep theirs for different reasons.
    EXPECT_EQ(reserved(), c.other_slot || stage == "remove");
    // Takes the whole host out of the tree, so the next case mounts its game without this one
    // beside it.
    tree.root()->remove_child(scene->parent());
  }
}

TEST_F(OpeningTest, ASecondLandingWhileSavingIsIgnoredAndAFailedIntroductionSaveAlertsOnce) {
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  frame(0.05);
  ASSERT_TRUE(play_birth());
  scene->skip_opening();
  scene->skip_opening();  // in the journey: lands at once, the road opens ashore
  EXPECT_NE(road(), nullptr);
  EXPECT_EQ(road()->landing_time, -1.0);
  // Landing again from within the running save does nothing.
  ASSERT_NO_FATAL_FAILURE({
    sim().player.erase("coast_position");
    scene->coastal_watch->queue_free();
    scene->coastal_watch = nullptr;
    frame(0.05);
  });
  // Opens the road once more, now that the position and the old road are gone, so that the skip
  // below has a landing to finish.
  scene->approach_coast();
  int landings = 0;
  engine::set_file_change_listener([&](const std::string& path) {
    // Other files return before the count is touched. The count lets only the first write of the
    // slot through, so the nested landing cannot call itself again from a write of its own.
    if (path.find("slot_vellmar.json") == std::string::npos || landings++) return;
    scene->land_at_coast();
  });
  // The count is compared after the skip: the nested landing would have announced a second change
  // had it not been ignored.
  const std::size_t before = phases.size();
  scene->skip_opening();
  engine::set_file_change_listener(nullptr);
  EXPECT_EQ(phases.size(), before + 1) << "one landing announced";
  // The introduction's save fails: one alert, no second attempt.
  walk = NORTH;
  ASSERT_TRUE(until([&] { return scene->manor_stage->mode == "field_visit"; }));
  walk = {0.0f, 0.0f};
  int attempts = 0;
  engine::set_file_fault([&](std::string_view step, const std::string& path) {
    if (step != "rename" || path.find("slot_vellmar.json") == std::string::npos) return Error::OK;
    ++attempts;
    return Error::ERR_FILE_CANT_WRITE;
  });
  for (int i = 0; i < 2000 && scene->manor_stage->mode == "field_visit"; ++i) {
    frame(0.05);
    if (scene->manor_stage->mode == "field_visit") scene->manor_stage->advance_line();
  }
  // Another 5 seconds of frames, in which a repeated save would show up as a second attempt.
  for (int i = 0; i < 100; ++i) frame(0.05);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(scene->alert_text(),
            engine::format(engine::tr("SAVE_FAILED"), {error_text(Error::ERR_FILE_CANT_WRITE)}));
  // The opening ends in the running game even though its save failed, while the stored player
  // still has the introduction unseen.
  EXPECT_FALSE(scene->play_opening_on_mount);
  EXPECT_FALSE(engine::get_bool(saved_player(), "intro_seen"));
}

TEST_F(OpeningTest, AGameSavedAtTheLandingReopensOnTheRoadWithoutThePrologue) {
  {
    // The first profile and its scene are gone before the second is made, so the reopened game can
    // only draw on what the landing stored.
    VillageProfile profile(slots);
    profile.slot.clear();
    ASSERT_NE(start(profile, false), nullptr);
    frame(0.05);
    ASSERT_TRUE(play_birth());
    scene->skip_opening();
    scene->skip_opening();
    ASSERT_EQ(road()->landing_time, -1.0);
    tree.root()->remove_child(scene->parent());
  }
  // The slot is not cleared here as it is for a new game, because this one continues a stored
  // village.
  VillageProfile again(slots);
  ASSERT_NE(start(again, true), nullptr);
  // The introduction is still unseen, so the opening goes on, but from the road: the stage has no
  // mode until the player has walked to the village.
  EXPECT_TRUE(scene->play_opening_on_mount);
  frame(0.05);
  frame(0.05);
  ASSERT_NE(road(), nullptr);
  EXPECT_TRUE(road()->arrival);
  EXPECT_EQ(road()->position.x, CoastRoad::ASHORE.x);
  EXPECT_EQ(road()->position.z, CoastRoad::ASHORE.z);
  EXPECT_TRUE(scene->manor_stage->mode.empty());
  EXPECT_FALSE(scene->vital_hud->is_visible_in_tree());
  walk = NORTH;
  ASSERT_TRUE(until([&] { return scene->manor_stage->mode == "intro"; }));
}

TEST_F(OpeningTest, ThePrologueIsPlayedThroughTheCourtAndItsNameIsTheSavedOne) {
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  frame(0.05);
  ManorStage* st = scene->manor_stage;
  ASSERT_TRUE(st);
  // The birth, read through by a player who types a name with blanks round it.
  for (int i = 0; i < 2000 && st->mode != "court"; ++i) {
    // The naming field exists only while the name is being asked for, so this is tried before each
    // frame until it appears. The blanks typed at both ends must be gone from the stored name.
    if (st->prologue.naming) {
      st->prologue.naming->field->set_text("  Lan Ying  ");
      st->prologue.naming->submit();
    }
    read_prologue();
    frame(0.05);
  }
  ASSERT_EQ(st->mode, "court");
  EXPECT_EQ(engine::get_text(sim().player, "name"), "Lan Ying");
  EXPECT_EQ(phases, (std::vector<std::string>{"birth", "court"}));
  // The summons, then a walk straight up the courtyard to the hall's door.
  ASSERT_TRUE(read_prologue());
  ASSERT_TRUE(st->prologue.walking);
  ASSERT_TRUE(until([&] { return !st->speech->visible(); }));
  EXPECT_FALSE(scene->pointer_only_menu()) << "the pointer walks the hero";
  // The courtyard walk takes its direction from the prologue's own input, not from the fixture's
  // walk. It is set to zero again once the door is reached, so that the hero stands still for the
  // audience.
  st->prologue.movement_input = [] { return engine::Vec2{0.70710678f, -0.70710678f}; };
  ASSERT_TRUE(until([&] { return !st->prologue.walking; }));
  st->prologue.movement_input = [] { return engine::Vec2{0.0f, 0.0f}; };
  ASSERT_TRUE(until([&] { return st->prologue.sovereign != nullptr; }));
  // The audience: every page read, the question answered with its first answer.
  ASSERT_TRUE(until([&] {
    read_prologue();
    return st->mode != "court";
  }));
  EXPECT_EQ(st->mode, "intro");
  EXPECT_EQ(phase(), "journey");
  // On to the shore: the landing save holds the name.
  ASSERT_TRUE(until([&] { return road() && road()->landing_time == -1.0; }));
  // The name was entered at the birth, long before this save, so finding it here shows that it
  // lasted through the court and the journey.
  EXPECT_EQ(engine::get_text(saved_player(), "name"), "Lan Ying");
}

TEST_F(OpeningTest, ACourtSkippedBeforeTheQuestionGoesSouthUnasked) {
  VillageProfile profile(slots);
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  frame(0.05);
  ASSERT_TRUE(play_birth());
  ManorStage* st = scene->manor_stage;
  ASSERT_TRUE(read_prologue());  // the summons; the walk begins
  ASSERT_TRUE(st->prologue.walking);
  // Skipped in the middle of the walk, before the audience has begun. The walk and the prologue's
  // direction must both stop, or they would go on running under the journey.
  scene->skip_opening();
  EXPECT_EQ(st->mode, "intro");
  EXPECT_FALSE(st->prologue.walking);
  EXPECT_FALSE(st->prologue.directing());
  EXPECT_EQ(st->prologue.guard, nullptr) << "the court's people went with it";
}

}  // namespace
}  // namespace vellmar::testing
