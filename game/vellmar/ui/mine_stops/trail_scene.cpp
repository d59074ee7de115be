// The trail vignette's painting: every shape follows the picture's size, so a card-sized and a
// ropeway-wide picture show the same landscape.
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

constexpr std::array<int, 11> PINE_POINTS = {1, 2, 4, 5, 6, 33, 35, 36, 37, 38, 39};
constexpr std::array<float, 3> RIDGE_FADE = {0.72f, 0.47f, 0.18f};

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// A white feather with its quill, tilted, outlined in the ink; `d` wide and high about `centre`.
void feather(ui::Canvas& canvas, ui::vec2 centre, float d, Color ink) {
  const float angle = -0.8f;  // leaning to the upper right
  const ui::vec2 along{std::cos(angle), std::sin(angle)}, across{-along.y, along.x};
  auto at = [&](float a, float b) { return centre + along * (a * d) + across * (b * d); };
  // The vane: broad near the tip, a notch cut into its lower edge.
  const std::vector<ui::vec2> vane = {at(-0.30f, 0.0f),  at(-0.18f, 0.13f), at(0.02f, 0.17f),
                                      at(0.06f, 0.10f),  at(0.12f, 0.17f),  at(0.30f, 0.12f),
                                      at(0.44f, 0.0f),   at(0.30f, -0.13f), at(0.05f, -0.17f),
                                      at(-0.20f, -0.12f)};
  canvas.polygon(vane, engine::WHITE);
  canvas.polyline(vane, ink, std::max(1.0f, d * 0.035f), true);
  canvas.polyline({at(-0.46f, 0.0f), at(0.40f, 0.0f)}, ink, std::max(1.0f, d * 0.03f));
}

}  // namespace

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

TrailScene::TrailScene(std::string name) : Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_clip_contents(true);
}

int TrailScene::index_of(std::string_view key) {
  for (std::size_t i = 0; i < KEYS.size(); ++i)
    if (KEYS[i] == key) return int(i);
  return -1;
}

void TrailScene::setup(std::string_view subject, bool show_item) {
  index_ = index_of(subject);
  if (index_ < 0) index_ = index_of(FALLBACK);
  key_ = std::string(KEYS[std::size_t(index_)]);
  show_item_ = show_item;
  // The picture never takes the pointer and keeps inside its rectangle; it is drawn afresh each
  // frame, and icons are sampled smoothly by the interface's renderer.
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_clip_contents(true);
}

void TrailScene::_draw(ui::Canvas& canvas) {
  const float w = size().x, h = size().y;
  if (w < 1.0f || h < 1.0f) return;
  const float s = std::min(w, h);
  const Color ink = INK[std::size_t(index_)], sky = SKY[std::size_t(index_)];
  const float p = 0.73f * float(index_);

  // 1. Sky washing down to cream, and a pale sun.
  {
    const ui::vec2 o = canvas.origin();
    std::vector<engine::Vec2> pts = {{o.x, o.y}, {o.x + w, o.y},     {o.x + w, o.y + h},
                                     {o.x, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}};
    std::vector<Color> cols = {sky, sky, CREAM, sky, CREAM, CREAM};
    canvas.list().add_triangles(std::move(pts), std::move(cols));
  }
  canvas.disc({0.76f * w, 0.22f * h}, 0.115f * s, faded(CREAM, 0.78f));

  // 2. Three ridges, far to near, the nearer ones with pines on their shoulders.
  for (int k = 0; k < 3; ++k) {
    const Color tone = mix(ink, CREAM, RIDGE_FADE[std::size_t(k)]);
    std::vector<ui::vec2> outline;
    outline.reserve(43);
    for (int i = 0; i <= 40; ++i) {
      const float u = float(i) / 40.0f;
      const float y =
          std::min(0.998f, 0.58f + 0.23f * float(k) -
                               0.22f * std::abs(std::cos(std::numbers::pi_v<float> * u)) +
                               0.078f * std::sin(14.0f * u + p + 3.0f * float(k)) +
                               0.028f * std::sin(51.0f * u + float(k)));
      outline.push_back({u * w, h * y});
    }
    std::vector<ui::vec2> shape = outline;
    shape.push_back({w, h});
    shape.push_back({0.0f, h});
    canvas.polygon(shape, tone);
    if (k == 0) continue;
    for (int n : PINE_POINTS) {
      const ui::vec2 foot = outline[std::size_t(n)];
      const float tall = s * (0.04f + 0.11f * std::abs(std::sin(5.3f * float(n) + p)));
      for (int tier = 0; tier < 3; ++tier) {
        const float top = foot.y - tall + float(tier) * tall * 0.26f;
        const float bottom = top + tall * 0.48f;
        const float half = tall * (0.14f + 0.07f * float(tier));
        canvas.triangle({foot.x, top}, {foot.x + half, bottom}, {foot.x - half, bottom}, tone);
      }
    }
  }

  // 3. Two birds high on the left.
  const float wing = 0.035f * s;
  for (const ui::vec2 at : {ui::vec2{0.15f * w, 0.19f * h}, ui::vec2{0.24f * w, 0.25f * h}}) {
    canvas.polyline({{at.x - wing, at.y - wing * 0.5f}, at, {at.x + wing, at.y - wing * 0.5f}},
                    faded(ink, 0.67f), std::max(1.0f, s * 0.012f));
  }

  // 4. The key's item in a cream halo.
  if (!show_item_) return;
  const std::string_view item = ITEMS[std::size_t(index_)];
  if (item.empty() && key_ != "stride") return;
  const float d = std::min(0.76f * w, 0.83f * h);
  const ui::vec2 centre{0.5f * w, 0.48f * h};
  canvas.disc(centre, 0.54f * d, faded(CREAM, 0.45f));
  canvas.ring(centre, 0.54f * d, std::max(1.5f, d * 0.035f), faded(CREAM, 0.9f));
  if (key_ == "stride") {
    feather(canvas, centre, d, ink);
    return;
  }
  const ui::TextureInfo icon = HudArt::item_icon(item);
  if (!icon) return;
  const ui::Rect2 box{centre - ui::vec2(0.5f * d), ui::vec2(d)};
  canvas.texture({box.position + ui::vec2{0.0f, 0.045f * d}, box.size}, icon.id, icon.uv,
                 Color{0.0f, 0.0f, 0.0f, 0.16f});
  canvas.texture(box, icon.id, icon.uv);
}

}  // namespace vellmar
