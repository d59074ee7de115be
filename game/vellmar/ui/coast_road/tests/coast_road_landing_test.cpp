// The opening's landing saved through a real profile: a save the browser confirms only later lets
// the player walk meanwhile and then puts the figure back at the steps' head, a second landing
// meanwhile is ignored, a failed save freezes the road behind a retry that lands and sends the
// skiff off, and a game saved on the pier loads back there.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/storage/web_durability.hpp"
#include "framework/tests/fake_browser.hpp"
#include "framework/tests/test_support.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/error_texts.hpp"
#include "game/vellmar/ui/coast_road/tests/coast_road_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;

struct CoastLandingTest : testing::CoastRoadTest {
  framework::testing::TempUserData user;
  framework::ManualClock clock;
  framework::testing::FakeBrowser browser{clock, user.path};
  framework::WebDurability durability{browser, clock};
  std::optional<framework::DocumentStore> store;
  framework::SaveSlots slots;
  std::optional<VillageProfile> profile;

  ~CoastLandingTest() override {
    engine::set_file_fault(nullptr);
    if (scene) close_scene();
  }
  // The village's slot in a store that confirms at once, or (`web`) when the browser has synced.
  void use_store(bool web) {
    store.emplace(engine::user_path("framework"), web ? &durability : nullptr);
    slots.attach(&*store);
    profile.emplace(slots);
  }
  // A new game's road with its skiff rowing in, saved through the profile once ashore.
  void begin_landing() {
    open_visit();
    savable();
    sim().player.erase("coast_position");
    road->arrival = true;
    scene->opening_profile = &*profile;
    road->begin_landing();
  }
  // The scene fixture's "free" training is one no saved record holds.
  void savable() {
    sim().player["training"] = "done";
    ASSERT_TRUE(Pack::valid(sim().player));
  }
  // One frame for the tree and the browser's clock.
  void tick(double dt = 0.05) {
    clock.advance(dt);
    step(dt);
  }
  void land() {
    for (int i = 0; i < 400 && road->landing_time >= 0.0; ++i) tick();
    ASSERT_LT(road->landing_time, 0.0);
  }
  engine::Value saved_player() {
    VillageProfile reader(slots);
    VillageStartRecord r = reader.load();
    return r.error == Error::OK ? r.world->player : engine::Value();
  }
};

TEST_F(CoastLandingTest, WalkingWhileTheSaveWaitsEndsBackAtTheStepsHead) {
  use_store(true);
  browser.sync_delay = 1.0;
  begin_landing();
  land();
  ASSERT_TRUE(scene->_confirming_landing) << "the browser has not confirmed yet";
  EXPECT_EQ(road->landing_time, -1.0);
  // The walk is accepted meanwhile, on a clock the browser does not see.
  scene->movement = [] { return testing::NORTH; };
  for (int i = 0; i < 15; ++i) step(0.05);
  EXPECT_LT(road->position.z, CoastRoad::ASHORE.z - 0.3);
  // Landing again while the save runs starts nothing.
  const int syncs = browser.syncs;
  scene->land_at_coast();
  EXPECT_EQ(browser.syncs, syncs);
  EXPECT_EQ(road->landing_time, -1.0);
  scene->movement = [] { return engine::ui::vec2{0.0f}; };
  for (int i = 0; i < 100 && scene->_confirming_landing; ++i) tick();
  ASSERT_FALSE(scene->_confirming_landing);
  EXPECT_EQ(road->landing_time, -1.0);
  EXPECT_NEAR(road->position.x, CoastRoad::ASHORE.x, 1e-5);
  EXPECT_NEAR(road->position.z, CoastRoad::ASHORE.z, 1e-5);
  EXPECT_FALSE(road->click_walk.active());
  EXPECT_EQ(saved_player()["coast_position"], engine::Value::array({3.5, 8.2}));
}

TEST_F(CoastLandingTest, AFailedSaveFreezesTheRoadUntilARetryLandsAndTheSkiffLeaves) {
  use_store(false);
  engine::set_file_fault([](std::string_view step, const std::string& path) {
    return step == "rename" && path.find("slot_vellmar.json") != std::string::npos
               ? Error::ERR_FILE_CANT_WRITE
               : Error::OK;
  });
  begin_landing();
  land();
  const std::string failed =
      engine::format(engine::tr("SAVE_FAILED"), {error_text(Error::ERR_FILE_CANT_WRITE)});
  EXPECT_EQ(road->landing_time, -2.0);
  EXPECT_EQ(road->hint, failed);
  EXPECT_TRUE(road->hint_label->visible());
  EXPECT_EQ(road->hint_label->text(), failed);
  ASSERT_NE(road->retry_button, nullptr);
  EXPECT_EQ(road->retry_button->text(), engine::tr("SAVE_RETRY"));
  EXPECT_EQ(road->retry_button->position(), (engine::ui::vec2{20.0f, 60.0f}));
  EXPECT_FALSE(engine::find(sim().player, "coast_position"));
  // Frozen: no walk, no cast-off.
  const engine::Vec3 at = road->position;
  scene->movement = [] { return testing::NORTH; };
  for (int i = 0; i < 20; ++i) tick();
  scene->movement = [] { return engine::ui::vec2{0.0f}; };
  EXPECT_EQ(road->position.z, at.z);
  EXPECT_EQ(road->landing_time, -2.0);
  EXPECT_TRUE(road->skiff);
  // The retry saves, lands and the skiff rows away.
  engine::set_file_fault(nullptr);
  road->retry_button->pressed.emit();
  EXPECT_EQ(road->retry_button, nullptr);
  EXPECT_EQ(road->landing_time, -1.0);
  EXPECT_EQ(road->hint, engine::tr("ROAD_TO_VILLAGE"));
  EXPECT_EQ(saved_player()["coast_position"], engine::Value::array({3.5, 8.2}));
  for (int i = 0; i < 100 && road->skiff; ++i) tick();
  EXPECT_FALSE(road->skiff);
}

TEST_F(CoastLandingTest, AGameSavedOnThePierLoadsBackOnThePier) {
  use_store(false);
  open_visit(MapPoint{3.5, 8.0});
  savable();
  walk(testing::SOUTH, 30);
  walk({0.0f, 1.0f}, 200);
  ASSERT_NEAR(road->position.z, CoastRoad::SOUTH_Z, 1e-5);
  const double x = road->position.x;
  ASSERT_EQ(profile->save(*scene), Error::OK);
  close_scene();
  // The loaded village reopens the road where the player stood.
  VillageProfile again(slots);
  framework::PackedScene packed;
  packed.instantiate = [] { return std::make_unique<testing::StageScene>(); };
  std::unique_ptr<engine::Node> game;
  again.display_real = false;
  again.create_game(packed, true, [&](framework::GameSessionRecord r) {
    ASSERT_EQ(r.error, Error::OK);
    game = std::move(r.game);
  });
  ASSERT_TRUE(game);
  auto* made = static_cast<testing::ProbeScene*>(game.get());
  made->set_process(false);
  made->movement = [] { return engine::ui::vec2{0.0f}; };
  auto host = std::make_unique<engine::ui::Control>("Host");
  host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  engine::Node* placed_host = tree.root()->add_child(std::move(host));
  again.mount(std::move(game), placed_host,
              [&](engine::Node* n) { scene = dynamic_cast<testing::ProbeScene*>(n); });
  ASSERT_NE(scene, nullptr);
  gui.layout();
  frame(0.05);
  frame(0.05);
  ASSERT_NE(scene->coastal_watch, nullptr);
  ASSERT_TRUE(scene->coastal_watch->road);
  const CoastRoad& back = *scene->coastal_watch->road;
  EXPECT_FALSE(back.arrival);
  EXPECT_NEAR(back.position.x, x, 1e-5);
  EXPECT_NEAR(back.position.z, CoastRoad::SOUTH_Z, 1e-5);
}

}  // namespace
}  // namespace vellmar
