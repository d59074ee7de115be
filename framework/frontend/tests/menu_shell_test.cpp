// The menu shell driven like a player would: a small profile and a scene of the test's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/thread_pool.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/tests/ui_fixture.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/button_motion.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/tests/test_support.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::InputEvent;
using engine::ui::BaseButton;
using engine::ui::Control;
using engine::ui::Label;
using Screen = GameMenuShell::Screen;

// The game of the tests: a node that counts its frames (so pausing shows).
struct Field : engine::Node, MenuGameHooks {
  Field() : Node("Field") {}
  int frames = 0;

 protected:
  void _process(double) override { ++frames; }
};

// Answers the shell's questions from plain fields, so a test steers the shell into a branch by
// setting a code before the step that asks for it.
struct TestProfile : MenuGameProfile {
  FrameworkSettings* settings = nullptr;
  // This code means that there is no saved game: Continue is disabled, but the title shows no
  // error.
  Error continue_code = Error::ERR_FILE_NOT_FOUND;
  Error save_code = Error::OK;
  Error prepare_code = Error::OK;
  FrameworkSettings* menu_preferences() override { return settings; }
  Error continue_status() override { return continue_code; }
  Error prepare(engine::Node*, bool) override { return prepare_code; }
  Error save(engine::Node*) override { return save_code; }
};

// Counts its starts and keeps playing until stop is called, so a splash does not end by itself in
// these tests.
struct FakeVideo : SplashVideo {
  bool playing = false;
  int plays = 0;
  void play() override {
    playing = true;
    ++plays;
  }
  void stop() override { playing = false; }
  bool is_playing() const override { return playing; }
};

// The interface and the button motion are built on the tree, so the tree is declared before them
// and destroyed after them. The settings likewise need the store when the constructor starts them.
struct ShellTest : ::testing::Test {
  testing::TempUserData user;
  testing::LogCapture logs;
  DocumentStore store;
  FrameworkSettings settings{MenuSettings::DEFAULTS()};
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  ButtonMotion motion{tree};
  SceneLibrary scenes;  // no threads: loads within the frame
  TestProfile profile;
  GameMenuShell* shell = nullptr;
  int loads = 0;

  ShellTest() {
    gui.set_window_size({1280, 720});
    EXPECT_EQ(settings.start({{"storage", &store}}), Error::OK);
    profile.settings = &settings;
    profile.first_scene = "test/field";
    scenes.add("test/field", [this] {
      // Counted so that a test can tell in which frame the loader ran.
      ++loads;
      auto packed = std::make_shared<PackedScene>();
      packed->path = "test/field";
      packed->instantiate = [] { return std::make_unique<Field>(); };
      return PackedSceneRef(packed);
    });
    motion.start({});
  }
  ~ShellTest() override { motion.stop(); }

  // Sets everything on a new shell before it enters the tree, then runs one frame. The member
  // shell points to the newest one, so a test that opens another removes the former first.
  void open(FakeVideo* video = nullptr, bool on_web = false, bool volatile_storage = false) {
    auto s = std::make_unique<GameMenuShell>();
    s->profile = &profile;
    s->scenes = &scenes;
    s->splash_video = video;
    s->on_web = on_web;
    s->volatile_storage = volatile_storage;
    s->add_child(build_menu_scene());
    shell = tree.root()->add_child(std::move(s));
    frames(1);
  }
  // Processes and draws n frames. At the default step, 30 frames are half a second, which the
  // tests use to let page animations finish.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(dt);
      engine::DrawList list;
      gui.draw(list);
    }
  }
  template <class T = Control>
  T* el(const char* name) {
    // Gives null when the element is missing or is not a T, so the helpers that dereference the
    // result need an element that exists.
    return dynamic_cast<T*>(shell->find_child(name, true));
  }
  bool disabled(const char* name) { return el<BaseButton>(name)->disabled(); }
  std::string note(const char* name) { return el<Label>(name)->text(); }
  void click(Control* c) { engine::ui::testing::click_on(tree, c->global_drawn_rect().center()); }
  // Presses and releases at a bare point, for places where there is no control to aim at.
  void click_at(engine::ui::vec2 p) {
    auto d = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p);
    // The mask names the buttons held during the event, so it is set for the press and left alone
    // for the release.
    d.button_mask = 1;
    tree.input(d);
    auto u = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p);
    tree.input(u);
  }
  void escape() { engine::ui::testing::tap_key(tree, engine::KEY_ESCAPE); }
  void play() {
    click(el("New"));
    // One frame shows the loading screen and the next one loads; the third is to spare.
    frames(3);
    // A fatal assertion in a helper leaves just the helper, so the calling test runs on after a
    // failure here.
    ASSERT_EQ(shell->screen(), Screen::PLAY);
  }
  // Builds the expected note from the translation key and the error's name, so the tests do not
  // depend on the wording of a language.
  std::string failed(const char* key, Error e) {
    return engine::format(engine::tr(key), {engine::error_name(e)});
  }
};

// A profile without settings counts as a failed start: the splash is skipped although a video is
// given, and New, Continue and the settings button are disabled.
TEST_F(ShellTest, WithoutSettingsTheTitleOpensWithStartFailed) {
  profile.settings = nullptr;
  FakeVideo video;
  open(&video);
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_EQ(video.plays, 0);
  EXPECT_TRUE(disabled("New"));
  EXPECT_TRUE(disabled("Continue"));
  EXPECT_TRUE(disabled("TitleSettings"));
  EXPECT_EQ(note("TitleNote"), engine::tr("MENU_START_FAILED"));
  // An empty first scene disables the start but keeps the settings.
  profile.settings = &settings;
  profile.first_scene.clear();
  tree.root()->remove_child(shell);
  open();
  EXPECT_TRUE(disabled("New"));
  EXPECT_FALSE(disabled("TitleSettings"));
}

// A missing save is the ordinary first start and leaves the note empty, while a corrupt one is
// named. In both cases Continue is disabled and the focus goes to New instead.
TEST_F(ShellTest, ContinueStatusDecidesContinueAndTheFocus) {
  struct Case {
    Error code;
    bool continue_enabled;
    std::string note;
    const char* focus;
  };
  const Case cases[] = {
      {Error::ERR_FILE_NOT_FOUND, false, "", "New"},
      {Error::OK, true, "", "Continue"},
      {Error::ERR_FILE_CORRUPT, false, failed("SAVE_READ_FAILED", Error::ERR_FILE_CORRUPT), "New"},
  };
  for (const auto& c : cases) {
    profile.continue_code = c.code;
    open();
    EXPECT_EQ(!disabled("Continue"), c.continue_enabled);
    EXPECT_EQ(note("TitleNote"), c.note);
    EXPECT_EQ(gui.focus_owner(), el(c.focus));
    // The shell goes before the next case, so that its focus and notes cannot be taken for those
    // of the next shell.
    tree.root()->remove_child(shell);
  }
}

// New is refused only when the game runs on the web and its storage is volatile; an existing save
// can still be continued. The focus takes the first enabled button in the order Continue, New,
// TitleSettings.
TEST_F(ShellTest, WithoutKeptFilesTheWebTitleRefusesNewGames) {
  const std::string why = engine::tr("WEB_SAVE_VOLATILE");
  const std::string read_failed = failed("SAVE_READ_FAILED", Error::ERR_FILE_CORRUPT);
  struct Case {
    bool on_web, volatile_storage;
    Error continue_code;
    bool new_enabled;
    std::string note;
    const char* focus;
  };
  const Case cases[] = {
      {true, true, Error::ERR_FILE_NOT_FOUND, false, why, "TitleSettings"},
      {true, true, Error::OK, false, why, "Continue"},
      {true, true, Error::ERR_FILE_CORRUPT, false, read_failed + "\n" + why, "TitleSettings"},
      {true, false, Error::ERR_FILE_NOT_FOUND, true, "", "New"},
      {false, true, Error::ERR_FILE_NOT_FOUND, true, "", "New"},  // only browsers lose files so
  };
  for (const auto& c : cases) {
    profile.continue_code = c.continue_code;
    open(nullptr, c.on_web, c.volatile_storage);
    EXPECT_EQ(!disabled("New"), c.new_enabled) << c.note;
    // The reason is also the disabled button's tooltip, and an enabled button has none.
    EXPECT_EQ(el("New")->tooltip_text(), c.new_enabled ? "" : why);
    EXPECT_EQ(note("TitleNote"), c.note);
    EXPECT_EQ(gui.focus_owner(), el(c.focus)) << c.note;
    tree.root()->remove_child(shell);
  }
}

// The planted file is readable JSON, but its volume is a fraction. Starting still answers OK, so
// the note on the title is what tells the player that something was recovered.
TEST_F(ShellTest, RecoveredSettingsAreNotedOnTheTitle) {
  // Stopped first, so that the next start reads the planted file.
  settings.stop();
  engine::make_dirs(store.folder());
  engine::write_file_atomic(store.folder() + "/preferences.json",
                            R"({"data":{"master_volume":55.5},"version":1})");
  ASSERT_EQ(settings.start({{"storage", &store}}), Error::OK);
  open();
  EXPECT_EQ(note("TitleNote"), engine::tr("SETTINGS_RECOVERED"));
}

TEST_F(ShellTest, NewGameShowsLoadingForAFrameThenPlays) {
  open();
  click(el("New"));
  // The click itself only changes the screen. The load count stays 0 through the first frame and
  // becomes 1 in the second.
  EXPECT_EQ(shell->screen(), Screen::LOADING);
  EXPECT_TRUE(el("Loading")->visible());
  EXPECT_EQ(note("LoadingCaption"), engine::tr("LOADING_VILLAGE"));
  frames(1);
  EXPECT_EQ(loads, 0);  // the loading screen is drawn once before loading begins
  frames(1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  ASSERT_NE(shell->game(), nullptr);
  EXPECT_EQ(shell->game()->parent(), el("World"));
  EXPECT_FALSE(el("Title")->visible());
  EXPECT_FALSE(el("Loading")->visible());
  EXPECT_TRUE(el("PauseButton")->visible());
}

TEST_F(ShellTest, ThreadedLoadsArePolledUntilDone) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads: scenes load in the frame";
#endif
  engine::ThreadPool pool(1);
  SceneLibrary threaded(&pool);
  // Holds the worker inside the loader, so the load is unfinished for the five frames below
  // however fast the machine is.
  std::atomic<bool> release{false};
  threaded.add("test/field", [&] {
    while (!release) std::this_thread::yield();
    auto packed = std::make_shared<PackedScene>();
    packed->instantiate = [] { return std::make_unique<Field>(); };
    return PackedSceneRef(packed);
  });
  open();
  // Swapped in before New is clicked, so the load goes to the library with the pool.
  shell->scenes = &threaded;
  click(el("New"));
  frames(5);
  EXPECT_EQ(shell->screen(), Screen::LOADING);
  EXPECT_TRUE(shell->_requested);
  // Once the job is no longer in progress, a single frame is enough for the shell to collect the
  // result and start the game.
  release = true;
  while (threaded.status("test/field") == LoadStatus::IN_PROGRESS) std::this_thread::yield();
  frames(1);
  EXPECT_EQ(shell->screen(), Screen::PLAY);
}

TEST_F(ShellTest, ALibraryKeptToTheCallingThreadLoadsInTheFrameAlsoWithAPool) {
  engine::ThreadPool pool(1);
  SceneLibrary library(&pool);
  library.use_threads(false);
  EXPECT_FALSE(library.has_threads());
  // The path is not added yet, and an unknown path is reported ahead of the missing threads. After
  // the add below, the same request answers ERR_UNAVAILABLE.
  EXPECT_EQ(library.request("test/field"), engine::Error::ERR_FILE_NOT_FOUND);
  library.add("test/field", [] {
    auto packed = std::make_shared<PackedScene>();
    packed->instantiate = [] { return std::make_unique<Field>(); };
    return PackedSceneRef(packed);
  });
  EXPECT_EQ(library.request("test/field"), engine::Error::ERR_UNAVAILABLE);
  open();
  shell->scenes = &library;
  click(el("New"));
  frames(2);  // the loading screen's frame, then the load itself
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  library.use_threads(true);
  // Compared with the worker count instead of true, so the check also holds where the pool has no
  // workers.
  EXPECT_EQ(library.has_threads(), pool.workers() > 0);
}

// The three cases fail at different points: a path without a loader, a scene that loads but cannot
// be instantiated, and a profile that refuses to prepare the game. Each must return to the title,
// show and log the error's name, and leave nothing in World.
TEST_F(ShellTest, LoadFailuresReturnToTheTitleWithTheirNames) {
  struct Case {
    const char* scene;
    Error prepare;
    Error shown;
  };
  const Case cases[] = {
      {"test/missing", Error::OK, Error::ERR_FILE_NOT_FOUND},
      {"test/broken", Error::OK, Error::ERR_INVALID_DATA},
      {"test/field", Error::ERR_FILE_CORRUPT, Error::ERR_FILE_CORRUPT},
  };
  // The default PackedScene has an empty instantiate function, so can_instantiate is false
  // although the load gave a result.
  scenes.add("test/broken", [] { return std::make_shared<PackedScene>(); });
  for (const auto& c : cases) {
    // Cleared so that a case finds only the lines it logged itself.
    logs.lines.clear();
    profile.first_scene = c.scene;
    profile.prepare_code = c.prepare;
    open();
    click(el("New"));
    frames(3);
    EXPECT_EQ(shell->screen(), Screen::TITLE);
    EXPECT_EQ(note("TitleNote"), failed("MENU_LOAD_FAILED", c.shown));
    const std::string line =
        std::string("MENU_LOAD ") + c.scene + ": " + std::string(engine::error_name(c.shown));
    EXPECT_NE(std::find(logs.lines.begin(), logs.lines.end(), line), logs.lines.end()) << line;
    EXPECT_EQ(el("World")->child_count(), 0u);
    tree.root()->remove_child(shell);
  }
}

// Escape does nothing on the title or while loading, pauses a running game, leaves the settings
// for the screen they were opened from, and resumes from the pause.
TEST_F(ShellTest, EscapeActsPerScreen) {
  open();
  escape();
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  click(el("New"));
  escape();
  EXPECT_EQ(shell->screen(), Screen::LOADING);
  frames(2);
  ASSERT_EQ(shell->screen(), Screen::PLAY);
  escape();
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  EXPECT_TRUE(tree.paused());
  auto* field = static_cast<Field*>(shell->game());
  const int before = field->frames;
  frames(5);
  EXPECT_EQ(field->frames, before);  // the game is paused, the menu is not
  EXPECT_EQ(gui.focus_owner(), el("Resume"));
  click(el("PauseSettings"));
  EXPECT_EQ(shell->screen(), Screen::SETTINGS);
  escape();
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  // Closing settings that were opened from the pause must not let the game run on behind the pause
  // page.
  EXPECT_TRUE(tree.paused());
  escape();
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  EXPECT_FALSE(tree.paused());
  frames(5);
  EXPECT_GT(field->frames, before);
}

TEST_F(ShellTest, ClickingBesideThePauseCardResumesAndOnItDoesNot) {
  open();
  play();
  click(el("PauseButton"));
  // The card must be at rest before it is measured: the drawn rectangle includes the slide's
  // offset, so the points derived from it midway would be wrong by the time of the click.
  frames(30);
  ASSERT_EQ(shell->screen(), Screen::PAUSE);
  Control* card = el("PauseCard");
  const auto r = card->global_drawn_rect();
  click_at({r.position.x + 5, r.position.y + 5});
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  // A point 40 units left of the card is beside it but still on the pause page, which takes the
  // click as a wish to resume.
  click_at({r.position.x - 40, r.position.y});
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  frames(30);
  EXPECT_FALSE(el("Pause")->visible());  // slid out and hidden
}

TEST_F(ShellTest, SettingsScreenFillsFromTheSettingsAndApplyWritesThem) {
  // The music volume is left out here, so the 80% expected below comes from the defaults.
  ASSERT_EQ(settings.set_values({{"master_volume", 30}, {"graphics_quality", "low"}}), Error::OK);
  open();
  click(el("TitleSettings"));
  frames(30);
  ASSERT_EQ(shell->screen(), Screen::SETTINGS);
  EXPECT_EQ(el<engine::ui::Slider>("Volume")->value(), 30);
  EXPECT_EQ(note("VolumeValue"), "30%");
  EXPECT_EQ(note("MusicVolumeValue"), "80%");
  // The quality entries run from low at index 0 to medium at index 1, which the pick and the saved
  // text below rely on.
  EXPECT_EQ(shell->pickers.quality->selected(), 0);
  EXPECT_EQ(gui.focus_owner(), el("Volume"));
  // The pickers sit where the shell puts them.
  auto* options = el("Options");
  std::vector<std::string> order;
  for (std::size_t i = 0; i < options->child_count(); ++i)
    order.push_back(options->child(i)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"VolumeRow", "MusicRow", "Mute", "LanguageRow",
                                             "JoystickRow", "Fullscreen", "QualityRow"}));
  el<engine::ui::Slider>("MusicVolume")->set_value(45);
  // The label follows the slider at once, before Apply has stored anything.
  EXPECT_EQ(note("MusicVolumeValue"), "45%");
  shell->pickers.quality->select(1);
  click(el("Apply"));
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_EQ(gui.focus_owner(), el("TitleSettings"));
  EXPECT_EQ(settings.value("music_volume"), 45);
  EXPECT_EQ(settings.value("graphics_quality"), "medium");
  // The whole file is compared, which pins the sorted keys and the version as well as the values.
  // Settings this test did not touch, such as joystick_size, are written too, while the language
  // is absent.
  EXPECT_EQ(testing::slurp(store.folder() + "/preferences.json"),
            R"({"data":{"graphics_quality":"medium","joystick_size":0,"master_volume":30,)"
            R"("music_volume":45,"muted":false,"virtual_joystick":true},"version":1})");
}

TEST_F(ShellTest, FailedSavesKeepTheirScreenWithTheError) {
  open();
  click(el("TitleSettings"));
  // Renames of preferences.json fail from here until the fault is cleared, which makes both Apply
  // and the first click on Mute fail.
  testing::fail_files("rename", "preferences.json");
  click(el("Apply"));
  EXPECT_EQ(shell->screen(), Screen::SETTINGS);
  EXPECT_EQ(note("SettingsNote"), failed("SAVE_FAILED", Error::ERR_FILE_CANT_WRITE));
  // Mute saves at once and falls back to the stored value when that fails.
  click(el("Mute"));
  EXPECT_FALSE(el<BaseButton>("Mute")->button_pressed());
  engine::set_file_fault(nullptr);
  click(el("Mute"));
  EXPECT_TRUE(el<BaseButton>("Mute")->button_pressed());
  EXPECT_EQ(settings.value("muted"), true);
  click(el("Back"));
  EXPECT_EQ(shell->screen(), Screen::TITLE);

  play();
  // The game's own save follows the same rule: a failure keeps the pause page, the paused tree and
  // the game, so the player can try again.
  profile.save_code = Error::ERR_FILE_CANT_WRITE;
  click(el("PauseButton"));
  frames(30);
  click(el("SaveReturn"));
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  EXPECT_TRUE(tree.paused());
  EXPECT_EQ(note("PauseNote"), failed("SAVE_FAILED", Error::ERR_FILE_CANT_WRITE));
  profile.save_code = Error::OK;
  click(el("SaveReturn"));
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_FALSE(tree.paused());
  // The game must be out of World within one frame of the return to the title.
  frames(1);
  EXPECT_EQ(el("World")->child_count(), 0u);
  EXPECT_EQ(shell->game(), nullptr);
}

TEST_F(ShellTest, LanguagePicksAreSavedAndAppliedThroughTheSettings) {
  std::vector<std::string> changed;
  // Records the changed keys, so the last check also shows that one pick causes exactly one
  // change.
  settings.changed.connect(
      [&](const std::string& k, const engine::Value&) { changed.push_back(k); });
  open();
  auto* picker = shell->pickers.language;
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->name(), "InterfaceLanguage");
  EXPECT_EQ(picker->selected(), 0);
  // Emitting the signal replaces a pick from the opened list. The save is confirmed before emit
  // returns, so the value is stored and the picker enabled again without a frame in between.
  picker->item_selected.emit(1);
  EXPECT_EQ(settings.value("language"), "en");
  EXPECT_FALSE(picker->disabled());
  EXPECT_EQ(changed, std::vector<std::string>{"language"});
}

TEST_F(ShellTest, SplashPlaysOnlyWithSettingsAndSkipsOnce) {
  FakeVideo video;
  open(&video);
  EXPECT_EQ(shell->screen(), Screen::SPLASH);
  EXPECT_EQ(video.plays, 1);
  // The first press starts the fade and the second arrives during it; the second must neither
  // restart the fade nor skip the title that follows.
  escape();
  escape();
  EXPECT_TRUE(shell->_splash_fading);
  frames(30);
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_FALSE(video.playing);
}

// Without the argument the shell adds a start button and the video waits for a click on it. With
// the argument there is no button and the video plays within the first frame.
TEST_F(ShellTest, OnTheWebTheSplashWaitsForItsStartButtonUnlessWelcomed) {
  for (bool welcomed : {false, true}) {
    FakeVideo video;
    // Built by hand because open does not set start_arguments, which must be there before the
    // shell enters the tree.
    auto s = std::make_unique<GameMenuShell>();
    s->profile = &profile;
    s->scenes = &scenes;
    s->splash_video = &video;
    s->on_web = true;
    if (welcomed) s->start_arguments = {"--welcome-entered"};
    s->add_child(build_menu_scene());
    shell = tree.root()->add_child(std::move(s));
    frames(1);
    auto* start = el<BaseButton>("SplashStart");
    EXPECT_EQ(start != nullptr, !welcomed);
    EXPECT_EQ(video.plays, welcomed ? 1 : 0);
    if (start) {
      click(start);
      frames(1);
      EXPECT_EQ(video.plays, 1);
      // The button is gone after its click, so the video cannot be started from it twice.
      EXPECT_EQ(el("SplashStart"), nullptr);
    }
    tree.root()->remove_child(shell);
  }
}

// The paused state belongs to the tree, which outlives the shell. A shell removed during a pause
// has to lift it, or what remains in the tree would stay stopped.
TEST_F(ShellTest, LeavingTheProgramWhilePausedUnpauses) {
  open();
  play();
  escape();
  ASSERT_TRUE(tree.paused());
  tree.root()->remove_child(shell);
  EXPECT_FALSE(tree.paused());
}

// A game that shows its own book as the pause screen.
struct BookField : Field {
  // The shell's calls in order, as "open", "close" or "page " with the page's name.
  std::vector<std::string> calls;
  // open_page stands for a book opened during play, lent for one that serves as the pause screen.
  // The two lead Escape down different paths.
  bool open_page = false, lent = false;
  engine::ui::Control* host = nullptr;
  BookAnswers answers;
  bool book_is_pause() const override { return lent; }
  bool book_open() const override { return open_page; }
  bool open_pause_book(engine::ui::Control* h) override {
    calls.push_back("open"), lent = true, host = h;
    // Accepts the loan, upon which the shell hides its own pause card.
    return true;
  }
  void close_pause_book() override { calls.push_back("close"), lent = false; }
  void change_book_page(const std::string& page) override { calls.push_back("page " + page); }
  void bind_book(BookAnswers a) override { answers = std::move(a); }
};

TEST_F(ShellTest, TheGamesBookIsLentToThePauseScreenAndAnswersResumeAndLeave) {
  // Filled in when the scene is instantiated, so it is null until New has loaded the game and is
  // not used after the game has left the tree.
  BookField* field = nullptr;
  scenes.add("test/book", [&field] {
    auto packed = std::make_shared<PackedScene>();
    packed->path = "test/book";
    packed->instantiate = [&field] {
      auto f = std::make_unique<BookField>();
      field = f.get();
      return f;
    };
    return PackedSceneRef(packed);
  });
  profile.first_scene = "test/book";
  open();
  shell->lend_game_book = true;
  play();
  ASSERT_NE(field, nullptr);
  // The shell must have handed over its answers by the time the game plays, since the book resumes
  // and leaves through them.
  ASSERT_TRUE(field->answers.resume && field->answers.leave);
  // An open book only turns to its settings.
  field->open_page = true;
  escape();
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  EXPECT_EQ(field->calls, (std::vector<std::string>{"page 设置"}));
  field->open_page = false;
  // The pause lends the book in place of the pause card; F1 turns it to the controls.
  escape();
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  EXPECT_TRUE(tree.paused());
  EXPECT_TRUE(field->lent);
  // The whole page: its centring box would squeeze the book to its smallest size.
  EXPECT_EQ(field->host, el("Pause"));
  EXPECT_FALSE(el("Pause")->find<Control>("Center")->visible());
  EXPECT_FALSE(el("PauseCard")->visible());
  engine::ui::testing::tap_key(tree, engine::KEY_F1);
  EXPECT_EQ(field->calls.back(), "page 操作");
  // resume_book closes it and plays on.
  field->answers.resume();
  EXPECT_EQ(shell->screen(), Screen::PLAY);
  EXPECT_FALSE(tree.paused());
  EXPECT_EQ(field->calls.back(), "close");
  EXPECT_TRUE(el("PauseCard")->visible());
  EXPECT_TRUE(el("Pause")->find<Control>("Center")->visible());
  // leave_book: a failed save writes into the game's label and stays; without saving it leaves.
  escape();
  profile.save_code = Error::ERR_FILE_CANT_WRITE;
  std::string feedback;
  field->answers.leave(true, [&feedback](const std::string& text) { feedback = text; });
  frames(2);
  EXPECT_EQ(feedback, failed("SAVE_FAILED", Error::ERR_FILE_CANT_WRITE));
  EXPECT_EQ(shell->screen(), Screen::PAUSE);
  // The save code still reports a failure, but leaving without saving does not ask for it. No
  // feedback function is needed on this path, so null is passed.
  field->answers.leave(false, nullptr);
  frames(1);
  EXPECT_EQ(shell->screen(), Screen::TITLE);
  EXPECT_EQ(shell->game(), nullptr);
  EXPECT_FALSE(tree.paused());
}

}  // namespace
}  // namespace framework
