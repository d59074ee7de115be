// The settings and exit pages over a real settings store: what apply writes (only the changes,
// never the window rows off a desktop), the stored values the controls start at, the widths by
// view size, the mute toggle on a failing store, and the exit page's three ways out.
#include "game/vellmar/ui/settings/settings_ui.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/ui.hpp"
#include "framework/frontend/game_menu_shell.hpp"
#include "framework/frontend/menu_game_profile.hpp"
#include "framework/frontend/menu_scene.hpp"
#include "framework/frontend/settings_pickers.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/tests/test_support.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Error;
using framework::FrameworkSettings;
namespace MenuSettings = framework::MenuSettings;

// The scene as the pages see it: a view size, the settings, whether the window rows belong, and
// a record of what the pages asked.
struct PagesHost : BookPageHost {
  ui::vec2 size{1280, 720};
  // Null stands for a game without the settings module.
  FrameworkSettings* settings = nullptr;
  bool window = false;
  int closes = 0;
  // One entry per ask_leave call: whether to save first, and the label for the message. The page
  // owns the label, so the pointer is good until the page is cleared.
  std::vector<std::pair<bool, ui::Label*>> leaves;

  ui::vec2 game_size() const override { return size; }
  FrameworkSettings* player_settings() const override { return settings; }
  bool window_rows() const override { return window; }
  // The colour is ignored; the tests look at text and structure.
  ui::Label* page_text(ui::Control* parent, std::string text, int points, engine::Color) override {
    auto* l = parent->add_child(std::make_unique<ui::Label>("TextLine", std::move(text)));
    l->add_theme_font_size_override("font_size", float(points));
    return l;
  }
  ui::Button* page_button(ui::Control* parent, std::string title,
                          std::function<void()> action) override {
    auto* b = parent->add_child(std::make_unique<ui::Button>("Button", std::move(title)));
    b->pressed.connect(b->tracker(), std::move(action));
    return b;
  }
  void close_book() override { ++closes; }
  void ask_leave(bool save_first, ui::Label* feedback) override {
    leaves.emplace_back(save_first, feedback);
  }
};

struct SettingsPageTest : testing::KitTest {
  // The page's messages are checked by their keys; the failure text below is the test's own.
  testing::KeysOnlyScope keys_only;
  framework::testing::TempUserData user;
  framework::testing::LogCapture logs;
  framework::DocumentStore store;
  // Declared after the store whose address start() is given, so it is destroyed before the store.
  FrameworkSettings settings{MenuSettings::DEFAULTS()};
  PagesHost host;
  ui::VBoxContainer* body = nullptr;

  SettingsPageTest() {
    EXPECT_EQ(settings.start({{"storage", &store}}), Error::OK);
    host.settings = &settings;
    // Keys-only text would have no placeholder, and the error's name would not appear in the
    // message. This text gives it a place.
    engine::add_translation(engine::locale(), "SAVE_FAILED", "failed: %s");
    body = add(std::make_unique<ui::VBoxContainer>("Body"));
    body->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  }
  void open() {
    SettingsUI::populate(host, body);
    frame();
  }
  template <class T = ui::Control>
  T* el(const char* name) const {
    // Null when the name is missing or the node is of another type, so a plain el(name) also
    // serves as a test for presence.
    return dynamic_cast<T*>(body->find_child(name, true));
  }
  // Removes the first child until none is left, so the next page starts in an empty body and
  // lookups by name cannot find the old one. Pointers from el() must not be used after this.
  void clear() {
    while (body->child_count()) body->remove_child(body->child(0));
  }
  std::string percent_of(const char* slider) const {
    // The percent label is the last child of the row that holds the slider.
    engine::Node* row = el(slider)->parent();
    return dynamic_cast<ui::Label*>(row->child(row->child_count() - 1))->text();
  }
  std::string message() const { return el<ui::Label>("SettingsMessage")->text(); }
  void apply() { el<ui::Button>("ApplySettings")->pressed.emit(); }
  nlohmann::json stored() const {
    const std::string text = framework::testing::slurp(store.folder() + "/preferences.json");
    // Parsing empty text would throw, so a file with nothing to read gives a null JSON value
    // instead.
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
  }
  std::string failed(Error e) const {
    return engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)});
  }
};

TEST_F(SettingsPageTest, ApplyingWhatWasOpenedWritesNothing) {
  // Values set beforehand show that the controls start at what is stored: the master volume would
  // otherwise be 80.
  ASSERT_EQ(settings.set_values({{"master_volume", 35}, {"joystick_size", 2}}), Error::OK);
  const auto before = framework::testing::folder_state(store.folder());
  int signals = 0;
  // Connected after the set-up write, so the count covers what the page does and nothing earlier.
  settings.changed.connect(body->tracker(),
                           [&](const std::string&, const nlohmann::json&) { ++signals; });
  open();
  EXPECT_EQ(el<ui::Slider>("MasterVolume")->value(), 35);
  EXPECT_EQ(el<ui::OptionButton>("JoystickSize")->selected(), 2);
  apply();
  // Having nothing to write still counts as success for the player.
  EXPECT_EQ(message(), "SETTINGS_SAVED");
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(framework::testing::folder_state(store.folder()), before);
}

TEST_F(SettingsPageTest, ApplyWritesOnlyTheChangesAndTheWindowRowsOnlyOnADesktop) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop" : "touch or web");
    clear();
    host.window = desktop;
    open();
    EXPECT_EQ(el("fullscreen") != nullptr, desktop);
    EXPECT_EQ(el("Resolution") != nullptr, desktop);
    std::vector<std::string> keys;
    // Lives for one pass and is destroyed before the keys vector, which was declared earlier. The
    // listener that refers to that vector therefore does not outlast it into the next pass.
    engine::Tracker listening;
    settings.changed.connect(
        listening, [&](const std::string& k, const nlohmann::json&) { keys.push_back(k); });
    // Both passes use the same settings, so each needs its own number. After 40 is stored in the
    // first pass, setting 40 again would be no change and no key would be reported.
    el<ui::Slider>("MusicVolume")->set_value(desktop ? 12 : 40);
    EXPECT_EQ(percent_of("MusicVolume"), desktop ? "12%" : "40%") << "the label follows";
    apply();
    EXPECT_EQ(message(), "SETTINGS_SAVED");
    EXPECT_EQ(keys, std::vector<std::string>{"music_volume"});
    EXPECT_EQ(settings.value("music_volume"), desktop ? 12 : 40);
    const std::string file = stored().dump();
    // The window rows are on the desktop page in the second pass, but untouched, so they stay out
    // of the file there as well.
    EXPECT_EQ(file.find("fullscreen"), std::string::npos);
    EXPECT_EQ(file.find("window_width"), std::string::npos);
    EXPECT_FALSE(el<ui::Button>("ApplySettings")->disabled()) << "enabled again";
  }
  // On a desktop a changed window size is written with the fullscreen flag it goes with.
  clear();
  open();
  // The host still has its window rows from the last pass of the loop, so the Resolution control
  // exists.
  MenuSettings::select_resolution(*el<ui::OptionButton>("Resolution"), 1600);
  apply();
  EXPECT_EQ(settings.value("window_width"), 1600);
  EXPECT_EQ(settings.value("fullscreen"), false);
}

TEST_F(SettingsPageTest, ControlsStartAtTheStoredValuesAndAnUnknownQualityShowsHigh) {
  struct Case {
    const char* name;
    framework::HostPlatform platform;
    nlohmann::json stored;
    int shown;
  };
  const Case cases[] = {
      {"an unknown level", framework::HostPlatform::DESKTOP, "ultra", 2},
      {"an unknown level on Android", framework::HostPlatform::ANDROID, "ultra", 2},
      {"the Android default", framework::HostPlatform::ANDROID, nullptr, 1},
      {"low", framework::HostPlatform::DESKTOP, "low", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameworkSettings here{MenuSettings::defaults(c.platform)};
    ASSERT_EQ(here.start({{"storage", &store}}), Error::OK);
    // A null entry stores nothing, which leaves the platform's default to be shown.
    if (!c.stored.is_null()) {
      ASSERT_EQ(here.set_value("graphics_quality", c.stored), Error::OK);
    }
    host.settings = &here;
    clear();
    open();
    // Index 0 is low and 2 is high. The Android default sits at 1, so an unknown level on Android
    // showing 2 proves it is not simply replaced by the default.
    EXPECT_EQ(el<ui::OptionButton>("GraphicsQuality")->selected(), c.shown);
    here.stop();
    // Every case uses the same store. With the file left behind, the Android default case would
    // read "ultra" from the case before it and show 2.
    engine::remove_file(store.folder() + "/preferences.json");
  }
}

TEST_F(SettingsPageTest, TheColumnAndTheExitCardFitTheView) {
  struct Case {
    float width, column, card;
  };
  // Views of 200 and 400 px give the same 340 column and 300 card, and 1000 px gives 580 and 420.
  // At 600 px the column lies between its ends at 460, while the card is already at 420.
  for (const Case& c :
       {Case{400, 340, 300}, Case{1000, 580, 420}, Case{600, 460, 420}, Case{200, 340, 300}}) {
    SCOPED_TRACE(c.width);
    host.size = {c.width, 600};
    clear();
    // No frame is run: populate itself sets the minimum widths from the host's size.
    SettingsUI::populate(host, body);
    EXPECT_FLOAT_EQ(el("SettingsColumn")->custom_minimum_size().x, c.column);
    clear();
    SettingsUI::populate_exit(host, body);
    EXPECT_FLOAT_EQ(el("Card")->custom_minimum_size().x, c.card);
  }
}

TEST_F(SettingsPageTest, MuteSavesAtOnceAndFlipsBackWhenTheStoreFails) {
  open();
  auto* mute = el<ui::CheckBox>("muted");
  // No apply follows: the toggle alone writes the value, and success leaves the message line
  // empty.
  mute->set_pressed(true);
  EXPECT_EQ(settings.value("muted"), true);
  EXPECT_EQ(message(), "");
  // From here on, renaming preferences.json fails, so a save ends in ERR_FILE_CANT_WRITE until the
  // fault is lifted below.
  framework::testing::fail_files("rename", "preferences.json");
  mute->set_pressed(false);
  EXPECT_TRUE(mute->button_pressed()) << "back to what is stored";
  // The failed write leaves the value in memory unchanged too, so the box and the settings agree
  // again.
  EXPECT_EQ(settings.value("muted"), true);
  EXPECT_EQ(message(), failed(Error::ERR_FILE_CANT_WRITE));
  // Apply on the failing store: the controls keep what the player set.
  el<ui::Slider>("MasterVolume")->set_value(5);
  apply();
  EXPECT_EQ(message(), failed(Error::ERR_FILE_CANT_WRITE));
  // Unlike the mute box, the slider is not set back: it shows 5 while the settings still hold 80.
  // The player can press apply again without repeating the change.
  EXPECT_EQ(el<ui::Slider>("MasterVolume")->value(), 5);
  EXPECT_EQ(settings.value("master_volume"), 80);
  engine::set_file_fault(nullptr);
  // Nothing is set again before this apply; it writes the 5 the slider kept.
  apply();
  EXPECT_EQ(message(), "SETTINGS_SAVED");
  EXPECT_EQ(settings.value("master_volume"), 5);
}

TEST_F(SettingsPageTest, WithoutTheSettingsModuleThePageCannotWrite) {
  host.settings = nullptr;
  open();
  EXPECT_TRUE(el<ui::Button>("ApplySettings")->disabled());
  EXPECT_TRUE(el<ui::CheckBox>("muted")->disabled());
  EXPECT_EQ(el<ui::Slider>("MasterVolume")->value(), 80) << "the defaults";
}

TEST_F(SettingsPageTest, TheExitPageResumesOrAsksToLeaveWithItsMessageLine) {
  SettingsUI::populate_exit(host, body);
  frame();
  auto* line = el<ui::Label>("ExitMessage");
  ASSERT_NE(line, nullptr);
  engine::Node* column = line->parent();
  // Checks the line's place through its parent, as the last child of the column.
  EXPECT_EQ(column->child(column->child_count() - 1), line) << "the message line goes last";
  el<ui::Button>("ResumePlay")->pressed.emit();
  EXPECT_EQ(host.closes, 1);
  el<ui::Button>("SaveReturn")->pressed.emit();
  el<ui::Button>("Leave")->pressed.emit();
  // Stops the test before the two entries are indexed.
  ASSERT_EQ(host.leaves.size(), 2u);
  EXPECT_EQ(host.leaves[0], std::make_pair(true, line));
  EXPECT_EQ(host.leaves[1], std::make_pair(false, line));
  // A failure text written into it by the title shows as it is.
  line->set_text(failed(Error::ERR_FILE_CANT_WRITE) + " %s%n");
  frame();
  // The percent signs must come through unformatted, so the drawn text equals the label's text
  // exactly.
  EXPECT_EQ(drawn_texts(line->text()), 1);
}

// Hands the title's menu shell the same settings object the pages use, in place of one of its own.
struct SettingsProfile : framework::MenuGameProfile {
  FrameworkSettings* settings = nullptr;
  FrameworkSettings* menu_preferences() override { return settings; }
};

TEST_F(SettingsPageTest, TheTitleCardIsRestyledIntoTheSameTwoTabs) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop" : "touch or web");
    // Set before the menu scene is built, since the rows depend on it. The flag is shared state
    // that outlives the test, so it is put back to false after the loop.
    MenuSettings::set_desktop_display(desktop);
    SettingsProfile profile;
    profile.settings = &settings;
    auto made = std::make_unique<framework::GameMenuShell>();
    // The profile is assigned before the shell enters the tree, so it is there from the shell's
    // first frame.
    made->profile = &profile;
    made->add_child(framework::build_menu_scene());
    framework::GameMenuShell* shell = tree.root()->add_child(std::move(made));
    frame();
    // Rearranges a shell that has already run a frame and returns the sound tab's button; the next
    // frame lays out the result.
    ui::Button* sound = SettingsUI::title_layout(*shell);
    frame();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), "SETTINGS_AUDIO");
    auto find = [shell](const char* name) {
      return dynamic_cast<ui::Control*>(shell->find_child(name, true));
    };
    // The close button sits in the header; the note is the body's last line.
    ASSERT_NE(find("RightSlot"), nullptr);
    EXPECT_EQ(find("Back")->parent(), find("RightSlot"));
    engine::Node* body = find("SettingsBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->child(body->child_count() - 1), find("SettingsNote"));
    EXPECT_EQ(find("Volume")->parent()->parent()->parent(), find("SoundCard"));
    EXPECT_EQ(find("Mute")->parent(), find("Volume")->parent()->parent());
    EXPECT_EQ(find("JoystickRow"), nullptr) << "the shell's row is gone";
    EXPECT_EQ(find("Resolution") != nullptr, desktop);
    // Compares a yes or no with the platform: on a desktop the fullscreen row is inside the first
    // child of the display card, elsewhere it must not be.
    EXPECT_EQ(find("Fullscreen")->parent()->parent() == find("DisplayCard")->child(0), desktop);
    // The display tab shows its card alone.
    dynamic_cast<ui::Button*>(find("SETTINGS_DISPLAY"))->pressed.emit();
    EXPECT_FALSE(find("SoundCard")->visible());
    EXPECT_TRUE(find("DisplayCard")->visible());
    shell->queue_free();
    // Carries out the queued deletion now, while the local profile the shell points to still
    // exists, and leaves the tree free for the next pass.
    frame();
  }
  MenuSettings::set_desktop_display(false);
}

}  // namespace
}  // namespace vellmar
