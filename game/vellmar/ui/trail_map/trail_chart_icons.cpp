// The route chart's room icons: a wolf's head for a hunt, a cable car on its rope for a lift, a
// flag on a pole for the start, and the vignette's item for the other rooms.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"
#include "game/vellmar/ui/trail_map/trail_chart.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Maps a point of the 64-unit drawing box onto the disc.
struct Box {
  ui::vec2 centre;
  float scale;
  ui::vec2 operator()(float x, float y) const {
    return {centre.x + (x - 32.0f) * scale, centre.y + (y - 32.0f) * scale};
  }
  std::vector<ui::vec2> path(std::initializer_list<ui::vec2> pts) const {
    std::vector<ui::vec2> out;
    for (const ui::vec2 p : pts) out.push_back((*this)(p.x, p.y));
    return out;
  }
};

constexpr Color DARK = Color::rgb8(0x3a3128);
constexpr Color GREY = Color::rgb8(0x6f675d);
constexpr Color LIGHT = Color::rgb8(0xf6efe0);

void wolf(ui::Canvas& c, const Box& b) {
  // Ears, the broad skull narrowing to the muzzle, a pale cheek ruff, eyes and nose.
  c.polygon(b.path({{14, 8}, {24, 20}, {17, 26}}), GREY);
  c.polygon(b.path({{50, 8}, {40, 20}, {47, 26}}), GREY);
  c.polygon(b.path({{12, 24}, {22, 16}, {42, 16}, {52, 24}, {50, 36}, {40, 46}, {35, 56},
                    {29, 56}, {24, 46}, {14, 36}}),
            GREY);
  c.polygon(b.path({{16, 10}, {22, 19}, {18, 22}}), Color::rgb8(0xc99b88));
  c.polygon(b.path({{48, 10}, {42, 19}, {46, 22}}), Color::rgb8(0xc99b88));
  c.polygon(b.path({{20, 38}, {27, 36}, {32, 44}, {37, 36}, {44, 38}, {38, 48}, {32, 56},
                    {26, 48}}),
            LIGHT);
  c.polygon(b.path({{21, 29}, {28, 27}, {27, 31}}), Color::rgb8(0xf0c44a));
  c.polygon(b.path({{43, 29}, {36, 27}, {37, 31}}), Color::rgb8(0xf0c44a));
  c.disc(b(32, 52), 3.2f * b.scale, DARK);
  c.polyline(b.path({{26, 22}, {32, 25}, {38, 22}}), DARK, std::max(1.0f, 1.6f * b.scale));
}

void cable_car(ui::Canvas& c, const Box& b) {
  const float w = std::max(1.0f, 2.4f * b.scale);
  // The rope across the box, the hanger and its wheel, then the cabin with two windows.
  c.polyline(b.path({{4, 12}, {60, 6}}), DARK, w);
  c.disc(b(32, 9), 3.4f * b.scale, DARK);
  c.polyline(b.path({{32, 9}, {32, 24}}), DARK, w);
  c.polyline(b.path({{24, 24}, {40, 24}}), DARK, w);
  c.polygon(b.path({{14, 26}, {50, 26}, {52, 54}, {12, 54}}), Color::rgb8(0xb5462f));
  c.polygon(b.path({{12, 46}, {52, 46}, {52, 54}, {12, 54}}), Color::rgb8(0x7e2f22));
  c.polygon(b.path({{18, 31}, {30, 31}, {30, 42}, {17, 42}}), LIGHT);
  c.polygon(b.path({{34, 31}, {46, 31}, {47, 42}, {34, 42}}), LIGHT);
}

void flag_on_pole(ui::Canvas& c, const Box& b) {
  // A mound, the pole, and a swallow-tailed pennant blowing to the right.
  c.polygon(b.path({{10, 58}, {20, 50}, {44, 50}, {54, 58}}), Color::rgb8(0x6b7d4f));
  c.polyline(b.path({{22, 54}, {22, 6}}), DARK, std::max(1.0f, 2.8f * b.scale));
  c.disc(b(22, 6), 2.6f * b.scale, Color::rgb8(0xe6bb68));
  c.polygon(b.path({{23, 9}, {50, 13}, {42, 20}, {52, 28}, {23, 28}}), Color::rgb8(0xc23b2c));
}

}  // namespace

void draw_room_icon(ui::Canvas& canvas, std::string_view key, ui::vec2 centre, float radius) {
  if (radius <= 0.5f) return;
  canvas.disc(centre, radius, room_tint(key));
  const Box box{centre, 1.5f * radius / 64.0f};
  if (key == "hunt") return wolf(canvas, box);
  if (key == "lift") return cable_car(canvas, box);
  if (key == "start") return flag_on_pole(canvas, box);
  const int i = TrailScene::index_of(key);
  if (i < 0 || TrailScene::ITEMS[std::size_t(i)].empty()) return;
  const ui::TextureInfo icon = HudArt::item_icon(TrailScene::ITEMS[std::size_t(i)]);
  if (!icon) return;
  const float side = 1.84f * radius;
  canvas.texture({centre - ui::vec2(0.5f * side), ui::vec2(side)}, icon.id, icon.uv);
}

}  // namespace vellmar
