// The painted town behind the title where the 3D town is not drawn (the web and Android keep
// the still picture): our painted town, which can also drift slowly, lit by the title village's
// clock, which runs 18 times faster than the game's day, under its weather: rain or snow falling,
// the light going grey with it.
#include <algorithm>
#include <cmath>

#include "engine/core/steady_math.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/scene/title/title_backdrop.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

using engine::Color;
using engine::ui::vec2;

constexpr double DAY_SECONDS = 24.0 * 42.0;  // the game's day before its configuration
constexpr double SHOWCASE_RATE = 18.0;
constexpr double DRIFT_PERIOD = 90.0;  // seconds of one slow sway of the view
constexpr float DRIFT_PIXELS = 14.0f;

// The light over the town at a fraction of the day: dawn rose, day clear, dusk amber, night blue.
Color light_at(double clock) {
  struct Key {
    double at;
    Color c;
  };
  static constexpr Key KEYS[] = {{0.0, {0.42f, 0.48f, 0.66f, 1}},
                                 {0.22, {0.46f, 0.50f, 0.66f, 1}},
                                 {0.28, {0.98f, 0.86f, 0.80f, 1}},
                                 {0.36, {1, 1, 1, 1}},
                                 {0.70, {1, 1, 1, 1}},
                                 {0.78, {1.0f, 0.84f, 0.66f, 1}},
                                 {0.86, {0.50f, 0.52f, 0.68f, 1}},
                                 {1.0, {0.42f, 0.48f, 0.66f, 1}}};
  for (std::size_t i = 1; i < std::size(KEYS); ++i) {
    if (clock > KEYS[i].at) continue;
    const Key& a = KEYS[i - 1];
    const Key& b = KEYS[i];
    const float t = float((clock - a.at) / std::max(1e-6, b.at - a.at));
    return {a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t, a.c.b + (b.c.b - a.c.b) * t,
            1.0f};
  }
  return KEYS[0].c;
}

// The sky's weather over the town: how hard it falls (0 dry to 1) and whether as snow.
struct TownWeather {
  double strength = 0.0;
  bool snow = false;
};

TownWeather weather_of(const Village& sim) {
  return {precipitation_strength(sim), Calendar::season(sim.day) == 3};
}

// Overcast: the light goes towards a cool grey as the rain or snow gets heavier.
Color under_weather(Color light, const TownWeather& w) {
  constexpr Color GREY{0.70f, 0.72f, 0.76f, 1.0f};
  const float t = 0.55f * float(std::clamp(w.strength, 0.0, 1.0));
  return {light.r + (GREY.r - light.r) * t, light.g + (GREY.g - light.g) * t,
          light.b + (GREY.b - light.b) * t, 1.0f};
}

// A fixed scatter in [0, 1) for the i-th drop, the same on every platform.
double scatter(std::uint32_t i, std::uint32_t salt) {
  std::uint32_t h = i * 2654435761u ^ salt * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return double(h & 0xFFFFFFu) / double(0x1000000u);
}

constexpr int MOST_DROPS = 140;  // drops on screen at full strength

class PaintedTown final : public engine::ui::Control {
 public:
  PaintedTown() : Control("TitleTown") {
    set_mouse_filter(engine::ui::MouseFilter::IGNORE);
    set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  }
  bool still = true;
  bool live = false;
  double drift_time = 0.0;
  Color light{1, 1, 1, 1};
  TownWeather weather;

 protected:
  void _draw(engine::ui::Canvas& c) override {
    const engine::ImageTexture t = engine::textures().get(TitleScreen::TOWN_PICTURE);
    const vec2 s = size();
    if (!t.id || t.width <= 0 || t.height <= 0) {
      c.rect({{0, 0}, s}, TitleScreen::PAPER);
      return;
    }
    // Cover the screen with the picture's aspect kept, with room for the drift on either side.
    const float room = still ? 0.0f : DRIFT_PIXELS;
    const float scale =
        std::max((s.x + 2 * room) / float(t.width), (s.y + 2 * room) / float(t.height));
    const vec2 shown{float(t.width) * scale, float(t.height) * scale};
    const double phase = 2.0 * 3.14159265358979 * drift_time / DRIFT_PERIOD;
    const float dx = still ? 0.0f : room * float(engine::steady_sin(phase));
    const float dy = still ? 0.0f : 0.4f * room * float(engine::steady_cos(0.7 * phase));
    const vec2 at{0.5f * (s.x - shown.x) + dx, 0.5f * (s.y - shown.y) + dy};
    c.push_clip({{0, 0}, s});
    c.texture({at, shown}, t.id, {0, 0, 1, 1}, still ? Color{1, 1, 1, 1} : light);
    if (!still) _draw_weather(c, s);
    c.pop_clip();
  }

 private:
  // Rain as slanting streaks, snow as slow flakes, falling with the drift's clock.
  void _draw_weather(engine::ui::Canvas& c, vec2 s) const {
    const double strength = std::clamp(weather.strength, 0.0, 1.0);
    const int drops = int(std::lround(MOST_DROPS * strength));
    if (drops <= 0) return;
    c.rect({{0, 0}, s}, Color{0.55f, 0.58f, 0.64f, 0.16f * float(strength)});
    const double fall = weather.snow ? 0.05 : 0.9;  // screen heights a second
    for (int i = 0; i < drops; ++i) {
      const double x0 = scatter(std::uint32_t(i), 1);
      const double phase = scatter(std::uint32_t(i), 2);
      const double speed = fall * (0.8 + 0.4 * scatter(std::uint32_t(i), 3));
      double y = phase + drift_time * speed;
      y -= std::floor(y);
      if (weather.snow) {
        const double sway = 0.012 * engine::steady_sin(drift_time * 0.8 + phase * 6.283);
        const vec2 at{float((x0 + sway) * s.x), float(y * s.y)};
        c.disc(at, 1.6f + 1.2f * float(scatter(std::uint32_t(i), 4)), Color{1, 1, 1, 0.75f});
      } else {
        const vec2 top{float(x0 * s.x), float(y * s.y)};
        c.polyline({top, top + vec2{-4.0f, 16.0f}}, Color{0.86f, 0.89f, 0.94f, 0.55f}, 1.2f);
      }
    }
  }
};

class PaintedTownBackdrop final : public TitleBackdrop {
 public:
  explicit PaintedTownBackdrop(bool still) {
    owned_ = std::make_unique<PaintedTown>();
    town_ = owned_.get();
    town_->still = still;
  }
  std::unique_ptr<engine::ui::Control> take_control() override { return std::move(owned_); }
  void start_showcase(Village& sim) override {
    sim_ = &sim;
    town_->weather = weather_of(sim);
    town_->light = under_weather(light_at(sim.clock), town_->weather);
    town_->show();
  }
  void tick_showcase(double dt) override {
    if (!sim_ || town_->still || !updating_) return;
    sim_->clock += dt * SHOWCASE_RATE / DAY_SECONDS;
    while (sim_->clock >= 1.0) {
      sim_->clock -= 1.0;
      ++sim_->day;
    }
    town_->drift_time += dt;
    town_->weather = weather_of(*sim_);
    town_->light = under_weather(light_at(sim_->clock), town_->weather);
  }
  // Not updating, the town keeps its last picture: the settings card floats over it.
  void set_updating(bool on) override { updating_ = on; }
  bool updating() const override { return updating_; }

 private:
  std::unique_ptr<PaintedTown> owned_;
  PaintedTown* town_ = nullptr;
  Village* sim_ = nullptr;
  bool updating_ = false;
};

}  // namespace

std::unique_ptr<TitleBackdrop> painted_town_backdrop(bool still) {
  return std::make_unique<PaintedTownBackdrop>(still);
}

}  // namespace vellmar
