// The frame loop: the fixed-step bank, passing out, the raid alarm, and which mode owns a frame.
#include <cmath>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

// Drives a mounted village scene with hand-fed frame lengths and checks what each frame did to the
// simulation. Frame time goes into clock_accum and is spent in steps of 0.05 s. steps_run adds
// them up over the scene's life, while last_frame_end tells which stage of the frame stopped it.
// The scene's calls map counts the rescue, battle and journal actions a frame sets off. Later
// tests use the same frames to move the pets and to hold a dialogue open, so they rely on this
// timing.
TEST_F(SceneTest, FixedStepsBankTheFrameTimeAndLoseNoStepToRounding) {
  struct Case {
    double frame;
    int frames;
    std::int64_t steps;
    double bank_after;
  };
  // Each row starts on a fresh scene with an empty bank. In the last one, three frames of 0.07 s
  // make 0.21 s, which is four steps with 0.01 s left over. In the 0.3 s row each frame is cut to
  // 0.25 s, so four frames give twenty steps.
  const Case cases[] = {
      {1.0, 1, 5, 0.0},     // capped at 0.25 s: five steps, 0.75 s dropped
      {0.02, 50, 20, 0.0},  // one second in small frames: exactly twenty steps
      {0.05, 7, 7, 0.0},   {1.0 / 60, 60, 20, 0.0}, {0.3, 4, 20, 0.0}, {0.07, 3, 4, 0.01},
  };
  for (const Case& c : cases) {
    mount();
    for (int i = 0; i < c.frames; ++i) frame(c.frame);
    EXPECT_EQ(scene->steps_run, c.steps) << c.frame;
    EXPECT_NEAR(scene->clock_accum, c.bank_after, 1e-9) << c.frame;
    // A step moves the clock by its share of a day. The starting value 0.25 is the clock of a
    // newly mounted village.
    EXPECT_NEAR(sim().clock, 0.25 + c.steps * VillageScene::STEP / Calendar::DAY, 1e-12);
    // The host above the scene leaves the tree too, so the next row mounts into an empty root.
    tree.root()->remove_child(scene->parent());
  }
}

TEST_F(SceneTest, TheDisplayFractionRisesByStepShares) {
  mount();
  // Frames of 0.02 s add 0.4 of a step each. The third reaches 1.2, runs a step and keeps 0.2. The
  // fifth lands exactly on a step and must show 0.0, not a value just under 1 left by rounding.
  const double expected[] = {0.4, 0.8, 0.2, 0.6, 0.0, 0.4};
  for (double want : expected) {
    frame(0.02);
    EXPECT_NEAR(scene->clock_accum / VillageScene::STEP, want, 1e-9);
  }
}

TEST_F(SceneTest, PassingOutEndsTheStepsEmptiesTheBankAndTheNextFrameRescues) {
  mount();
  // The cutoff is 0.07 s away, so the first step stops 0.02 s short of it and the second crosses
  // it.
  sim().clock = Calendar::CUTOFF - 0.07 / Calendar::DAY;
  frame(0.25);
  EXPECT_TRUE(engine::get_bool(sim().player, "passed_out"));
  // The frame had time for five steps. The remaining three are dropped together with their 0.15 s,
  // so no time is owed once the player has passed out.
  EXPECT_EQ(scene->steps_run, 2);
  EXPECT_EQ(scene->clock_accum, 0.0);
  // Passing out and the rescue belong to different frames: the flag is set inside a step, and the
  // next frame acts on it before it banks any time.
  EXPECT_EQ(scene->calls["rescue"], 0);
  frame(0.25);
  EXPECT_EQ(scene->last_frame_end, 12);
  EXPECT_EQ(scene->calls["rescue"], 1);
  EXPECT_EQ(scene->clock_accum, 0.0);
}

TEST_F(SceneTest, AnAnswerableAlarmDrainsTheBankAndTheFirstFreeFrameAnswersIt) {
  mount();
  // Due today at clock 0.0, the raid is already overdue when the first frame runs.
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  ASSERT_TRUE(can_answer_alarm(sim()));
  scene->tab = "任务";  // an open page holds the raid back
  const double clock = sim().clock;
  // Ten frames bring 0.7 s, or fourteen steps. They are taken from the bank although the clock
  // stands still, so closing the page does not release a burst of saved-up time.
  for (int i = 0; i < 10; ++i) frame(0.07);
  EXPECT_EQ(sim().clock, clock);  // steps ran and did nothing
  EXPECT_LT(scene->clock_accum, VillageScene::STEP);
  EXPECT_EQ(scene->calls["battle"], 0);
  scene->tab.clear();
  frame(0.07);
  EXPECT_EQ(scene->last_frame_end, 20);
  EXPECT_EQ(scene->calls["battle"], 1);
}

// One row per mode of the frame: the step that ends the frame and whether the village advanced.
TEST_F(SceneTest, ModesOwnTheFrameInTheirOrder) {
  struct Row {
    const char* mode;
    std::function<void(SceneTest&)> set_up;
    // Compared with last_frame_end. The value 0 stands for a frame that ran through with no mode
    // ending it.
    int ends_at;
    // Kept apart from ends_at because a mode can end the frame early and still let the village
    // run, as the free town and the manor home do.
    bool advances;
  };
  // The rows follow the order of the checks in the frame, so ends_at never falls from one row to
  // the next. A mode inserted into the frame shifts the numbers after it.
  const std::vector<Row> rows = {
      {"staging", [](SceneTest& t) { t.scene->stage_initial_terrain = true; }, 5, false},
      {"travel fan", [](SceneTest& t) { t.scene->travel_fan->travel("woods", {}); }, 5, false},
      {"opening", [](SceneTest& t) { t.scene->play_opening_on_mount = true; }, 6, false},
      {"no simulation", [](SceneTest& t) { t.scene->world->sim = nullptr; }, 7, false},
      {"passed out", [](SceneTest& t) { t.sim().player["passed_out"] = true; }, 12, false},
      {"town, blocked",
       [](SceneTest& t) {
         t.scene->town = std::make_unique<TownStage>();
         t.scene->town->visible = true;
         t.scene->town->blocked = true;
       },
       13, false},
      {"town, free",
       [](SceneTest& t) {
         t.scene->town = std::make_unique<TownStage>();
         t.scene->town->visible = true;
       },
       13, true},
      {"manor home",
       [](SceneTest& t) {
         t.scene->setup_homestead_stage();
         t.scene->enter_manor(true);
       },
       14, true},
      {"manor home, modal",
       [](SceneTest& t) {
         t.scene->setup_homestead_stage();
         t.scene->enter_manor(true);
         t.scene->world_modal = true;
       },
       14, false},
      {"manor rest",
       [](SceneTest& t) {
         t.scene->setup_homestead_stage();
         t.scene->manor_stage->show();
         t.scene->manor_stage->mode = "rest";
       },
       14, false},
      {"dock cut-scene", [](SceneTest& t) { t.scene->cinema->enter({}); }, 15, false},
      {"village story", [](SceneTest& t) { t.scene->story_director->active = true; }, 16, false},
      {"coast visit",
       [](SceneTest& t) {
         t.sim().player["coast_position"] = {3.5, 8.2};
       },
       19, false},
      {"raid",
       [](SceneTest& t) {
         Defense::state(t.sim())["due"] = t.sim().day;
         Defense::state(t.sim())["due_clock"] = 0.0;
       },
       20, false},
      {"world modal", [](SceneTest& t) { t.scene->world_modal = true; }, 21, false},
      {"special story", [](SceneTest& t) { t.scene->special_story = true; }, 22, false},
      {"professions notice", [](SceneTest& t) { Quests::set_count(t.sim(), "path_notice", 2); }, 23,
       false},
      {"guided field talk",
       [](SceneTest& t) {
         t.sim().player["training"] = "guided";
         t.sim().player["guide_step"] = 4;
       },
       26, false},
      {"free play", [](SceneTest&) {}, 0, true},
  };
  for (const Row& row : rows) {
    mount();
    // A frame of zero length banks nothing, so it adds no steps to the count taken below.
    frame(0.0);  // the frame tasks of the assembly have run
    row.set_up(*this);
    const std::int64_t before = scene->steps_run;
    // Two steps' worth of time, enough for steps_run to rise in a mode that advances the village.
    frame(0.1);
    EXPECT_EQ(scene->last_frame_end, row.ends_at) << row.mode;
    EXPECT_EQ(scene->steps_run > before, row.advances) << row.mode;
    tree.root()->remove_child(scene->parent());
  }
}

TEST_F(SceneTest, ProfessionsNoticeOpensTheJournalOnce) {
  mount();
  Quests::set_count(sim(), "path_notice", 1);
  frame(0.1);
  // The second frame shows that the notice is used up by the first: the journal is still opened
  // once and path_seen stays at 1.
  frame(0.1);
  EXPECT_EQ(scene->calls["tab 任务"], 1);
  EXPECT_EQ(Quests::count(sim(), "path_seen"), 1);
}

TEST_F(SceneTest, ADragOffTheMapClearsTheBuildPreview) {
  mount();
  scene->set_tool("warehouse");
  // The preview is planted by hand so that the frame has something to clear. An anchor of -1 means
  // no preview.
  scene->world->preview_anchor = 40;
  scene->world->preview_cells = {40, 41};
  scene->dragging = true;
  frame(0.1);
  EXPECT_EQ(scene->world->preview_anchor, -1);
  EXPECT_TRUE(scene->world->preview_cells.empty());
}

TEST_F(SceneTest, PetsAreMadeOnceNearTheirAnchorsAndRoam) {
  mount();
  frame(0.1);
  ASSERT_EQ(scene->village_pets.size(), 2u);
  EXPECT_TRUE(scene->village_pets[0]->cat);
  EXPECT_EQ(scene->village_pets[1]->coat_slot, 3);
  EXPECT_TRUE(scene->pioneer._fits(scene->village_pets[1]->home));
  // Thirty seconds of roaming. The count afterwards shows that later frames do not make the pets
  // again, and the distance check holds each pet within 2.6 cells of its home.
  for (int i = 0; i < 600; ++i) frame(0.05);
  EXPECT_EQ(scene->village_pets.size(), 2u);
  for (StreetPet* pet : scene->village_pets) {
    const double d = std::hypot(pet->point().x - pet->home.x, pet->point().y - pet->home.y);
    EXPECT_LE(d, 2.6 + 1e-9);
  }
}

// Two village days of wandering on the avatar's fit test (the scene's own tick, frame after
// frame, then the pets' tick alone to cover the days quickly): no pet ever stands where the
// avatar would not fit, and the coats move on when the day does.
TEST_F(SceneTest, TwoVillageDaysOfRoamingKeepThePetsWhereTheAvatarFits) {
  mount();
  frame(0.1);
  ASSERT_EQ(scene->village_pets.size(), 2u);
  // Returns nothing because the ASSERT macros need a void function. The label tells which phase of
  // the test failed.
  const auto fits = [this](const char* when) {
    for (StreetPet* pet : scene->village_pets)
      ASSERT_TRUE(scene->pioneer._fits(pet->point()))
          << when << ": " << pet->point().x << ", " << pet->point().y;
  };
  for (int i = 0; i < 200; ++i) {
    frame(0.05);
    fits("in the scene's frames");
  }
  int moved = 0;
  // Two days' length in fixed steps. Only roam is called for them, so the village clock and day
  // stay where the 200 frames left them.
  const int ticks = int(2 * Calendar::DAY / VillageScene::STEP);
  for (int i = 0; i < ticks; ++i) {
    for (StreetPet* pet : scene->village_pets) {
      const MapPoint before = pet->point();
      pet->roam(VillageScene::STEP);
      // A resting pet has not changed its point, so only real moves are tested and counted.
      if (pet->point() == before) continue;
      ++moved;
      ASSERT_TRUE(scene->pioneer._fits(pet->point())) << "tick " << i;
    }
  }
  // Guards against an empty pass: pets that never moved would satisfy every fit check above.
  EXPECT_GT(moved, 1000);
  // Slot 3: palette 3 on day 1, palette 0 on day 2.
  StreetPet* dog = scene->village_pets[1];
  ASSERT_FALSE(dog->coat_meshes().empty()) << "the dog's model is shown";
  engine::World& w = *scene->view3d->world_3d();
  // Looks the material up anew at each call, since the day change replaces the override. Index 0
  // is valid only because the mesh list was checked first.
  const auto coat = [&w, dog] { return w.node(dog->coat_meshes()[0])->surface_overrides[0]; };
  EXPECT_EQ(coat()->albedo, engine::Color::rgb8(StreetPet::DOG_PALETTES[3][0]));
  const auto day1 = coat();
  sim().day += 1;
  frame(0.05);
  EXPECT_EQ(dog->coat_day, sim().day);
  // Compares the material itself, not its colour: the new day gives the dog another material
  // instead of repainting the old one.
  EXPECT_NE(coat(), day1);
  EXPECT_EQ(coat()->albedo, engine::Color::rgb8(StreetPet::DOG_PALETTES[0][0]));
}

// Greeting the village cat in the real scene: the dialogue holds the world still, the player
// turns to the pet, the stroke answers, and leaving gives the frame loop and the camera back.
TEST_F(SceneTest, GreetingAPetOpensItsDialogueAndHoldsTheVillageStill) {
  mount();
  frame(0.1);
  ASSERT_EQ(scene->village_pets.size(), 2u);
  StreetPet* cat = scene->village_pets[0];
  const MapPoint me = scene->pioneer.point();
  MapPoint beside{me.x + 0.4, me.y};
  // Tries the four sides of the player at 0.4 cells and takes the first where the cat fits and has
  // a clear path to the player.
  for (MapPoint d : {MapPoint{0.4, 0.0}, {-0.4, 0.0}, {0.0, 0.4}, {0.0, -0.4}}) {
    beside = {me.x + d.x, me.y + d.y};
    if (scene->pioneer._fits(beside) && cat->clear_path(beside, me)) break;
  }
  cat->place(beside);
  // Moved 30 cells off so that the dog cannot be the pet the interaction picks.
  scene->village_pets[1]->place({me.x + 30.0, me.y});
  const engine::Value t = scene->interaction_target("interact");
  ASSERT_EQ(engine::get_text(t, "kind"), "pet");
  EXPECT_EQ(engine::get_text(t, "text"),
            engine::format(engine::tr("PET_GREET"), {engine::tr("PET_CAT_NAME")}));
  // A copy, not a reference, because the dialogue moves the live camera and the end of the test
  // compares against this state.
  const engine::Camera before = *scene->view3d->view_camera();
  scene->interact(t, 0);
  ASSERT_TRUE(scene->pet_dialogue->visible());
  EXPECT_EQ(scene->pet_dialogue->heading(), engine::tr("PET_CAT_NAME"));
  EXPECT_EQ(scene->pet_dialogue->words(), engine::tr("PET_CAT_HELLO"));
  EXPECT_TRUE(scene->has_world_modal());
  const double facing = engine::get_real(sim().player, "facing");
  // The x difference comes first, so a facing of 0 looks along +y. A cat at +0.4 in x gives
  // atan2(0.4, 0), about 1.571.
  EXPECT_NEAR(facing, std::atan2(beside.x - me.x, beside.y - me.y), 1e-9) << "facing the cat";
  // One second of frames gives the camera time to close in; a smaller ortho_height means a
  // narrower view.
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_LT(scene->view3d->view_camera()->ortho_height, before.ortho_height) << "a close-up";
  EXPECT_EQ(scene->last_frame_end, 21) << "the world modal holds the frame";
  // A day and copper that move while the greeting shows reach the HUD, though the frame stops
  // at the modal.
  const std::string date = scene->sundial_hud->date_label->text();
  sim().day += 1;
  sim().copper += 7;
  frame(0.05);
  EXPECT_NE(scene->sundial_hud->date_label->text(), date);
  EXPECT_EQ(scene->sundial_hud->copper_label->text(),
            engine::format(engine::tr("SAVE_COPPER"), {sim().copper}));
  // Stroke it, then leave.
  scene->pet_dialogue->select(std::string(ActionDialogue::ENTRY_PREFIX) + "0");
  EXPECT_EQ(scene->pet_dialogue->words(), engine::tr("PET_CAT_TOUCH"));
  for (int i = 0; i < 20; ++i) frame(0.05);
  scene->pet_dialogue->dismiss();
  // Dismissing takes some frames to hide the dialogue. The limit of 100 frames keeps a dialogue
  // that never closes from hanging the test.
  for (int i = 0; i < 100 && scene->pet_dialogue->visible(); ++i) frame(0.05);
  ASSERT_FALSE(scene->pet_dialogue->visible());
  EXPECT_FALSE(scene->has_world_modal());
  const engine::Camera& after = *scene->view3d->view_camera();
  // Exact equality: the camera must return to its saved values, not merely come close to them.
  EXPECT_EQ(after.ortho_height, before.ortho_height);
  EXPECT_EQ(after.position.x, before.position.x);
  EXPECT_EQ(after.position.z, before.position.z);
  EXPECT_EQ(cat->pose(), nullptr);
}

}  // namespace
}  // namespace vellmar::testing
