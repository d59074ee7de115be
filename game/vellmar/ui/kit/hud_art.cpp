// The kit's pictures, style boxes, shared theme and dialogue styles.
#include "game/vellmar/ui/kit/hud_art.hpp"

#include "engine/core/log.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/theme_file.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::StyleBox;

// Turns content pictures into nine-patch style boxes and assembles them into the shared theme and
// the dialogue styles. A path goes through texture for the picture and texture_margins for its
// cut; frame joins the two and falls back to plain colours when the picture is missing. The theme
// is built from such boxes once and then shared, while the dialogue styles are put together anew
// on each call. A finished box is varied by changing a copy and making a new style of it, so the
// box it came from keeps its look.
const std::map<std::string, std::string, std::less<>> HudArt::TAB_LABELS = {
    {"行囊", "BOOK_PACK"},     {"营造", "BOOK_BUILD"},    {"任务", "BOOK_QUESTS"},
    {"乡民", "BOOK_PEOPLE"},   {"科技", "BOOK_RECIPES"},  {"地图", "BOOK_MAP"},
    {"历法", "BOOK_CALENDAR"}, {"日报", "BOOK_REPORTS"},  {"操作", "BOOK_CONTROLS"},
    {"设置", "MENU_SETTINGS"}, {"退出", "BOOK_EXIT"},     {"乡识", "BOOK_CONTACTS"},
};

engine::ui::TextureInfo HudArt::texture(std::string_view path) {
  const engine::ImageTexture t = engine::textures().get(path);
  if (!t.id) return {};
  return {t.id, {float(t.width), float(t.height)}};
}

// The cut belongs to the picture and is chosen by its path. A path not listed here, such as
// DIALOGUE_BUBBLE, gets 11 on each side unless the caller replaces it.
std::array<float, 4> HudArt::texture_margins(std::string_view path) {
  if (path == NIGHT) return {22, 22, 22, 22};
  if (path == PAPER || path == LEAF) return {14, 14, 14, 14};
  if (path == AMBER || path == GOLD || path == JADE) return {17, 16, 17, 18};
  if (path == LEDGER || path == HEADING) return {20, 20, 20, 20};
  return {11, 11, 11, 11};
}

HudArt::StyleBoxRef HudArt::frame(std::string_view path, vec2 inner) {
  StyleBox box;
  const engine::ui::TextureInfo t = texture(path);
  box.texture = t.id;
  box.texture_size = t.size;
  box.patch_margin = texture_margins(path);
  box.set_content_margins(inner.x, inner.y);
  if (!t.id) {
    // Not packaged: a plain warm box keeps the interface usable.
    box.bg_color = Color::rgb8(0xF3E9D2);
    box.border_width = 1;
    box.border_color = Color::rgb8(0xB59A6A);
    box.corner_radius = 6;
  }
  return engine::ui::make_style(box);
}

HudArt::StyleBoxRef HudArt::focus_ring() {
  StyleBox ring;
  ring.draw_center = false;
  ring.border_width = 2;
  ring.border_color = Color::rgb8(0xA17744);
  ring.corner_radius = 7;
  return engine::ui::make_style(ring);
}

void HudArt::shade_box(StyleBox& box, float blur, float offset_y, float alpha) {
  box.shadow_color = SHADOW_INK;
  box.shadow_color.a = alpha;
  box.shadow_size = blur;
  box.shadow_offset = {0.0f, offset_y};
}

void HudArt::scroll_gutter(engine::ui::ScrollContainer* scroll, float side) {
  if (!scroll) return;
  StyleBox empty;
  empty.draw_center = false;
  // Left, top, right, bottom: the default side of 6 gives 6, 3, 6 and 9.
  empty.content_margin = {side, 3.0f, side, side + 3.0f};
  scroll->add_theme_stylebox_override("panel", engine::ui::make_style(empty));
}

namespace {

// Tints the picture and the fill alike, so that the change also shows on a box that frame gave a
// plain fill for want of its picture.
HudArt::StyleBoxRef modulated(const HudArt::StyleBoxRef& base, Color m) {
  StyleBox copy = *base;
  copy.texture_modulate = copy.texture_modulate * m;
  copy.bg_color = copy.bg_color * m;
  return engine::ui::make_style(copy);
}

constexpr Color DISABLED_TINT{0.78f, 0.76f, 0.72f, 0.62f};

engine::ui::ThemeRef build_theme() {
  // A copy, so that the settings below do not reach the engine's default theme.
  auto theme = std::make_shared<engine::ui::Theme>(*engine::ui::default_theme());
  std::string why;
  // Loaded before the calls below, so that they win where the file sets the same type and name. A
  // failure is only logged, and the build goes on.
  if (engine::ui::load_theme(HudArt::RANGE_THEME, *theme, &why) != engine::Error::OK)
    engine::log_warning("HUD_ART base theme: " + why);
  const auto amber = HudArt::frame(HudArt::AMBER, {9, 5});
  const auto jade = HudArt::frame(HudArt::JADE, {9, 5});
  for (const char* type : {"Button", "OptionButton", "CheckBox"}) {
    theme->set_stylebox(type, "normal", amber);
    theme->set_stylebox(type, "hover", amber);
    theme->set_stylebox(type, "pressed", jade);
    theme->set_stylebox(type, "hover_pressed", jade);
    theme->set_stylebox(type, "disabled", modulated(amber, DISABLED_TINT));
    theme->set_stylebox(type, "focus", HudArt::focus_ring());
    for (const char* c : {"font_color", "font_hover_color", "font_focus_color"})
      theme->set_color(type, c, HudArt::INK);
    // Light ink goes with the jade face of the two pressed states; the amber states keep the dark
    // INK.
    theme->set_color(type, "font_pressed_color", HudArt::PEARL);
    theme->set_color(type, "font_hover_pressed_color", HudArt::PEARL);
    theme->set_color(type, "font_disabled_color", Color::rgb8(0x625950));
  }
  const auto paper = HudArt::frame(HudArt::PAPER, {14, 9});
  for (const char* type : {"Dialog", "PopupMenu", "PanelContainer"})
    theme->set_stylebox(type, "panel", paper);
  theme->set_stylebox("PopupMenu", "hover", amber);
  theme->set_color("PopupMenu", "font_color", HudArt::INK);
  theme->set_color("PopupMenu", "font_hover_color", HudArt::INK);
  theme->set_stylebox("ProgressBar", "background", HudArt::frame(HudArt::PAPER, {0, 0}));
  theme->set_stylebox("ProgressBar", "fill", HudArt::frame(HudArt::JADE, {0, 0}));
  theme->set_stylebox("ScrollContainer", "panel", engine::ui::empty_style());
  return theme;
}

}  // namespace

const engine::ui::ThemeRef& HudArt::theme() {
  // Built on the first call and kept until the program ends. frame settles on the picture or the
  // plain fill at that moment, so the first call has to come when the textures can be found.
  static const engine::ui::ThemeRef shared = build_theme();
  return shared;
}

framework::DialogueStyles HudArt::dialogue_styles() {
  framework::DialogueStyles s;
  s.paper = frame(PAPER, {0, 0});
  s.paper_grain = texture(XUAN_GRAIN);
  // texture_margins has no entry for the bubble, so its cut is set on a copy. It equals the
  // content margins, which keeps the text off the corners and edges of the frame.
  StyleBox bubble = *frame(DIALOGUE_BUBBLE, {36, 24});
  bubble.patch_margin = {36, 24, 36, 24};
  s.card = engine::ui::make_style(bubble);
  StyleBox compact = *frame(PAPER, {16, 13});
  // Only this card's copy is cut at 21; other PAPER frames keep the 14 of texture_margins.
  compact.patch_margin = {21, 21, 21, 21};
  s.compact_card = engine::ui::make_style(compact);
  StyleBox plaque = *frame(DIALOGUE_NAME, {20, 5});
  plaque.patch_margin = {18, 8, 18, 8};
  s.name = engine::ui::make_style(plaque);
  s.ink = INK;
  s.featured_ink = PEARL;
  s.primary = frame(AMBER, {14, 6});
  s.normal = frame(AMBER, {14, 6});
  s.primary_ink = INK;
  s.focus = focus_ring();
  s.bind_choice_hint = &HudArt::bind_choice_hint;
  // pad_badge adds a new child each time, so this is to be called once for a button.
  s.bind_choice_button = [](engine::ui::Button* button, std::string_view glyph, bool focus_only) {
    pad_badge(button, glyph, focus_only);
  };
  return s;
}

}  // namespace vellmar
