// Page shortcut buttons: an icon, the caption as tooltip and accessible name, and a key cap
// while the keyboard is the input device.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

using engine::ui::vec2;
using game::Controls;

namespace {

// The navigation symbol of each page that has one.
const std::map<std::string, std::string, std::less<>> PAGE_SYMBOLS = {
    {"行囊", "bag"},    {"营造", "build"},  {"任务", "quest"},
    {"乡民", "people"}, {"乡识", "people"}, {"日报", "news"},
};

engine::ui::TextureInfo page_icon(std::string_view title) {
  if (title == "科技") return HudArt::item_icon("gear");
  if (title == "地图") return HudArt::texture(HudArt::MAP_ICON);
  auto it = PAGE_SYMBOLS.find(title);
  return it == PAGE_SYMBOLS.end() ? engine::ui::TextureInfo{} : HudArt::item_icon(it->second, true);
}

}  // namespace

ShortcutFace::ShortcutFace(engine::ui::BaseButton* button, int k)
    : Control("ShortcutFace"), key(k), button_(button) {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

void ShortcutFace::_draw(engine::ui::Canvas& canvas) {
  const vec2 s = size();
  if (icon) {
    // The button's "icon_max_width" bounds the icon (touch mode draws it larger); 26 by default.
    const float set = button_->theme_constant("icon_max_width");
    const float most = set > 0.0f ? set : 26.0f;
    const float scale = std::min(1.0f, most / std::max(icon.size.x, 1.0f));
    const vec2 d = glm::round(icon.size * std::min(scale, most / std::max(icon.size.y, 1.0f)));
    const vec2 at = glm::round((s - d) * 0.5f);
    canvas.texture({at, d}, icon.id, icon.uv,
                   button_->disabled() ? engine::Color{1, 1, 1, 0.55f} : engine::WHITE);
  }
  // A page without a key has nothing to press: no cap, rather than the word for "unbound".
  cap_drawn_ = Controls::mode() == Controls::KEYBOARD && Controls::bound_key(key) != 0;
  if (!cap_drawn_) return;
  const std::string label = Controls::key_label(key);
  // The disc, 9 in from the corner; a longer key name stretches it to the left into a pill,
  // and one longer than the button is wide is written smaller, so that the name stays inside.
  const float most = std::max(16.0f, s.x - 2.0f);
  cap_size_ = 11.0f;
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, cap_size_);
  engine::TextSize ts = font ? font->measure(label) : engine::TextSize{};
  if (font && ts.width + 8.0f > most) {
    cap_size_ = std::max(7.0f, std::floor(2.0f * cap_size_ * (most - 8.0f) / ts.width) / 2.0f);
    font = engine::fonts().font(engine::FontFace::SANS, cap_size_);
    ts = font ? font->measure(label) : engine::TextSize{};
  }
  const vec2 c = s - vec2(9.0f);
  const float width = std::clamp(std::ceil(ts.width) + 8.0f, 16.0f, most);
  cap_ = {{c.x + 8.0f - width, c.y - 8.0f}, {width, 16.0f}};
  engine::RectStyle disc;
  disc.fill = {0.0f, 0.0f, 0.0f, 0.65f};
  disc.corner_radius = 8;
  canvas.rect(cap_, disc);
  if (!font || label.empty()) return;
  engine::TextStyle text;
  text.size = cap_size_;
  text.color = engine::WHITE;
  canvas.text(glm::round(cap_.center() - vec2(ts.width, ts.height) * 0.5f), label, text);
}

void HudArt::dress_shortcut(engine::ui::Button* b, std::string title, std::string key) {
  if (!b) return;
  const int code = int(engine::key_from_name(key));
  b->set_text("");
  b->set_custom_minimum_size(glm::max(b->custom_minimum_size(), vec2(40, 39)));
  auto* face = b->find_named<ShortcutFace>("ShortcutFace");
  if (!face) face = b->add_child(std::make_unique<ShortcutFace>(b, code));
  face->key = code;
  face->icon = page_icon(title);
  const auto refresh = [b, title, code] {
    auto it = TAB_LABELS.find(title);
    const std::string caption = engine::tr(it == TAB_LABELS.end() ? title : it->second);
    b->set_accessible_name(caption);
    switch (Controls::mode()) {
      case Controls::KEYBOARD:
        b->set_tooltip_text(
            engine::format(engine::tr("HINT_KEYBOARD"), {caption, Controls::key_label(code)}));
        break;
      case Controls::PAD:
        b->set_tooltip_text(engine::format(engine::tr("HINT_PAD_POINTER"), {caption}));
        break;
      default:
        b->set_tooltip_text(caption);
    }
  };
  refresh();
  Controls::watch(*b, refresh);
}

}  // namespace vellmar
