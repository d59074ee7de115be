// The game's table of settings defaults and the appliers that turn settings into language, audio
// levels and the window. The pickers that settings screens use live in framework/frontend.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "framework/settings/host_platform.hpp"

namespace framework {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// How the interface is fitted to the window: laid out at the base size stretched to the window's
// aspect (EXPAND), or rendered whole at the base size and scaled to the window keeping its aspect
// ratio (FIXED).
enum class InterfaceScaling { EXPAND, FIXED };

// The window as the display applier sees it; the platform back end implements it.
class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  // True with a real display on a desktop computer, outside a web browser.
  virtual bool desktop_display() const = 0;
  // True while the game runs embedded in an editor that owns the window.
  virtual bool embedded() const { return false; }
  // The size of the screen the window is on, and that screen's usable area (less task bars).
  virtual PixelSize screen_size() const = 0;
  virtual PixelRect usable_area() const = 0;
  // The window's inner size, and its size with decorations.
  virtual PixelSize window_size() const = 0;
  virtual PixelSize decorated_size() const = 0;
  virtual bool fullscreen() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void set_window_rect(PixelRect rect) = 0;
  // The project's design resolution.
  virtual PixelSize design_size() const = 0;
  virtual void set_interface_scaling(InterfaceScaling mode, PixelSize base) = 0;
};

// The audio buses as the audio applier sees them.
class AudioBuses {
 public:
  virtual ~AudioBuses() = default;
  virtual bool has_bus(std::string_view name) const = 0;
  virtual void set_bus_volume_db(std::string_view name, double db) = 0;
  virtual void set_bus_mute(std::string_view name, bool muted) = 0;
};

struct LanguageEntry {
  std::string_view locale;
  std::string_view label;
};

namespace MenuSettings {

inline constexpr std::array<PixelSize, 6> WINDOW_SIZES = {
    {{960, 570}, {1280, 760}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};
inline constexpr std::array<LanguageEntry, 2> LANGUAGES = {
    {{"zh_CN", "SETTINGS_LANGUAGE_ZH"}, {"en", "SETTINGS_LANGUAGE_EN"}}};
inline constexpr std::array<std::string_view, 3> QUALITY_LEVELS = {"low", "medium", "high"};
inline constexpr std::array<std::string_view, 3> QUALITY_LABELS = {
    "SETTINGS_QUALITY_LOW", "SETTINGS_QUALITY_MEDIUM", "SETTINGS_QUALITY_HIGH"};
inline constexpr std::array<double, 3> JOYSTICK_SCALES = {1.0, 1.25, 1.5};

// True when there is a real display on a desktop computer, outside a web browser (set by the
// program at start; false until then, as on a headless run).
bool desktop_display();
void set_desktop_display(bool on);

// The defaults table as written (graphics quality "high").
const nlohmann::json& DEFAULTS();
// A copy of the defaults for `platform` ("graphics_quality" "medium" on Android).
nlohmann::json defaults(HostPlatform platform = host_platform());

// "value" as an integer clamped to 0..2 (0 for anything that is not a number).
int joystick_size_index(const nlohmann::json& value);
// The index of a saved quality level in QUALITY_LEVELS; any other text answers "high".
int quality_index(const nlohmann::json& value);
// The locale the interface uses for a saved language: a key of LANGUAGES, else "zh_CN".
std::string_view language_locale(const nlohmann::json& value);

// Each applier reads the settings' current values (`values` holds every key, defaults included).
void apply_language(const nlohmann::json& values);
void apply_audio(const nlohmann::json& values, AudioBuses& buses);
void apply_display(const nlohmann::json& values, DisplayHost& display);
// apply_audio, then apply_display.
void apply(const nlohmann::json& values, AudioBuses* buses, DisplayHost* display);

// A volume percent as bus decibels: 20 log10(max(v / 100, 0.0001)).
double volume_db(int percent);

}  // namespace MenuSettings
}  // namespace framework
