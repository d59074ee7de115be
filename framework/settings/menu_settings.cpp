// Defaults of the player's settings and the appliers for language, audio and the window.
#include "framework/settings/menu_settings.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"

namespace framework::MenuSettings {

using engine::Value;

namespace {
// Turns a JSON object of settings into calls on the engine's locale, the audio buses and the
// window. The appliers look up their keys through small readers that replace a missing or mistyped
// value and clamp numbers, so odd input still gives a usable result. apply covers audio and
// display, skipping a null pointer; language needs its own apply_language call. apply_display asks
// its DisplayHost about the desktop and does not read the flag below.
bool g_desktop_display = false;
}

bool desktop_display() { return g_desktop_display; }
void set_desktop_display(bool on) { g_desktop_display = on; }

const Value& DEFAULTS() {
  static const Value table = {
      {"master_volume", 80},        {"music_volume", 80},       {"muted", false},
      {"fullscreen", false},        {"window_width", -1},       {"language", "zh_CN"},
      {"graphics_quality", "high"}, {"virtual_joystick", true}, {"joystick_size", 0},
  };
  return table;
}

Value defaults(HostPlatform platform) {
  // Copied because the table is one static object shared by every caller.
  Value copy = DEFAULTS();
  if (platform == HostPlatform::ANDROID) copy["graphics_quality"] = "medium";
  return copy;
}

namespace {

// Clamps while still a double, since casting an out-of-range double to int is undefined. With
// 0..2, 2.9 gives 2 and 1e300 also gives 2; NaN and infinity give the fallback.
int clamped_int(const Value& v, int lo, int hi, int fallback) {
  if (!v.is_number()) return fallback;
  const double x = v.get<double>();
  if (!std::isfinite(x)) return fallback;
  return static_cast<int>(std::clamp(std::trunc(x), double(lo), double(hi)));
}

int member_int(const Value& values, const char* key, int lo, int hi, int fallback) {
  auto it = values.find(key);
  return it == values.end() ? fallback : clamped_int(*it, lo, hi, fallback);
}

bool member_bool(const Value& values, const char* key) {
  auto it = values.find(key);
  return it != values.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

int joystick_size_index(const Value& value) { return clamped_int(value, 0, 2, 0); }

int quality_index(const Value& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < QUALITY_LEVELS.size(); ++i)
      if (QUALITY_LEVELS[i] == text) return static_cast<int>(i);
  }
  // Index of "high" in QUALITY_LEVELS; it must follow any reordering there. Non-text values end
  // here too.
  return 2;
}

// Answers the table's own view, not one into `value`, so the result stays valid after a temporary
// value is gone.
std::string_view language_locale(const Value& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& entry : LANGUAGES)
      if (entry.locale == text) return entry.locale;
  }
  return LANGUAGES[0].locale;
}

// The floor keeps log10 away from zero: 100 gives 0 dB, 50 about -6 dB and 0 gives -80 dB.
double volume_db(int percent) { return 20.0 * std::log10(std::max(percent / 100.0, 0.0001)); }

void apply_language(const Value& values) {
  auto it = values.find("language");
  engine::set_locale(language_locale(it == values.end() ? Value() : *it));
}

void apply_audio(const Value& values, AudioBuses& buses) {
  const int master = member_int(values, "master_volume", 0, 100, 80);
  buses.set_bus_volume_db("Master", volume_db(master));
  // Zero percent is only -80 dB, so it is muted as well.
  buses.set_bus_mute("Master", member_bool(values, "muted") || master == 0);
  if (buses.has_bus("Music")) {
    const int music = member_int(values, "music_volume", 0, 100, 80);
    buses.set_bus_volume_db("Music", volume_db(music));
    buses.set_bus_mute("Music", music == 0);
  }
}

void apply_display(const Value& values, DisplayHost& display) {
  if (!display.desktop_display() || display.embedded()) return;
  const PixelSize native = display.screen_size();
  const int width = member_int(values, "window_width", -1, 1 << 20, -1);
  // -1 and any width not in WINDOW_SIZES keep the screen's own size as target.
  PixelSize target = native;
  for (const auto& size : WINDOW_SIZES)
    if (size.width == width) target = size;
  const bool want_fullscreen = member_bool(values, "fullscreen");

  if (want_fullscreen) {
    if (!display.fullscreen()) display.set_fullscreen(true);
    if (width > 0) {
      display.set_interface_scaling(InterfaceScaling::FIXED, target);
      return;
    }
  } else if (display.fullscreen()) {
    display.set_fullscreen(false);
  }
  // Also undoes a FIXED scaling left by an earlier call.
  display.set_interface_scaling(InterfaceScaling::EXPAND, display.design_size());
  // Width 0 leaves the window's size and position alone.
  if (want_fullscreen || width == 0) return;

  const PixelRect usable = display.usable_area();
  const PixelSize inner = display.window_size();
  const PixelSize outer = display.decorated_size();
  const int avail_w = usable.width - std::max(0, outer.width - inner.width);
  const int avail_h = usable.height - std::max(0, outer.height - inner.height);
  if (avail_w <= 0 || avail_h <= 0 || target.width <= 0 || target.height <= 0) return;

  // Shrinks to fit but never enlarges, keeping the aspect ratio: a 3840x2160 target with 1920x1080
  // available gets factor 0.5 and becomes 1920x1080.
  const double factor =
      std::min({1.0, double(avail_w) / target.width, double(avail_h) / target.height});
  const PixelSize fitted{static_cast<int>(target.width * factor),
                         static_cast<int>(target.height * factor)};
  // A window already of this size is not centred again, so it stays where it was moved.
  if (inner == fitted) return;
  display.set_window_rect({usable.x + (usable.width - fitted.width) / 2,
                           usable.y + (usable.height - fitted.height) / 2, fitted.width,
                           fitted.height});
}

void apply(const Value& values, AudioBuses* buses, DisplayHost* display) {
  if (buses) apply_audio(values, *buses);
  if (display) apply_display(values, *display);
}

}  // namespace framework::MenuSettings
