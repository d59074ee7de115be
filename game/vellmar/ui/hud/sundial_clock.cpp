// The sundial clock: caches of what it painted, so owners may call update_state every frame.
#include "game/vellmar/ui/hud/sundial_clock.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

// Translation keys, looked up with engine::tr at paint time. The order is fixed by the index
// update_reading computes from the hour: entry 0 straddles midnight and each following entry
// starts two hours later.
const std::array<std::string_view, 12> SundialClock::SHICHEN = {
    "CLOCK_HOUR_RAT",    "CLOCK_HOUR_OX",      "CLOCK_HOUR_TIGER", "CLOCK_HOUR_RABBIT",
    "CLOCK_HOUR_DRAGON", "CLOCK_HOUR_SNAKE",   "CLOCK_HOUR_HORSE", "CLOCK_HOUR_GOAT",
    "CLOCK_HOUR_MONKEY", "CLOCK_HOUR_ROOSTER", "CLOCK_HOUR_DOG",   "CLOCK_HOUR_PIG"};
// Indexed by Calendar::season, so the order must match its numbering. The badge takes these
// colours only in clear weather; rain and snow have their own.
const std::array<Color, 4> SundialClock::SEASON_COLORS = {
    Color::rgb8(0x5c9868), Color::rgb8(0xc98a3c), Color::rgb8(0xb85f3e), Color::rgb8(0x5a829c)};

namespace {

constexpr Color GOLD_TEXT = Color::rgb8(0xf3d58a);
constexpr Color PURSE = Color::rgba8(0x3b2d26e0);
constexpr Color RULE = Color::rgba8(0xaa805390);

// The parent owns the new label; the returned pointer only borrows it. Auto-translation is off
// because update_reading sets text that is already translated and formatted. Ignoring the mouse
// lets hovering reach the card, which holds the tooltip.
ui::Label* text(ui::Control* parent, const char* name, Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->set_auto_translate(false);
  l->set_vertical_alignment(ui::VAlign::CENTER);
  l->add_theme_color_override("font_color", ink);
  return l;
}

// A label's place and type size at scale k (given at scale 1).
void place(ui::Label* l, ui::Rect2 r, float points, float k) {
  // Always multiplies the scale-1 figures, never the label's current ones, so repeated rescaling
  // cannot accumulate error.
  l->set_position(r.position * k);
  l->set_size(r.size * k);
  l->add_theme_font_size_override("font_size", points * k);
}

}  // namespace

// The paper card: its frame, the hairline rule, the badge's and the purse's rounded boxes.
class SundialClock::Card : public ui::Control {
 public:
  // Only the reference is stored here: the owner builds the card before its labels exist, so
  // weather_label and badge_fill may be read no earlier than _draw.
  explicit Card(SundialClock& owner) : Control("Card"), owner_(owner) {
    frame_ = HudArt::frame(HudArt::PAPER, {OVERLAP + 10, 6});
  }

 protected:
  void _draw(ui::Canvas& c) override {
    const float k = owner_.scale();
    if (frame_) c.style(*frame_, {{0, 0}, size()});
    // The thickness works out as max(1, k) pixels, so a shrunken clock keeps its rule: at k = 0.5
    // it is 2 * 0.5 = 1, at k = 2 it is 2.
    c.rect({ui::vec2(OVERLAP + 10, 27) * k, ui::vec2(CARD_WIDTH - OVERLAP - 20, std::max(1.0f / k, 1.0f)) * k},
           RULE);
    // The badge box follows the label's placed rectangle, grown by one scaled pixel above and
    // below: at scale 1 a label at y 8, 16 high, gets a box at y 7, 18 high.
    const ui::Label* w = owner_.weather_label;
    c.rect({w->position() - ui::vec2(0, k), w->size() + ui::vec2(0, 2 * k)},
           engine::RectStyle{owner_.badge_fill, 6.0f * k});
    // The radius is half the 19 px height, which makes both ends full half circles.
    c.rect({ui::vec2(OVERLAP + 10, 56) * k, ui::vec2(CARD_WIDTH - OVERLAP - 20, 19) * k},
           engine::RectStyle{PURSE, 9.5f * k});
  }

 private:
  SundialClock& owner_;
  ui::StyleBoxRef frame_;
};

// Passes the three fields as they stand at draw time; update_reading writes them. The rectangle
// goes straight to the draw list, so the canvas origin is added here, unlike in Card, which draws
// from {0, 0}. The parameter names must match those the shader declares.
void SundialFace::_draw(ui::Canvas& c) {
  const ui::vec2 s = size();
  const ui::vec2 o = c.origin();
  std::vector<engine::UiShaderParam> params(3);
  params[0].name = "clock_fraction";
  params[0].v[0] = clock_fraction;
  params[1].name = "precipitation";
  params[1].v[0] = precipitation;
  params[2].name = "is_snow";
  params[2].v[0] = is_snow;
  const engine::ShaderId shader = engine::ui_shaders().get(SHADER);
  c.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params), Color::rgb8(0xe4d7b5));
}

SundialClock::SundialClock() : Control("SundialClock") {
  // The widget lets the pointer through; the card and the dial take it for their tooltips.
  set_mouse_filter(ui::MouseFilter::IGNORE);
  auto c = std::make_unique<Card>(*this);
  c->set_mouse_filter(ui::MouseFilter::STOP);
  card = add_child(std::move(c));
  HudArt::attach_paper_grain(card, 0.85f);
  HudArt::floating_shadow(card, 12);
  // The dial sits on the card's left edge, 72 px left of it, over the card.
  auto d = std::make_unique<SundialFace>();
  d->set_mouse_filter(ui::MouseFilter::STOP);
  d->set_z_index(1);
  dial = add_child(std::move(d));

  date_label = text(card, "Date", HudArt::INK);
  year_label = text(card, "Year", HudArt::MUTED);
  year_label->set_horizontal_alignment(ui::HAlign::RIGHT);
  weather_label = text(card, "Weather", HudArt::PEARL);
  weather_label->set_horizontal_alignment(ui::HAlign::CENTER);
  time_label = text(card, "Time", DAY_INK);
  hour_label = text(card, "DoubleHour", HudArt::INK);
  hour_label->set_horizontal_alignment(ui::HAlign::RIGHT);
  auto icon = std::make_unique<ui::TextureRect>("CopperIcon");
  icon->set_ignore_texture_size(true);
  icon->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_mouse_filter(ui::MouseFilter::IGNORE);
  copper_icon = card->add_child(std::move(icon));
  copper_label = text(card, "Copper", GOLD_TEXT);
  copper_label->set_horizontal_alignment(ui::HAlign::RIGHT);
  // Must come last, since it dereferences the card, the dial, the icon and all the labels. It is
  // also what lays out the default size, because set_scale(1) returns early.
  arrange();
}

void SundialClock::set_scale(float k) {
  // Zero and negative factors are ignored, keeping the last good layout; an unchanged factor costs
  // nothing.
  if (k <= 0.0f || k == scale_) return;
  scale_ = k;
  arrange();
}

void SundialClock::arrange() {
  const float k = scale_;
  set_custom_minimum_size({TOTAL_WIDTH * k, TOTAL_HEIGHT * k});
  set_size({TOTAL_WIDTH * k, TOTAL_HEIGHT * k});
  // At scale 1 the card lands at (72, 14), centred in the 108 px height; the dial then starts at x
  // = 0 and covers the card's first 36 px.
  card->set_position({(TOTAL_WIDTH - CARD_WIDTH) * k, (TOTAL_HEIGHT - CARD_HEIGHT) * 0.5f * k});
  card->set_size({CARD_WIDTH * k, CARD_HEIGHT * k});
  dial->set_position({card->position().x - (DIAL_SIZE - OVERLAP) * k, 0});
  dial->set_size({DIAL_SIZE * k, DIAL_SIZE * k});
  // Text column in card coordinates: x = 46 clears the dial's overlap, and w = 140 ends 10 px
  // short of the card's right edge.
  const float x = OVERLAP + 10, w = CARD_WIDTH - x - 10;
  place(date_label, {{x, 7}, {w - 78, 18}}, 12, k);
  place(year_label, {{x + w - 78, 7}, {38, 18}}, 11, k);
  place(weather_label, {{x + w - 36, 8}, {36, 16}}, 11, k);
  place(time_label, {{x, 29}, {80, 26}}, 22, k);
  place(hour_label, {{x + 80, 29}, {w - 80, 26}}, 13, k);
  copper_icon->set_position(ui::vec2(x + 5, 57.5f) * k);
  copper_icon->set_size(ui::vec2(16, 16) * k);
  place(copper_label, {{x + 24, 56}, {w - 32, 19}}, 13, k);
}

// Offsets count from the parent's top-right corner: -286 to -18 across gives the 268 px width, 14
// to 122 down the 108 px height.
void SundialClock::mount_top_right() {
  set_anchors_preset(ui::LayoutPreset::TOP_RIGHT);
  set_offset(ui::SIDE_LEFT, -(18 + TOTAL_WIDTH));
  set_offset(ui::SIDE_RIGHT, -18);
  set_offset(ui::SIDE_TOP, 14);
  set_offset(ui::SIDE_BOTTOM, 14 + TOTAL_HEIGHT);
}

void SundialClock::update_state(const Village& sim) {
  // The braces fill Reading by position, so they must keep its field order.
  update_reading({sim.clock, precipitation_strength(sim), sim.day, sim.copper});
}

// Compares each group's inputs with those last painted and redoes only the groups that differ. The
// caches start at -1, so a first reading with ordinary values paints everything. A language change
// repaints all three text groups, adding 3 to paints, but does not by itself touch the dial.
void SundialClock::update_reading(const Reading& sim) {
  // 1-3: the inputs, the weather and the ten-minute step.
  const double c = std::clamp(sim.clock, 0.0, 1.0);
  const double p = sim.precipitation;
  const std::int64_t s = Calendar::season(sim.day);
  // The code also indexes WORDS: 0 clear, 1 rain, 2 snow. Precipitation of exactly 0.15 still
  // counts as clear.
  const int code = s == 3 && p > 0.15 ? 2 : p > 0.15 ? 1 : 0;
  // Minutes since midnight, rounded down to ten: 0.25 * 144 = 36 gives 360, shown as 06:00. The
  // small addend keeps a product like 35.999999 from falling back a step.
  const std::int64_t m = std::int64_t(std::floor(c * 144.0 + 0.00001)) * 10;
  const std::int64_t hour = std::min<std::int64_t>(23, m / 60), minutes = m % 60;
  // 4: the dial moves only past its thresholds; small steps add up against the last hand-over.
  const bool dial_due =
      std::abs(c - dial_clock_) > 0.0008 || std::abs(p - dial_rain_) > 0.02 || s != dial_season_;
  // 5: a new language redoes every text.
  const bool language = engine::locale() != language_;
  if (language) language_ = engine::locale();
  // 6: date, year and weather.
  if (language || sim.day != day_ || code != weather_) {
    day_ = sim.day;
    weather_ = code;
    ++paints;
    // Days count from 1, so the last day of the fourth season is still year 1 and the next day
    // opens year 2. Days below 1 are treated as day 1.
    const std::int64_t year =
        (std::max<std::int64_t>(sim.day, 1) - 1) / (Calendar::SEASON_DAYS * 4) + 1;
    date_label->set_text(engine::format(engine::tr("CLOCK_DATE"),
                                        {Calendar::season_name(s), Calendar::season_day(sim.day)}));
    year_label->set_text(engine::format(engine::tr("CLOCK_YEAR"), {year}));
    static constexpr std::string_view WORDS[3] = {"CLOCK_CLEAR", "CLOCK_RAIN", "CLOCK_SNOW"};
    const std::string word = engine::tr(WORDS[code]);
    weather_label->set_text(word);
    // Card reads this colour when it next draws.
    badge_fill = code == 2 ? SNOW_BADGE : code == 1 ? RAIN_BADGE : SEASON_COLORS[std::size_t(s)];
    const std::string tip = engine::format("%s  %s", {Calendar::date_text(sim.day), word});
    card->set_tooltip_text(tip);
    dial->set_tooltip_text(engine::format(engine::tr("CLOCK_DIAL"), {tip}));
  }
  // 7: the time and its double hour.
  if (language || m != minute_) {
    minute_ = m;
    ++paints;
    time_label->set_text(engine::format("%02d:%02d", {hour, minutes}));
    // Double hours begin on odd hours: 23 gives 24 / 2 = 12, wrapped to 0, and hour 0 also gives
    // 0; hour 1 gives 1, hour 12 gives 6.
    hour_label->set_text(engine::tr(SHICHEN[std::size_t(((hour + 1) / 2) % 12)]));
    time_label->add_theme_color_override("font_color", hour < 6 ? NIGHT_INK : DAY_INK);
  }
  // 8: the purse.
  if (language || sim.copper != copper_) {
    copper_ = sim.copper;
    ++paints;
    copper_icon->set_texture(HudArt::item_icon("copper"));
    copper_label->set_text(engine::format(engine::tr("SAVE_COPPER"), {sim.copper}));
  }
  // 9: the dial.
  if (dial_due) {
    // A clock threshold of 0.0008 is about 1.15 minutes of shown time, so the dial moves more
    // finely than the ten-minute text. The wrap at midnight is a jump of nearly 1 and passes it at
    // once.
    dial->clock_fraction = float(c);
    dial->precipitation = float(p);
    dial->is_snow = code == 2 ? 1.0f : 0.0f;
    dial_clock_ = c;
    dial_rain_ = p;
    // Starting at -1, this forces the first hand-over even when the clock and precipitation equal
    // their defaults.
    dial_season_ = s;
    ++dial->hand_overs;
  }
}

// Nothing to paint here: the card, dial and labels are children that draw themselves.
void SundialClock::_draw(ui::Canvas&) {}

}  // namespace vellmar
