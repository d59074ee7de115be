// Stands in for the town's showcase behind the title (the town issue replaces it with the town
// scene's showcase mode): our painted town, drifting slowly and lit by the title village's
// clock, which runs 18 times faster than the game's day.
#include <algorithm>
#include <cmath>

#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/control.hpp"
#include "engine/core/steady_math.hpp"
#include "game/vellmar/scene/title/title_backdrop.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"
#include "game/vellmar/village/village.hpp"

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
  static constexpr Key KEYS[] = {{0.0, {0.42f, 0.48f, 0.66f, 1}},  {0.22, {0.46f, 0.50f, 0.66f, 1}},
                                 {0.28, {0.98f, 0.86f, 0.80f, 1}}, {0.36, {1, 1, 1, 1}},
                                 {0.70, {1, 1, 1, 1}},             {0.78, {1.0f, 0.84f, 0.66f, 1}},
                                 {0.86, {0.50f, 0.52f, 0.68f, 1}}, {1.0, {0.42f, 0.48f, 0.66f, 1}}};
  for (std::size_t i = 1; i < std::size(KEYS); ++i) {
    if (clock > KEYS[i].at) continue;
    const Key& a = KEYS[i - 1];
    const Key& b = KEYS[i];
    const float t = float((clock - a.at) / std::max(1e-6, b.at - a.at));
    return {a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t,
            a.c.b + (b.c.b - a.c.b) * t, 1.0f};
  }
  return KEYS[0].c;
}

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
    c.pop_clip();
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
    town_->light = light_at(sim.clock);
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
    town_->light = light_at(sim_->clock);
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
