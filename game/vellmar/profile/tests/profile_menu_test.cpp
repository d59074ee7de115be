// The village profile behind the real menu shell: a new game into a slot, save and return,
// continue, damaged slots, the wait for the initial terrain, and confirmed saves in a browser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/tests/ui_fixture.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/runtime/module_registry.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/storage/web_durability.hpp"
#include "framework/tests/fake_browser.hpp"
#include "framework/tests/test_support.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::InputEvent;
using engine::ui::BaseButton;
using engine::ui::Control;
using engine::ui::Label;
using nlohmann::json;
using Screen = framework::GameMenuShell::Screen;

// The village scene as far as the profile sees it; its terrain is built when the test says so.
struct TestVillageScene : engine::Node, VillageGame {
  TestVillageScene() : Node("VillageScene"), village(std::make_unique<Village>(9)) {}
  Village& sim() override { return *village; }
  void install(std::unique_ptr<Village> v) override {
    village = std::move(v);
    ++installs;
  }
  void restore_guide() override { ++guides; }
  void build_initial_terrain(std::function<void()> done) override {
    ++terrain_builds;
    terrain_done = std::move(done);
  }
  void alert(const std::string& text) override { message = text; }
  void finish_terrain() {
    stage_initial_terrain = false;
    auto done = std::move(terrain_done);
    terrain_done = nullptr;
    if (done) done();
  }

  std::unique_ptr<Village> village;
  int installs = 0;
  int guides = 0;
  int terrain_builds = 0;
  std::function<void()> terrain_done;
  std::string message;
};

class ProfileMenuTest : public ::testing::Test {
 protected:
  ProfileMenuTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    gui.set_window_size({1280, 720});
    EXPECT_EQ(registry.register_module("storage", &store), Error::OK);
    EXPECT_EQ(registry.register_module("settings", &settings, {"storage"}), Error::OK);
    EXPECT_EQ(registry.register_module("saves", &slots, {"storage"}), Error::OK);
    EXPECT_EQ(registry.boot(), Error::OK);
    profile.attach_application(&registry, &settings);
    profile.first_scene = "test/village";
    profile.display_real = false;
    scenes.add("test/village", [this] {
      auto packed = std::make_shared<framework::PackedScene>();
      packed->path = "test/village";
      packed->instantiate = [this] {
        ++instances;
        return std::make_unique<TestVillageScene>();
      };
      return framework::PackedSceneRef(packed);
    });
  }
  ~ProfileMenuTest() override {
    if (shell) tree.root()->remove_child(shell);
    registry.shutdown();
  }

  void open() {
    if (shell) tree.root()->remove_child(shell);
    auto s = std::make_unique<framework::GameMenuShell>();
    s->profile = &profile;  // the shell sees only the contract
    s->scenes = &scenes;
    s->add_child(framework::build_menu_scene());
    shell = tree.root()->add_child(std::move(s));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(1.0 / 60);
      engine::DrawList list;
      gui.draw(list);
    }
  }
  template <class T = Control>
  T* el(const char* name) {
    return dynamic_cast<T*>(shell->find_child(name, true));
  }
  bool disabled(const char* name) { return el<BaseButton>(name)->disabled(); }
  std::string note(const char* name) { return el<Label>(name)->text(); }
  void click(const char* name) {
    engine::ui::testing::click_on(tree, el(name)->global_drawn_rect().center());
  }
  void escape() { engine::ui::testing::tap_key(tree, engine::KEY_ESCAPE); }
  TestVillageScene* scene() { return dynamic_cast<TestVillageScene*>(shell->game()); }
  std::string file(std::string_view slot, bool backup = false) const {
    const std::string key = framework::SaveSlots::key_of(slot);
    return framework::testing::slurp(backup ? store.backup_path_of(key) : store.path_of(key));
  }
  void put(std::string_view slot, const std::string& bytes) {
    ASSERT_EQ(engine::write_file_atomic(store.path_of(framework::SaveSlots::key_of(slot)), bytes),
              Error::OK);
  }
  // "vellmar" saved twice by the profile: a backup with `first` copper, a current copy with
  // `second`.
  void keep_village(std::int64_t first, std::int64_t second) {
    TestVillageScene game;
    game.sim().copper = first;
    ASSERT_EQ(profile.save(game), Error::OK);
    game.sim().copper = second;
    ASSERT_EQ(profile.save(game), Error::OK);
  }
  std::string failed(const char* key, Error e) {
    return engine::format(engine::tr(key), {engine::error_name(e)});
  }

  testing::VillageScope config;
  framework::testing::TempUserData user;
  framework::testing::LogCapture logs;
  framework::DocumentStore store{engine::user_path("framework")};
  framework::FrameworkSettings settings{framework::MenuSettings::DEFAULTS()};
  framework::SaveSlots slots;
  framework::ModuleRegistry registry;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  framework::SceneLibrary scenes;  // no threads: scenes load within the frame
  VillageProfile profile{slots};
  framework::GameMenuShell* shell = nullptr;
  int instances = 0;
};

TEST_F(ProfileMenuTest, NewGameIntoASlotThenSaveAndReturnThenContinue) {
  open();
  EXPECT_EQ(shell->preferences(), &settings);
  EXPECT_TRUE(disabled("Continue"));  // nothing kept yet, and no note about it
  EXPECT_EQ(note("TitleNote"), "");

  // A new village (the title screen empties the slot): a slot is reserved for its opening.
  profile.slot.clear();
  click("New");
  frames(3);
  ASSERT_EQ(shell->screen(), Screen::PLAY);
  TestVillageScene* game = scene();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->parent(), el("World"));
  EXPECT_EQ(profile.slot, "vellmar");
  EXPECT_EQ(profile.opening_record()["slot"], "vellmar");
  EXPECT_EQ(engine::get_text(game->sim().player, "name"), Pack::normalize_name(Pack::DEFAULT_NAME));
  EXPECT_EQ(game->installs, 0);
  EXPECT_EQ(game->opening_profile, &profile);
  EXPECT_TRUE(game->play_opening_on_mount);
  EXPECT_FALSE(profile.checkpoint_allowed());  // no dawn save before the first save
  EXPECT_EQ(file("vellmar"), "");

  // Save and return writes the village's slot and ends the game.
  game->sim().copper = 777;
  escape();
  ASSERT_EQ(shell->screen(), Screen::PAUSE);
  click("SaveReturn");
  frames(1);
  ASSERT_EQ(shell->screen(), Screen::TITLE);
  const json stored = json::parse(file("vellmar"));
  EXPECT_EQ(stored["data"]["village"]["version"], 58);
  EXPECT_EQ(stored["data"]["village"]["summary"]["copper"], 777);
  EXPECT_EQ(stored["data"]["village"]["data"]["copper"], 777);
  EXPECT_TRUE(profile.checkpoint_allowed());
  EXPECT_TRUE(profile.opening_record().empty());  // spent by the village's first save
  EXPECT_FALSE(disabled("Continue"));
  EXPECT_EQ(gui.focus_owner(), el("Continue"));

  // Continue loads that village into a new scene.
  click("Continue");
  frames(3);
  ASSERT_EQ(shell->screen(), Screen::PLAY);
  game = scene();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->installs, 1);
  EXPECT_EQ(game->guides, 1);
  EXPECT_EQ(game->sim().copper, 777);
  EXPECT_EQ(game->message, "");
  EXPECT_FALSE(profile.recovered_previous);
  EXPECT_TRUE(profile.checkpoint_allowed());
}

TEST_F(ProfileMenuTest, WithoutAUsableApplicationTheMenuCannotStart) {
  VillageProfile lonely(slots);
  EXPECT_EQ(lonely.menu_preferences(), nullptr);
  lonely.attach_application(&registry, &settings);
  EXPECT_EQ(lonely.menu_preferences(), &settings);
  registry.shutdown();
  EXPECT_EQ(lonely.menu_preferences(), nullptr);
  open();
  EXPECT_TRUE(disabled("New"));
  EXPECT_TRUE(disabled("Continue"));
  EXPECT_EQ(note("TitleNote"), engine::tr("MENU_START_FAILED"));
}

// Each damaged slot as the title and the continue button meet it; no copy is lost.
TEST_F(ProfileMenuTest, DamagedSlotsOnTheTitleAndOnContinue) {
  keep_village(100, 200);
  const std::string current = file("vellmar");
  const std::string backup = file("vellmar", true);
  json edited = json::parse(current);
  edited["data"]["village"]["data"]["copper"] = 5;  // the checksum no longer matches
  json newer = json::parse(current);
  newer["data"]["village"]["version"] = 59;  // as the builds between wrote it
  struct Case {
    const char* name;
    std::string bytes;
    std::string title_note;
    std::int64_t continued_copper;  // -1: continue stays disabled
  };
  const Case cases[] = {
      {"edited data with an intact summary", edited.dump(), "", 100},
      {"truncated", current.substr(0, current.size() / 3), "", 100},
      {"newer format", newer.dump(), "", 100},
  };
  for (const Case& c : cases) {
    put("vellmar", c.bytes);
    ASSERT_EQ(engine::write_file_atomic(store.backup_path_of("slot_vellmar"), backup), Error::OK);
    open();
    EXPECT_EQ(note("TitleNote"), c.title_note) << c.name;
    EXPECT_EQ(disabled("Continue"), c.continued_copper < 0) << c.name;
    if (c.continued_copper < 0) {
      EXPECT_EQ(file("vellmar"), c.bytes) << c.name;
      EXPECT_EQ(file("vellmar", true), backup) << c.name;
      continue;
    }
    click("Continue");
    frames(3);
    ASSERT_EQ(shell->screen(), Screen::PLAY) << c.name;
    EXPECT_EQ(scene()->sim().copper, c.continued_copper) << c.name;
    EXPECT_EQ(scene()->message, engine::tr("SAVE_PREVIOUS_RESTORED")) << c.name;
    EXPECT_TRUE(profile.checkpoint_allowed()) << c.name;
    // The backup was promoted; the damaged or newer copy is kept aside, not deleted.
    EXPECT_EQ(file("vellmar"), backup) << c.name;
    bool kept_aside = false;
    for (const std::string& name : engine::list_dir(store.folder())) {
      kept_aside = kept_aside ||
                   (name.starts_with("slot_vellmar.json.invalid-") &&
                    framework::testing::slurp(store.folder() + "/" + name) == c.bytes);
    }
    EXPECT_TRUE(kept_aside) << c.name;
    shell->_leave();
  }

  // Both copies unusable: the current copy's code, continue disabled.
  put("vellmar", "{\"data\":");
  ASSERT_EQ(engine::write_file_atomic(store.backup_path_of("slot_vellmar"), "{"), Error::OK);
  open();
  EXPECT_TRUE(disabled("Continue"));
  EXPECT_EQ(note("TitleNote"), failed("SAVE_READ_FAILED", Error::ERR_FILE_CORRUPT));
}

TEST_F(ProfileMenuTest, MountWaitsForTheInitialTerrainBeforePlay) {
  keep_village(100, 200);
  json edited = json::parse(file("vellmar"));
  edited["data"]["village"]["data"]["copper"] = 5;
  put("vellmar", edited.dump());
  profile.display_real = true;
  open();
  click("Continue");
  frames(4);
  // The scene is in the world, building its terrain; the loading screen stays up meanwhile.
  EXPECT_EQ(shell->screen(), Screen::LOADING);
  auto* game = dynamic_cast<TestVillageScene*>(shell->find_child("VillageScene", true));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->parent(), el("World"));
  EXPECT_EQ(game->terrain_builds, 1);
  EXPECT_TRUE(game->stage_initial_terrain);
  EXPECT_EQ(game->message, "");  // said once the village is on screen
  game->finish_terrain();
  frames(1);
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  EXPECT_EQ(shell->game(), game);
  EXPECT_FALSE(game->stage_initial_terrain);
  EXPECT_EQ(game->message, engine::tr("SAVE_PREVIOUS_RESTORED"));

  // Without a display nothing is staged and play follows at once.
  shell->_leave();
  profile.display_real = false;
  open();
  click("Continue");
  frames(3);
  ASSERT_EQ(shell->screen(), Screen::PLAY);
  EXPECT_EQ(scene()->terrain_builds, 0);
  EXPECT_FALSE(scene()->stage_initial_terrain);
  EXPECT_EQ(scene()->message, "");  // loaded from its current copy this time
}

TEST_F(ProfileMenuTest, FailedStartsMakeNoSceneAndForeignScenesAreRefused) {
  // A pending opening for "vellmar": a second new village is refused before any scene is made.
  ASSERT_EQ(slots.commit("vellmar_birth",
                         json{{"birth",
                               {{"version", 1},
                                {"data", {{"appearance", json::object()}, {"slot", "vellmar"}}}}}}),
            Error::OK);
  open();
  profile.slot.clear();
  click("New");
  frames(3);
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_EQ(note("TitleNote"), failed("MENU_LOAD_FAILED", Error::ERR_ALREADY_EXISTS));
  EXPECT_EQ(instances, 0);
  EXPECT_TRUE(profile.slot.empty());

  // A first scene that is no village scene cannot be played.
  scenes.add("test/plain", [] {
    auto packed = std::make_shared<framework::PackedScene>();
    packed->instantiate = [] { return std::make_unique<engine::Node>("Plain"); };
    return framework::PackedSceneRef(packed);
  });
  profile.first_scene = "test/plain";
  profile.slot = "vellmar";  // resume the pending opening
  open();
  click("New");
  frames(3);
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_EQ(note("TitleNote"), failed("MENU_LOAD_FAILED", Error::ERR_INVALID_DATA));
  engine::Node plain("Plain");
  EXPECT_EQ(profile.save(&plain), Error::ERR_UNAVAILABLE);
}

// Save slots in a browser's storage, answered by a scripted browser on a manual clock.
class ProfileWebTest : public ::testing::Test {
 protected:
  ProfileWebTest() { slots.attach(&store); }
  testing::VillageScope config;
  framework::testing::TempUserData user;
  framework::ManualClock clock;
  framework::testing::FakeBrowser browser{clock, user.path};
  framework::WebDurability durability{browser, clock};
  framework::DocumentStore store{engine::user_path("framework"), &durability};
  framework::SaveSlots slots;
};

// In a browser a save waits for its confirmation: another one meanwhile is busy, and one the
// browser never confirms is rolled back and does not count as a checkpoint.
TEST_F(ProfileWebTest, ConfirmedSavesWaitAndAFailedOneDoesNotCount) {
  VillageProfile profile(slots, {}, true);
  TestVillageScene game;
  game.sim().copper = 40;

  std::vector<Error> results;
  profile.save_confirmed(&game, [&](Error e) { results.push_back(e); });
  profile.save_confirmed(&game, [&](Error e) { results.push_back(e); });
  EXPECT_EQ(results, std::vector<Error>{Error::ERR_BUSY});
  clock.run_until_idle(1.0 / 60, 20);
  EXPECT_EQ(results, (std::vector<Error>{Error::ERR_BUSY, Error::OK}));
  EXPECT_TRUE(profile.checkpoint_allowed());
  const std::string kept = framework::testing::slurp(store.path_of("slot_vellmar"));

  VillageProfile other(slots, {}, true);
  browser.sync_delay = framework::testing::FakeBrowser::NEVER;
  game.sim().copper = 41;
  Error code = Error::OK;
  other.save_confirmed(&game, [&](Error e) { code = e; });
  clock.run_until_idle(1.0 / 60, 20);
  EXPECT_EQ(code, Error::ERR_FILE_CANT_WRITE);
  EXPECT_FALSE(other.checkpoint_allowed());
  EXPECT_EQ(framework::testing::slurp(store.path_of("slot_vellmar")), kept);
}

// In a browser a new village's reservation counts only once the browser holds it; one it never
// confirms is taken back, and the village gets no slot.
TEST_F(ProfileWebTest, AConfirmedStartAnswersWhenTheBrowserHasTheReservation) {
  struct Case {
    double sync_delay;
    Error want;
    const char* slot;
  };
  const Case cases[] = {{framework::testing::FakeBrowser::NEVER, Error::ERR_FILE_CANT_WRITE, ""},
                        {0.5, Error::OK, "vellmar"}};
  for (const Case& c : cases) {
    browser.sync_delay = c.sync_delay;
    VillageProfile profile(slots, {}, true);
    profile.slot.clear();
    TestVillageScene game;
    std::vector<Error> results;
    profile.prepare_confirmed(&game, false, [&](Error e) { results.push_back(e); });
    EXPECT_TRUE(results.empty());  // nothing is decided before the browser answers
    clock.run_until_idle(1.0 / 60, 20);
    EXPECT_EQ(results, std::vector<Error>{c.want});
    EXPECT_EQ(profile.slot, c.slot);
    EXPECT_EQ(engine::get_text(profile.opening_record(), "slot"), c.slot);
  }
}

}  // namespace
}  // namespace vellmar
