// A title screen over a temporary store with a game scene of the test's own: the village as the
// profile sees it, the book as the shell sees it and the opening as the title sees it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/tests/ui_fixture.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/frontend/scene_library.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/runtime/module_registry.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/storage/web_durability.hpp"
#include "framework/tests/fake_browser.hpp"
#include "framework/tests/test_support.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/scene/title/title_play.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// What the running game tells the title and what the title asked of it.
struct PlayState {
  bool playing = false;
  bool on_mount = false;
  bool waiting = false;
  bool text_focus = false;
  std::string mode;
  int skips = 0;
  std::string alert;
  // Changing the fields above tells the title nothing by itself: a test sets them and then emits
  // this, as when the mode turns from "birth" to "court" and the skip button has to appear.
  engine::Signal<> changed;
};

// One node plays three parts: a child in the scene tree, the holder of the village for the
// profile, and the pause book for the shell. Its alerts land in the same PlayState string that
// TestPlay writes.
struct TitleTestGame : engine::Node, VillageGame, framework::MenuGameHooks {
  explicit TitleTestGame(std::shared_ptr<PlayState> s)
      : Node("VillageScene"), state(std::move(s)), village(std::make_unique<Village>(9)) {}
  Village& sim() override { return *village; }
  // Replaces the owned village, so a reference taken earlier from sim() is dead afterwards.
  void install(std::unique_ptr<Village> v) override { village = std::move(v); }
  void alert(const std::string& text) override { state->alert = text; }
  bool book_is_pause() const override { return pause_book; }
  bool book_open() const override { return open; }
  // The book moves into the host and fills it, as the village's drawer does.
  bool open_pause_book(engine::ui::Control* host) override {
    pause_book = true;
    // Opening leaves a trace in the same list as change_book_page, so one pause from plain play
    // gives exactly one "设置" entry.
    pages.push_back("设置");
    if (host) {
      auto panel = std::make_unique<engine::ui::Control>("BookPanel");
      panel->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
      // The host owns the panel; book_panel only points at it.
      book_panel = host->add_child(std::move(panel));
    }
    return true;
  }
  void close_pause_book() override {
    pause_book = false;
    // A panel already taken out of its host has no parent and is left alone. Clearing the pointer
    // makes a second close harmless.
    if (book_panel && book_panel->parent()) book_panel->parent()->remove_child(book_panel);
    book_panel = nullptr;
  }
  void change_book_page(const std::string& page) override { pages.push_back(page); }
  void bind_book(BookAnswers a) override { answers = std::move(a); }

  std::shared_ptr<PlayState> state;
  std::unique_ptr<Village> village;
  bool pause_book = false;
  engine::ui::Control* book_panel = nullptr;
  // Set by the tests directly; opening the pause book changes pause_book and leaves this as it is.
  bool open = false;
  std::vector<std::string> pages;
  // Kept so that a test can call leave() itself, standing in for a press on the book's buttons.
  BookAnswers answers;
};

// Answers from the shared state at the moment of each call, so a test can change the opening's
// condition while the title holds this object.
struct TestPlay : TitlePlay {
  explicit TestPlay(std::shared_ptr<PlayState> s) : state(std::move(s)) {}
  engine::Signal<>* opening_changed() override { return &state->changed; }
  void set_opening_cover(engine::ui::Control*) override {}
  bool opening_playing() const override { return state->playing; }
  // Only counts the request: playing stays true until the test clears it.
  void skip_opening() override { ++state->skips; }
  bool play_opening_on_mount() const override { return state->on_mount; }
  std::string opening_mode() const override { return state->mode; }
  bool waiting_for_checkpoint() const override { return state->waiting; }
  void show_alert(const std::string& text) override { state->alert = text; }
  bool text_focused() const override { return state->text_focus; }
  std::shared_ptr<PlayState> state;
};

// Members are built in the order they are declared, whatever the initializer list says, so the
// clock, browser and durability exist before the store takes its pointer. The destructor body runs
// while all of them are still alive.
class TitleFixture : public ::testing::Test {
 protected:
  // `web`: the store waits for a scripted browser to confirm each write, a few frames later.
  explicit TitleFixture(bool web = false)
      : store{engine::user_path("framework"), web ? &durability : nullptr} {
    load_shipped_translations();
    game::Controls::reset_state();
    // The game's command keys, as the program binds them at start.
    static const bool bound = [] {
      // Runs once per process, since it initializes a static, while reset_state above runs for
      // each test.
      game::Controls::add_game_actions(engine::Input::current().map());
      return true;
    }();
    (void)bound;
    engine::set_locale("en");
    // The pause book test compares the panel with this size.
    gui.set_window_size({1280, 720});
    EXPECT_EQ(registry.register_module("storage", &store), engine::Error::OK);
    // The names in braces are the modules this one depends on.
    EXPECT_EQ(registry.register_module("settings", &settings, {"storage"}), engine::Error::OK);
    EXPECT_EQ(registry.register_module("saves", &slots, {"storage"}), engine::Error::OK);
    EXPECT_EQ(registry.boot(), engine::Error::OK);
    profile.attach_application(&registry, &settings);
    profile.first_scene = "test/village";
    profile.display_real = false;
    // Two counters separate the steps: loads rises when the library runs this loader, instances
    // only when the packed scene is instantiated. A load that fails before entering the game can
    // thus be told from one that reached it.
    scenes.add("test/village", [this] {
      ++loads;
      auto packed = std::make_shared<framework::PackedScene>();
      packed->path = "test/village";
      packed->instantiate = [this] {
        ++instances;
        return std::make_unique<TitleTestGame>(play);
      };
      return framework::PackedSceneRef(packed);
    });
  }
  ~TitleFixture() override {
    // The fault is global, so it is cleared before the shutdown and cannot leak into the next
    // test.
    engine::set_file_fault(nullptr);
    game::Controls::reset_state();
    // The tree is declared before the profile and looks and so outlives them; a title left in it
    // would outlast the objects it refers to.
    if (title) tree.root()->remove_child(title);
    registry.shutdown();
  }

  // Call this before run_game() or el(), which use title, and set android beforehand, as it is
  // copied here once.
  void open() {
    auto t = std::make_unique<TitleScreen>(profile, looks);
    t->android = android;
    t->scenes = &scenes;
    t->make_backdrop = [](bool) { return std::unique_ptr<TitleBackdrop>(); };
    // The node is ignored: any linked game gets a TestPlay over the one shared state.
    t->link_game = [this](engine::Node*) { return std::make_unique<TestPlay>(play); };
    t->add_child(framework::build_menu_scene());
    title = tree.root()->add_child(std::move(t));
    frames(2);
  }
  // A game running under the title, as after a load.
  TitleTestGame* run_game() {
    // Bypasses the scene library, so loads and instances do not change.
    auto owned = std::make_unique<TitleTestGame>(play);
    TitleTestGame* game = tree.root()->add_child(std::move(owned));
    title->adopt_running_game(game);
    frames(1);
    return game;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tree, so code that reads it during the frame sees the new time.
      // Sixty frames make one second, and a wait of 1200 allows twenty.
      clock.advance(1.0 / 60);
      tree.process_frame(1.0 / 60);
      engine::DrawList list;
      // The list is thrown away; drawing just exercises the draw code on each frame.
      gui.draw(list);
    }
  }
  template <class T = engine::ui::Control>
  T* el(const char* name) {
    // Null both when no child has the name and when it has another type.
    return dynamic_cast<T*>(title->find_child(name, true));
  }
  // Builds the expected line from the translation key, so the tests hold no wording of their own.
  std::string failed(const char* key, engine::Error e) {
    return engine::format(engine::tr(key), {engine::error_name(e)});
  }
  using Screen = framework::GameMenuShell::Screen;

  VillageScope config;
  framework::testing::TempUserData user;
  framework::testing::LogCapture logs;
  framework::ManualClock clock;
  framework::testing::FakeBrowser browser{clock, user.path};
  framework::WebDurability durability{browser, clock};
  framework::DocumentStore store;
  framework::FrameworkSettings settings{framework::MenuSettings::DEFAULTS()};
  framework::SaveSlots slots;
  framework::ModuleRegistry registry;
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  framework::SceneLibrary scenes;
  VillageProfile profile{slots};
  DocumentLooks looks{store};
  std::shared_ptr<PlayState> play = std::make_shared<PlayState>();
  bool android = false;  // the title opens as on Android
  // Not owned; null until open().
  TitleScreen* title = nullptr;
  int instances = 0;
  int loads = 0;
};

}  // namespace vellmar::testing
