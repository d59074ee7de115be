// A headless run as the program makes one: the profile starts a new village, the opening plays,
// ten game hours pass in 1/60-s frames with walking, the village is saved, loaded and continued.
#include <unistd.h>

#include <filesystem>

#include "framework/frontend/scene_library.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

namespace fs = std::filesystem;

// Runs a village through its profile and real save slots in a temporary folder, from the opening
// to a saved game continued in a second scene. The fixture owns the folder, the store on it and
// the slots attached to that store. start() builds a scene through a profile, mounts it under a
// full-size host and makes it the fixture's current scene, which sim() and frame() then act on.
// The test compares whole snapshots, so any state lost between saving and loading shows up.
struct HeadlessRun : SceneTest {
  // The process id keeps test processes running at the same time out of each other's saves.
  fs::path folder = fs::temp_directory_path() / ("vellmar_scene_" + std::to_string(::getpid()));
  // The comma expression empties and creates the folder before its path reaches the store. It
  // needs folder to be declared first, as members are initialised in that order.
  framework::DocumentStore store{
      (fs::remove_all(folder), fs::create_directories(folder), folder.string())};
  // Declared after store, so it is destroyed before the store it is attached to.
  framework::SaveSlots slots;
  HeadlessRun() { slots.attach(&store); }
  ~HeadlessRun() override { fs::remove_all(folder); }

  // Creates and mounts a scene through the profile, as the menu shell does.
  ProbeScene* start(VillageProfile& profile, bool continuing) {
    framework::PackedScene packed;
    packed.instantiate = [] { return std::make_unique<StageScene>(); };
    std::unique_ptr<engine::Node> game;
    // The result arrives through the callback, which fills game by reference before the next line
    // reads it.
    profile.create_game(packed, continuing, [&](framework::GameSessionRecord r) {
      EXPECT_EQ(r.error, engine::Error::OK);
      game = std::move(r.game);
    });
    if (!game) return nullptr;
    // Both settings go in before mounting, since mount takes ownership and leaves game empty.
    static_cast<ProbeScene*>(game.get())->set_process(false);
    // Reads walk at every call, so the test steers by changing that field between frames.
    static_cast<ProbeScene*>(game.get())->movement = [this] { return walk; };
    auto host = std::make_unique<engine::ui::Control>("Host");
    host->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
    engine::Node* placed_host = tree.root()->add_child(std::move(host));
    engine::Node* placed = nullptr;
    profile.mount(std::move(game), placed_host, [&](engine::Node* n) { placed = n; });
    scene = dynamic_cast<ProbeScene*>(placed);
    gui.layout();
    return scene;
  }
};

TEST_F(HeadlessRun, ANewVillagePlaysTenHoursAndSavesAndLoadsTheSame) {
  VillageScope quiet(set_global("prosperity_alarm_min", 1000000000));
  VillageProfile profile(slots);
  profile.display_real = false;
  // Starts without a slot name, so the name found after the opening comes from the landing's save.
  profile.slot.clear();
  ASSERT_NE(start(profile, false), nullptr);
  EXPECT_TRUE(scene->play_opening_on_mount);
  EXPECT_FALSE(scene->stage_initial_terrain);
  play_opening();  // the prologue, the landing and its save, the road, the welcome
  EXPECT_FALSE(scene->play_opening_on_mount);
  EXPECT_TRUE(engine::get_bool(sim().player, "intro_seen"));
  EXPECT_EQ(profile.slot, "vellmar");
  EXPECT_TRUE(slots.read_slot("vellmar").error == engine::Error::OK);
  EXPECT_EQ(slots.read_slot(VillageProfile::OPENING_SLOT).error, engine::Error::ERR_FILE_NOT_FOUND);

  sim().clock = 0.25;
  // The opening may already have run steps and left time in the bank, so both are noted here and
  // subtracted later.
  const std::int64_t steps_before = scene->steps_run;
  const double bank_before = scene->clock_accum;
  const engine::ui::vec2 walks[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  std::vector<std::string> alerts;
  std::string seen = scene->alert_text();
  const int frames = int(10 * Calendar::DAY / 24 * 60);
  int walked = 0;
  for (int i = 0; i < frames; ++i) {
    // Turns every 120 frames, that is every two seconds, and so walks a square in eight.
    walk = walks[(i / 120) % 4];
    const double x = engine::get_real(sim().player, "x"), y = engine::get_real(sim().player, "y");
    frame(1.0 / 60);
    walked += x != engine::get_real(sim().player, "x") || y != engine::get_real(sim().player, "y");
    // Records changes of the text only; the same alert staying up over many frames counts once.
    if (scene->alert_text() != seen) alerts.push_back(seen = scene->alert_text());
  }
  walk = {0, 0};
  frame(1.0 / 60);
  // Blocked frames are expected on the way, so a quarter of the frames with real movement is
  // enough.
  EXPECT_GT(walked, frames / 4);
  const std::int64_t steps = scene->steps_run - steps_before;
  EXPECT_NEAR((sim().clock - 0.25) * Calendar::DAY, steps * VillageScene::STEP, 1e-6);
  // Steps plus the change in the bank must equal the time fed in, so no frame time is lost. The
  // extra frame is the one after walk was reset.
  EXPECT_NEAR(steps * VillageScene::STEP + scene->clock_accum - bank_before, (frames + 1) / 60.0,
              1e-6);
  // Every alert became the toolbar's tip exactly once, in order.
  std::vector<std::string> tipped = scene->toolbar->toast_log;
  // Tips from the opening come before the recorded alerts and are removed from the front until the
  // first known one.
  while (!tipped.empty() && std::find(alerts.begin(), alerts.end(), tipped.front()) == alerts.end())
    tipped.erase(tipped.begin());
  EXPECT_EQ(tipped, alerts);

  ASSERT_EQ(profile.save(*scene), engine::Error::OK);
  VillageStartRecord loaded = profile.load();
  ASSERT_EQ(loaded.error, engine::Error::OK);
  EXPECT_EQ(Snapshot::build_data(*loaded.world, {}), Snapshot::build_data(sim(), {}));

  // The saved slot continues in a scene of its own.
  const engine::Value kept = Snapshot::build_data(sim(), {});
  tree.root()->remove_child(scene->parent());
  VillageProfile again(slots);
  again.display_real = false;
  ASSERT_NE(start(again, true), nullptr);
  EXPECT_FALSE(scene->play_opening_on_mount);
  // Compared before any frame runs, as the first steps would already move the clock.
  EXPECT_EQ(Snapshot::build_data(sim(), {}), kept);
  const double clock = sim().clock;
  for (int i = 0; i < 60; ++i) frame(1.0 / 60);
  EXPECT_GT(sim().clock, clock);
}

}  // namespace
}  // namespace vellmar::testing
