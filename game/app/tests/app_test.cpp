// The shell's start-up: boot order, failure logs, settings appliers and the debug overlay.
#include "game/app/app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/tests/fake_browser.hpp"
#include "game/presentation/world_viewport.hpp"

namespace game {
namespace {

using engine::Error;
using engine::Value;

// Starts and stops the application shell on a scene tree and checks what it boots, logs, applies
// and shows. The fixture points user data at a temporary folder, collects log lines in `logs` and
// swaps the settings appliers for recorders that write to `applied`, so order and absence can be
// read from two vectors. A test prepares the app and its AppPlatform first, then calls start_up,
// then steps the tree by hand where time matters.
struct AppTest : ::testing::Test {
  std::string dir;
  std::vector<std::string> logs;
  std::vector<std::string> applied;
  // Declared before `app`, so it is destroyed after it: the shell puts nodes into this tree and
  // takes them out again when it goes.
  engine::SceneTree tree;
  std::unique_ptr<App> app;

  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the microseconds do the
    // same for tests within one process, so a test does not meet another's saved documents.
    dir = (std::filesystem::temp_directory_path() / "village-app-tests" /
           (std::to_string(engine::process_id()) + "-" +
            std::to_string(engine::micros_since_start())))
              .string();
    engine::set_user_data_dir(dir);
    engine::set_log_quiet(true);
    engine::set_log_sink([this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
    app = std::make_unique<App>();
    // Set before start_up, which runs them. Their order here is the order the boot test expects:
    // language, audio, display.
    app->appliers = {[this](App&) { applied.push_back("language"); },
                     [this](App&) { applied.push_back("audio"); },
                     [this](App&) { applied.push_back("display"); }};
  }
  void TearDown() override {
    // The shell goes first, while the log sink, the tree and the folder are still there for its
    // shutdown. The sink captures the fixture, so it must be removed before the fixture is
    // destroyed.
    app.reset();
    engine::set_log_sink(nullptr);
    engine::set_log_quiet(false);
    // With an error code remove_all reports a failure instead of throwing, so a file still held
    // open cannot turn the cleanup into a test failure.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  AppPlatform headless() {
    AppPlatform p;
    p.headless = true;
    return p;
  }
};

TEST_F(AppTest, BootsInDependencyOrderAndFollowsSettings) {
  EXPECT_EQ(App::current(), app.get());
  app->start_up(tree, headless());
  ASSERT_TRUE(app->usable()) << (logs.empty() ? "" : logs[0]);
  // The whole list is compared, so a new module or a changed dependency that moves one has to be
  // entered here too.
  EXPECT_EQ(app->registry.started(),
            (std::vector<std::string>{"sounds", "button_motion", "storage", "settings",
                                      "platform_input", "saves", "events", "scenes"}));
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(applied, (std::vector<std::string>{"language", "audio", "display"}));
  EXPECT_EQ(app->registry.resolve_as<framework::SaveSlots>("saves"), app->saves.get());
  EXPECT_EQ(app->storage->folder(), dir + "/framework");
  EXPECT_EQ(app->debug_stats, nullptr);  // no display
  // The 3D views follow the graphics quality from the started settings.
  EXPECT_EQ(viewport_settings(), app->settings.get());

  // The started slots module writes through the started store.
  ASSERT_EQ(app->saves->commit("vellmar",
                               Value{{"village", {{"version", 1}, {"data", Value::object()}}}}),
            Error::OK);
  EXPECT_TRUE(engine::file_exists(dir + "/framework/slot_vellmar.json"));

  // Which applier answers a change of which key; a null applier means that none of the three may
  // run. "muted" must record exactly {"audio"}, while "graphics_quality" must leave `applied`
  // empty.
  struct Case {
    const char* key;
    const char* applier;
  } cases[] = {{"language", "language"},      {"master_volume", "audio"},
               {"music_volume", "audio"},     {"muted", "audio"},
               {"fullscreen", "display"},     {"window_width", "display"},
               {"graphics_quality", nullptr}, {"virtual_joystick", nullptr}};
  for (const auto& c : cases) {
    applied.clear();
    // The signal is emitted directly, past the settings' own setters, so the value 1 need not suit
    // the key: what is tested is the routing by name.
    app->settings->changed.emit(c.key, Value(1));
    EXPECT_EQ(applied, c.applier ? std::vector<std::string>{c.applier} : std::vector<std::string>{})
        << c.key;
  }

  app->shut_down();
  EXPECT_EQ(app->registry.phase(), framework::Phase::STOPPED);
  EXPECT_TRUE(app->registry.started().empty());
  EXPECT_EQ(viewport_settings(), nullptr);
  applied.clear();
  // The settings object outlives the shutdown, so its signal can still be emitted; an empty
  // `applied` shows that the appliers no longer listen.
  app->settings->changed.emit("language", Value("en"));
  EXPECT_TRUE(applied.empty());
}

TEST_F(AppTest, TheSoundsModuleAttachesToTheRunningTree) {
  // One button exists before the start and one comes after it. The count of 2 shows that the
  // module finds those already in the tree and also notices later ones.
  tree.root()->add_child(std::make_unique<engine::ui::Button>("Early"));
  app->start_up(tree, headless());
  ASSERT_TRUE(app->usable());
  tree.root()->add_child(std::make_unique<engine::ui::Button>("Late"));
  EXPECT_EQ(app->sounds->attached(), 2u);
  app->shut_down();
  EXPECT_EQ(app->sounds->attached(), 0u);
}

TEST_F(AppTest, InABrowserConfirmedSettingsWaitForItsDatabase) {
  framework::ManualClock browser_clock;  // when the browser's copies land
  framework::testing::FakeBrowser browser(browser_clock, dir);
  AppPlatform p = headless();
  p.browser = &browser;
  app->start_up(tree, p);
  ASSERT_TRUE(app->usable());
  EXPECT_EQ(app->storage->folder(), dir + "/framework");
  // Makes one confirmed change and returns its final answer. `waited` is taken before any time
  // passes, so it is true only if the callback did not run inside the call itself.
  const auto change = [&](int volume) {
    std::optional<Error> done;
    app->settings->set_values_confirmed({{"master_volume", volume}}, [&](Error e) { done = e; });
    const bool waited = !done;
    // The browser's clock and the tree advance together, for at most 600 frames or 10 s. If no
    // answer comes by then the result is FAILED, which differs from both answers expected below.
    for (int i = 0; i < 600 && !done; ++i) {
      browser_clock.advance(1.0 / 60);
      tree.process_frame(1.0 / 60);
    }
    EXPECT_TRUE(waited) << "a confirmed change waits for the database";
    return done.value_or(Error::FAILED);
  };
  EXPECT_EQ(change(40), Error::OK);
  EXPECT_GE(browser.syncs, 1);
  EXPECT_NE(browser.persisted[dir + "/framework/preferences.json"].find("\"master_volume\":40"),
            std::string::npos);
  EXPECT_EQ(app->settings->value("master_volume"), 40);

  browser.sync_delay = framework::testing::FakeBrowser::NEVER;  // the copy never lands
  // ERR_FILE_CANT_WRITE has to come from the shell within those 10 s. The value is then 40 again,
  // the last one confirmed, and not the 30 that was asked for.
  EXPECT_EQ(change(30), Error::ERR_FILE_CANT_WRITE);
  EXPECT_EQ(app->settings->value("master_volume"), 40) << "the change was rolled back";
}

TEST_F(AppTest, FailedRegistrationIsLoggedAndNothingBoots) {
  // A missing module makes registration itself fail, before any boot begins. That is why the phase
  // stays NEW here, where a module that fails during the boot leaves it FAILED.
  app->storage.reset();
  app->start_up(tree, headless());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0],
            "APP_REGISTER: ERR_INVALID_PARAMETER. Check module ids and dependencies in game/app.");
  EXPECT_EQ(app->registry.phase(), framework::Phase::NEW);
  EXPECT_TRUE(applied.empty());
  EXPECT_FALSE(app->usable());
  EXPECT_EQ(viewport_settings(), nullptr) << "settings that never started are not followed";
}

TEST_F(AppTest, FailedBootIsLoggedWithTheSnapshotAndNothingIsApplied) {
  // An array is no valid volume entry, so the settings module refuses to start. Sounds, button
  // motion and storage boot before it, yet the snapshot's started list is empty: a failed boot
  // does not leave them listed as started.
  app->settings = std::make_unique<framework::FrameworkSettings>(Value{{"volume", Value::array()}});
  app->start_up(tree, headless());
  EXPECT_EQ(app->registry.phase(), framework::Phase::FAILED);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0], "APP_BOOT: " + app->registry.snapshot_text());
  EXPECT_TRUE(logs[0].starts_with(R"(APP_BOOT: {"phase":"FAILED","started":[],"failure":{)"));
  EXPECT_EQ(app->registry.failure()["module"], "settings");
  EXPECT_EQ(app->registry.failure()["code"], static_cast<int>(Error::ERR_INVALID_DATA));
  EXPECT_TRUE(applied.empty());
  app->settings->changed.emit("language", Value("en"));
  EXPECT_TRUE(applied.empty());
}

TEST_F(AppTest, DebugOverlayOnlyWithADisplayInDebugBuilds) {
  AppPlatform p;
  p.debug_build = true;
  p.headless = false;
  int fps = 58;
  p.stats = {[&] { return fps; }, [] { return 7; }};
  app->start_up(tree, p);
  ASSERT_NE(app->debug_stats, nullptr);
  EXPECT_EQ(app->debug_stats->text(), "FPS 58   Draw Calls 7");
  fps = 60;
  tree.set_paused(true);  // keeps running while paused
  // Sixteen frames make about 0.267 s, just past the overlay's quarter second, so the new figure
  // must be on show even though the tree is paused.
  for (int i = 0; i < 16; ++i) tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(app->debug_stats->text(), "FPS 60   Draw Calls 7");

  App release;
  // A tree of its own keeps the second shell's nodes apart from the overlay that the first shell
  // has already put into `tree`.
  engine::SceneTree other;
  AppPlatform r = p;
  r.debug_build = false;
  release.start_up(other, r);
  EXPECT_EQ(release.debug_stats, nullptr);
}

// The first text of the overlay's layer in what the interface draws now.
const engine::DrawCommand* overlay_text(engine::ui::Gui& gui, engine::DrawList& list) {
  // The list is refilled on each call, so a pointer returned earlier must not be used after the
  // next call with the same list.
  list.clear();
  gui.draw(list);
  for (const auto& c : list.commands())
    if (c.kind == engine::DrawKind::TEXT && c.layer == framework::DebugStats::LAYER) return &c;
  return nullptr;
}

// On screen: the layer over the game's own layers shows the figures at once and refreshes them
// every quarter second of real time, paused and slowed down too; it goes with the shell.
TEST_F(AppTest, DebugOverlayIsDrawnOverEverythingAndRefreshesOnRealTime) {
  engine::ui::Gui gui{tree};
  gui.set_window_size({1280, 720});
  // Layer 99 is directly below the overlay's 100, so the title's lower layer in the draw list
  // shows that the overlay wins even over its nearest neighbour.
  auto* page = tree.root()->add_child(std::make_unique<engine::ui::CanvasLayer>("Page", 99));
  page->add_child(std::make_unique<engine::ui::Label>("Title", "title"));
  AppPlatform p;
  p.debug_build = true;
  int fps = 0, calls = 3;
  p.stats = {[&] { return fps; }, [&] { return calls; }};
  app->start_up(tree, p);

  auto* layer =
      dynamic_cast<engine::ui::CanvasLayer*>(tree.root()->find_child("DebugStats", false));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(app->debug_overlay(), layer);
  EXPECT_EQ(layer->layer(), 100);
  EXPECT_EQ(layer->process_mode(), engine::ProcessMode::ALWAYS);
  engine::DrawList list;
  const engine::DrawCommand* text = overlay_text(gui, list);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "FPS 0   Draw Calls 3");
  EXPECT_EQ(text->text_style.size, 11.0f);
  EXPECT_EQ(text->text_style.outline_width, 4.0f);
  EXPECT_EQ(text->text_style.outline_color, (engine::Color{0.05f, 0.06f, 0.06f, 0.9f}));
  EXPECT_NEAR(text->rect.x, 18.0f, 4.0f);
  EXPECT_NEAR(text->rect.y, 0.0f, 4.0f);
  for (const auto& c : list.commands()) {
    if (c.kind == engine::DrawKind::TEXT && c.text == "title") {
      EXPECT_LT(c.layer, text->layer);
    }
  }
  auto* label = dynamic_cast<engine::ui::Control*>(layer->child(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->mouse_filter(), engine::ui::MouseFilter::IGNORE);

  fps = 58;
  calls = 41;
  tree.set_paused(true);
  // At a tenth of the speed the 16 frames below are about 0.267 s of real time but only 0.027 s of
  // game time, so a refresh at that point can only come from the real clock.
  tree.set_time_scale(0.1);
  for (int i = 0; i < 12; ++i) tree.process_frame(1.0 / 60.0);  // 0.2 s
  EXPECT_EQ(overlay_text(gui, list)->text, "FPS 0   Draw Calls 3");
  for (int i = 0; i < 4; ++i) tree.process_frame(1.0 / 60.0);  // past 0.25 s
  EXPECT_EQ(overlay_text(gui, list)->text, "FPS 58   Draw Calls 41");
  calls = 40;
  // Fifteen more frames bring the total to 31, about 0.517 s, which is past the second quarter
  // second.
  for (int i = 0; i < 15; ++i) tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(overlay_text(gui, list)->text, "FPS 58   Draw Calls 40");

  app.reset();
  EXPECT_EQ(tree.root()->find_child("DebugStats", false), nullptr);
  EXPECT_EQ(overlay_text(gui, list), nullptr);
}

// With the menu settings' own appliers the saved language is in use once the shell is up, and a
// later change of it is applied at once.
TEST_F(AppTest, DefaultAppliersUseTheSavedLanguage) {
  framework::DocumentStore store;
  ASSERT_EQ(store.write("preferences", 1, Value{{"language", "en"}}), Error::OK);
  // The locale is first set to something other than the saved language, so "en" after the start
  // must come from the document. `real` keeps its default appliers; the recorders belong to the
  // fixture's `app`.
  engine::set_locale("zh_CN");
  App real;
  real.start_up(tree, headless());
  ASSERT_TRUE(real.usable());
  EXPECT_EQ(engine::locale(), "en");
  ASSERT_EQ(real.settings->set_value("language", Value("zh_CN")), Error::OK);
  EXPECT_EQ(engine::locale(), "zh_CN");
}

}  // namespace
}  // namespace game
