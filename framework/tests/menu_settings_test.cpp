// The defaults table and the appliers for language, audio levels and the window.
#include "framework/settings/menu_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"

namespace framework {
namespace {

using engine::Value;

// Builds a full settings document from a fresh copy of the defaults, so changes made for one case
// do not reach another.
Value with(std::initializer_list<std::pair<const char*, Value>> changes) {
  Value v = MenuSettings::DEFAULTS();
  for (const auto& [k, x] : changes) v[k] = x;
  return v;
}

TEST(MenuSettingsTest, DefaultsPerPlatform) {
  const Value d = MenuSettings::defaults(HostPlatform::DESKTOP);
  EXPECT_EQ(d, MenuSettings::DEFAULTS());
  EXPECT_EQ(d["graphics_quality"], "high");
  EXPECT_EQ(d["window_width"], -1);
  // Android differs from the desktop in quality. Asking for its table must not alter the shared
  // defaults, which the next line checks by reading them again.
  EXPECT_EQ(MenuSettings::defaults(HostPlatform::ANDROID)["graphics_quality"], "medium");
  EXPECT_EQ(MenuSettings::DEFAULTS()["graphics_quality"], "high");  // the copy was deep
  EXPECT_EQ(MenuSettings::DEFAULTS().size(), 9u);
}

// Saved values may hold anything, so each function has a fallback. Joystick numbers are clamped to
// 0 to 2 (-3 gives 0, 7 gives 2) and a text gives 0. An unknown quality gives 2, and an unknown or
// non-text language gives zh_CN.
TEST(MenuSettingsTest, IndexesOfSavedValues) {
  EXPECT_EQ(MenuSettings::joystick_size_index(Value(-3)), 0);
  EXPECT_EQ(MenuSettings::joystick_size_index(Value(1)), 1);
  EXPECT_EQ(MenuSettings::joystick_size_index(Value(7)), 2);
  EXPECT_EQ(MenuSettings::joystick_size_index(Value("big")), 0);
  EXPECT_EQ(MenuSettings::quality_index(Value("low")), 0);
  EXPECT_EQ(MenuSettings::quality_index(Value("medium")), 1);
  EXPECT_EQ(MenuSettings::quality_index(Value("ultra")), 2);
  EXPECT_EQ(MenuSettings::language_locale(Value("en")), "en");
  EXPECT_EQ(MenuSettings::language_locale(Value("fr")), "zh_CN");
  EXPECT_EQ(MenuSettings::language_locale(Value(3)), "zh_CN");
}

TEST(MenuSettingsTest, UnknownLanguageIsAppliedAsChinese) {
  // The locale is state of the engine, shared by the process. Setting "en" first makes the
  // fallback visible as a change, whatever the locale was before.
  MenuSettings::apply_language(with({{"language", "en"}}));
  EXPECT_EQ(engine::locale(), "en");
  MenuSettings::apply_language(with({{"language", "fr"}}));
  EXPECT_EQ(engine::locale(), "zh_CN");
}

// Keeps the last level and mute flag set for each bus. Clearing music takes away every bus but
// Master.
struct FakeBuses : AudioBuses {
  bool music = true;
  std::map<std::string, double, std::less<>> db;
  std::map<std::string, bool, std::less<>> mute;
  bool has_bus(std::string_view name) const override { return name == "Master" || music; }
  void set_bus_volume_db(std::string_view n, double v) override { db[std::string(n)] = v; }
  void set_bus_mute(std::string_view n, bool m) override { mute[std::string(n)] = m; }
};

TEST(MenuSettingsTest, AudioLevelsInDecibels) {
  struct Case {
    Value settings;
    double master_db;
    bool master_muted;
    double music_db;
    bool music_muted;
  };
  // A volume v from 1 to 100 becomes 20 * log10(v / 100) dB: 100 gives 0, 80 about -1.94 and 50
  // about -6.02. Zero has no logarithm, hence the floor. In the last case 250 is clamped to 100,
  // giving 0 dB on a muted master, and -5 to 0, which mutes the music bus by its own volume.
  const Case cases[] = {
      {with({}), 20 * std::log10(0.8), false, 20 * std::log10(0.8), false},
      {with({{"master_volume", 100}, {"music_volume", 50}}), 0.0, false, 20 * std::log10(0.5),
       false},
      // Volume 0 mutes its bus although "muted" is off; -80 dB is the floor.
      {with({{"master_volume", 0}}), -80.0, true, 20 * std::log10(0.8), false},
      {with({{"music_volume", 0}}), 20 * std::log10(0.8), false, -80.0, true},
      // "muted" acts through the master bus only; out-of-range volumes are clamped.
      {with({{"muted", true}, {"master_volume", 250}, {"music_volume", -5}}), 0.0, true, -80.0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    FakeBuses buses;
    MenuSettings::apply_audio(c.settings, buses);
    EXPECT_NEAR(buses.db["Master"], c.master_db, 1e-9);
    EXPECT_EQ(buses.mute["Master"], c.master_muted);
    EXPECT_NEAR(buses.db["Music"], c.music_db, 1e-9);
    EXPECT_EQ(buses.mute["Music"], c.music_muted);
  }
  FakeBuses no_music;
  no_music.music = false;
  MenuSettings::apply_audio(with({}), no_music);
  // count() is used because operator[] would insert the very entry whose absence is checked.
  EXPECT_EQ(no_music.db.count("Music"), 0u);
}

// Setters write back into the state that the getters report, so a second apply_display sees the
// result of the first. Only fullscreen and rectangle changes go into calls; interface scaling is
// stored but not listed there.
struct FakeDisplay : DisplayHost {
  bool desktop = true;
  bool is_embedded = false;
  PixelSize screen{1920, 1080};
  PixelRect usable{0, 0, 1920, 1040};
  PixelSize inner{1280, 720};
  PixelSize frame{0, 0};  // decorations: decorated minus inner
  bool full = false;
  std::vector<std::string> calls;
  InterfaceScaling scaling = InterfaceScaling::EXPAND;
  PixelSize scaling_base;
  // No real placement has a negative size, so this value still being there means that
  // set_window_rect was not called.
  PixelRect placed{-1, -1, -1, -1};

  bool desktop_display() const override { return desktop; }
  bool embedded() const override { return is_embedded; }
  PixelSize screen_size() const override { return screen; }
  PixelRect usable_area() const override { return usable; }
  PixelSize window_size() const override { return inner; }
  PixelSize decorated_size() const override {
    return {inner.width + frame.width, inner.height + frame.height};
  }
  bool fullscreen() const override { return full; }
  void set_fullscreen(bool on) override {
    calls.push_back(on ? "fullscreen" : "windowed");
    full = on;
  }
  void set_window_rect(PixelRect r) override {
    calls.push_back("rect");
    placed = r;
    inner = {r.width, r.height};
  }
  PixelSize design_size() const override { return {1280, 720}; }
  void set_interface_scaling(InterfaceScaling mode, PixelSize base) override {
    scaling = mode;
    scaling_base = base;
  }
};

TEST(MenuSettingsTest, FixedWidthShrinksToTheUsableAreaAndCentres) {
  FakeDisplay d;
  d.usable = {0, 30, 1440, 930};
  d.frame = {0, 30};  // a title bar: 1440 x 900 remain for the window's inside
  MenuSettings::apply_display(with({{"window_width", 1920}}), d);
  // The title bar leaves 1440 x 900. Fitting 1920 x 1080 takes the smaller of 1440/1920 = 0.75 and
  // 900/1080 = 0.83, which gives 1440 x 810. The top is 30 + 60 = 90: the usable area's own offset
  // is added, and centring counts the inner height without the title bar.
  EXPECT_EQ(d.placed, (PixelRect{0, 30 + (930 - 810) / 2, 1440, 810}));
  EXPECT_EQ(d.scaling, InterfaceScaling::EXPAND);
  EXPECT_EQ(d.scaling_base, (PixelSize{1280, 720}));
  // Already that size: nothing moves.
  d.calls.clear();
  // The comparison is with the fitted size, 1440 x 810, and not with the saved width of 1920.
  // Otherwise each call would place the window again.
  MenuSettings::apply_display(with({{"window_width", 1920}}), d);
  EXPECT_TRUE(d.calls.empty());
}

TEST(MenuSettingsTest, WindowModes) {
  struct Case {
    const char* name;
    Value settings;
    bool start_full;
    std::vector<std::string> calls;
    PixelRect placed;
    InterfaceScaling scaling;
    PixelSize base;
  };
  const PixelRect none{-1, -1, -1, -1};
  // For the automatic size, 1920 x 1080 has to fit 1920 x 1040. The factor 1040/1080 gives a width
  // of 1848.9, cut to 1848, and the left edge is (1920 - 1848) / 2 = 36. In the last case calls
  // also checks the order: fullscreen has to be left before the window is placed.
  const Case cases[] = {
      // Automatic: the screen's size shrunk into the usable area, centred.
      {"auto",
       with({}),
       false,
       {"rect"},
       {36, 0, 1848, 1040},
       InterfaceScaling::EXPAND,
       {1280, 720}},
      // Free: never resized.
      {"free", with({{"window_width", 0}}), false, {}, none, InterfaceScaling::EXPAND, {1280, 720}},
      // A size that fits stays whole, centred.
      {"fits",
       with({{"window_width", 1280}}),
       false,
       {"rect"},
       {320, 140, 1280, 760},
       InterfaceScaling::EXPAND,
       {1280, 720}},
      // A width that is no entry counts as the screen's size.
      {"odd width",
       with({{"window_width", 1000}}),
       false,
       {"rect"},
       {36, 0, 1848, 1040},
       InterfaceScaling::EXPAND,
       {1280, 720}},
      // Fullscreen at a fixed size renders the interface at that size, scaled.
      {"full fixed",
       with({{"fullscreen", true}, {"window_width", 1600}}),
       false,
       {"fullscreen"},
       none,
       InterfaceScaling::FIXED,
       {1600, 900}},
      {"full auto",
       with({{"fullscreen", true}}),
       true,
       {},
       none,
       InterfaceScaling::EXPAND,
       {1280, 720}},
      // Leaving fullscreen, then fitting the window.
      {"back to window",
       with({{"window_width", 960}}),
       true,
       {"windowed", "rect"},
       {480, 235, 960, 570},
       InterfaceScaling::EXPAND,
       {1280, 720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDisplay d;
    // Starting in the wanted mode must not set it again, which is why "full auto" expects no
    // calls.
    d.full = c.start_full;
    MenuSettings::apply_display(c.settings, d);
    EXPECT_EQ(d.calls, c.calls);
    EXPECT_EQ(d.placed, c.placed);
    EXPECT_EQ(d.scaling, c.scaling);
    EXPECT_EQ(d.scaling_base, c.base);
  }
}

// The two rounds test one reason each: first no desktop display and not embedded, then a desktop
// display that is embedded. Either is enough to leave the window alone.
TEST(MenuSettingsTest, DisplayIsLeftAloneWithoutADesktopDisplay) {
  for (bool embedded : {false, true}) {
    FakeDisplay d;
    d.desktop = embedded;
    d.is_embedded = embedded;
    // A size that apply_display would not set by itself. Scaling changes are not listed in calls,
    // so this is how the test notices one.
    d.scaling_base = {7, 7};
    MenuSettings::apply_display(with({{"fullscreen", true}}), d);
    EXPECT_TRUE(d.calls.empty());
    EXPECT_EQ(d.scaling_base, (PixelSize{7, 7}));
  }
}

}  // namespace
}  // namespace framework
