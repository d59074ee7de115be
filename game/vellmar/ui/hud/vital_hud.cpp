// The vital bars: two captioned bars with readouts, repainted only when a rounded-up value moves.
#include "game/vellmar/ui/hud/vital_hud.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Shows health and stamina as two rows whose controls are all created in the constructor. The
// owner passes the village to update_state, which compares rounded-up values with the last painted
// ones and writes a changed row's range, value, colour and text into its bar and readout. VitalBar
// then draws from those fields alone and knows nothing of the player.
constexpr float CAPTION_W = 58.0f, BAR_H = 10.0f, READOUT_W = 56.0f;

// Automatic translation stays on here, since the captions are set as translation keys; the numeric
// readouts turn it off themselves.
ui::Label* text(ui::Control* parent, const char* name, ui::vec2 at, ui::vec2 size, float points) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->set_position(at);
  l->set_size(size);
  l->set_vertical_alignment(ui::VAlign::CENTER);
  l->add_theme_font_size_override("font_size", points);
  l->add_theme_color_override("font_color", HudArt::INK);
  return l;
}

}  // namespace

void VitalBar::_draw(ui::Canvas& c) {
  const ui::vec2 s = size();
  c.rect({{0, 0}, s},
         engine::RectStyle{Color::rgba8(0x3e353240), s.y * 0.5f, 1.0f, Color::rgba8(0x3e353266)});
  const double span = max - min;
  // An empty or reversed range gives an empty bar instead of a division by zero.
  const double k = span > 0 ? std::clamp((value - min) / span, 0.0, 1.0) : 0.0;
  // The fill sits 1 px inside the groove: a 90 px bar at half value gets 0.5 * 88 = 44 px.
  if (k > 0) c.rect({{1, 1}, {float(k) * (s.x - 2), s.y - 2}}, engine::RectStyle{fill, s.y * 0.5f});
  if (tick >= 0) {
    // The fatigue mark: 3 px wide, 1.5 px beyond the bar above and below.
    const float x = float(tick) * s.x;
    // The tick is centred on its fraction of the full width, so 0.3 of 90 px is 27 and the mark
    // spans 25.5 to 28.5.
    c.rect({{x - 1.5f, -1.5f}, {3.0f, s.y + 3.0f}}, VitalHud::TICK);
  }
}

VitalHud::VitalHud() : Control("VitalHud") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_custom_minimum_size({WIDTH, HEIGHT});
  frame_ = HudArt::frame(HudArt::PAPER, {12, 8});
  // The bar gets what the caption, readout and margins leave: 228 - 24 - 58 - 56 = 90 px, from x
  // 70 to 160. The readout then ends at 216, 12 px from the edge.
  const float left = 12.0f, bar_x = left + CAPTION_W, bar_w = WIDTH - 24 - CAPTION_W - READOUT_W;
  const float rows[2] = {8.0f, 36.0f};
  const char* captions[2] = {"VITAL_HEALTH", "VITAL_STAMINA"};
  for (int i = 0; i < 2; ++i) {
    text(this, i ? "StaminaCaption" : "HealthCaption", {left, rows[i]}, {CAPTION_W, 22}, 13)
        ->set_text(captions[i]);
    auto* bar = add_child(std::make_unique<VitalBar>(i ? "StaminaBar" : "HealthBar"));
    // The 6 px offset centres the 10 px bar in its 22 px row.
    bar->set_position({bar_x, rows[i] + 6});
    bar->set_size({bar_w, BAR_H});
    // Hovering the stamina bar shows the fatigue threshold; the health bar lets it through.
    bar->set_mouse_filter(i ? ui::MouseFilter::PASS : ui::MouseFilter::IGNORE);
    ui::Label* readout = text(this, i ? "StaminaValue" : "HealthValue", {bar_x + bar_w, rows[i]},
                              {READOUT_W, 22}, 13);
    readout->set_auto_translate(false);
    readout->set_horizontal_alignment(ui::HAlign::RIGHT);
    (i ? stamina_bar : health_bar) = bar;
    (i ? stamina_text : health_text) = readout;
  }
  HudArt::floating_shadow(this, 12);
}

// The stored values start at -999, so the first call normally paints both rows. A missing record
// entry reads as full.
void VitalHud::update_state(const Village& sim) {
  const double max_stamina = Homestead::max_stamina();
  const double tired = Homestead::tired_stamina();
  const double hp = engine::get_real(sim.player, "hp", double(MAX_HP));
  const double stamina = engine::get_real(sim.player, "stamina", max_stamina);
  // Rounding up keeps a remainder visible: 0.4 health reads 1, and 0 appears only when nothing is
  // left. A drop from 50.9 to 50.1 still reads 51 and leaves the row alone.
  const auto h = std::int64_t(std::ceil(hp));
  const auto s = std::int64_t(std::ceil(stamina));
  if (h != health_) {
    health_ = h;
    ++paints;
    health_bar->min = 0;
    health_bar->max = MAX_HP;
    health_bar->value = std::clamp(hp, 0.0, double(MAX_HP));
    // The low colour goes by the rounded number, so 30 is low while 30.2 reads 31 and is not.
    health_bar->fill = h <= 30 ? HEALTH_LOW : HEALTH;
    health_text->set_text(engine::format("%d/%d", {h, std::int64_t(MAX_HP)}));
  }
  if (s != stamina_) {
    stamina_ = s;
    ++paints;
    stamina_bar->min = 0;
    stamina_bar->max = max_stamina;
    // std::clamp needs its upper bound to be no less than the lower one, hence the inner max for a
    // negative maximum.
    stamina_bar->value = std::clamp(stamina, 0.0, std::max(0.0, max_stamina));
    stamina_text->set_text(engine::format("%d/%d", {s, std::int64_t(max_stamina)}));
    stamina_bar->set_tooltip_text(
        engine::format(engine::tr("HUD_FATIGUE_THRESHOLD"), {std::int64_t(tired)}));
    // A tired level of 15 out of 100 puts the mark at 0.15 of the width. Without a positive
    // maximum it goes to the left edge, avoiding a division by zero.
    stamina_bar->tick = max_stamina > 0 ? std::clamp(tired / max_stamina, 0.0, 1.0) : 0.0;
    // The colour follows the unrounded stamina: 14.5 reads 15 but is still tired.
    stamina_bar->fill = stamina <= 0 ? EXHAUSTED : stamina < tired ? TIRED : RESTED;
  }
}

void VitalHud::_draw(ui::Canvas& c) {
  if (frame_) c.style(*frame_, {{0, 0}, size()});
}

}  // namespace vellmar
