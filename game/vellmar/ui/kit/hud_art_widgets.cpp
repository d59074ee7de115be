// The kit's drawn parts: soft shadows, paper grain, the paper card, the copper badge and the
// curved modal header.
#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/goods.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Control;
using engine::ui::vec2;

// Looks the item up in one of two icon tables, chosen by nav, and returns its region of a shared
// texture. An unknown item gives an empty TextureInfo, which callers can test before drawing.
engine::ui::TextureInfo HudArt::item_icon(std::string_view item, bool nav) {
  const Goods::Icon* icon = nav ? Goods::nav_icon(item) : Goods::icon(item);
  if (!icon) return {};
  const engine::ImageTexture t = engine::textures().get(icon->texture);
  // A texture that isn't available gives an empty result too, and the size check keeps the
  // divisions below away from zero.
  if (!t.id || t.width <= 0 || t.height <= 0) return {};
  const float w = float(t.width), h = float(t.height);
  // The size stays in texture pixels while the region becomes fractions of the texture. A 32 by 32
  // icon at (64, 0) in a 256 by 128 texture gets the region 0.25, 0, 0.125, 0.25.
  return {t.id,
          {float(icon->w), float(icon->h)},
          {icon->x / w, icon->y / h, icon->w / w, icon->h / h}};
}

// --- Shadows ---------------------------------------------------------------------------------

void SoftShadowLayer::_draw(engine::ui::Canvas& canvas) {
  const Control* host = internal_host();
  if (auto* b = dynamic_cast<const engine::ui::BaseButton*>(host)) {
    const auto mode = b->draw_mode();
    // Disabled is tested first and so wins over a pressed state. A host that isn't a button never
    // gets here, and its layer keeps the initial opacity of 1.
    opacity_ = b->disabled() ? 0.2f
               : mode == engine::ui::DrawMode::PRESSED || mode == engine::ui::DrawMode::HOVER_PRESSED
                   ? 0.52f
                   : 1.0f;
  }
  // Tested after the opacity is set, so opacity() is up to date even when the layer is too small
  // to paint.
  if (size().x <= 4.0f || size().y <= 4.0f) return;
  canvas.push_modulate({1.0f, 1.0f, 1.0f, opacity_});
  canvas.style(shade, {{2.0f, 2.0f}, size() - vec2(4.0f)});
  canvas.pop_modulate();
}

// Finds the host's layer by name and makes one only if there is none. Calling again with other
// values therefore restyles the same shadow and doesn't stack a second one.
void HudArt::attach_soft_shadow(Control* host, float radius, float blur, float offset_y,
                                float alpha) {
  if (!host) return;
  auto* layer = dynamic_cast<SoftShadowLayer*>(host->internal_child("SoftDropShadow"));
  if (!layer)
    layer = static_cast<SoftShadowLayer*>(
        host->add_internal_child(std::make_unique<SoftShadowLayer>()));
  // An existing layer may have been hidden by button_shadow() with enabled false, so it is shown
  // again here.
  layer->set_visible(true);
  engine::ui::StyleBox shade;
  // The box has no centre and a transparent background, which leaves nothing but its shadow to be
  // seen around the host.
  shade.draw_center = false;
  shade.bg_color = engine::TRANSPARENT;
  shade.corner_radius = radius;
  shade_box(shade, blur, offset_y, alpha);
  layer->shade = shade;
}

// The four presets below step down in blur, drop and strength together, from 16, 6 and 0.28 for a
// modal to 6, 2 and 0.14 for a compact control.
void HudArt::modal_shadow(Control* host, float radius) {
  attach_soft_shadow(host, radius, 16, 6.0f, 0.28f);
}
void HudArt::floating_shadow(Control* host, float radius) {
  attach_soft_shadow(host, radius, 10, 4.0f, 0.23f);
}
void HudArt::card_shadow(Control* host, float radius) {
  attach_soft_shadow(host, radius, 9, 3.5f, 0.19f);
}
void HudArt::compact_shadow(Control* host, float radius) {
  attach_soft_shadow(host, radius, 6, 2.0f, 0.14f);
}
// Turning the shadow off hides the layer and keeps it for the next time; a host that never had one
// doesn't get one just to hide it.
void HudArt::button_shadow(Control* host, bool enabled) {
  if (!host) return;
  if (enabled) return attach_soft_shadow(host, 10, 8, 3.0f, 0.16f);
  if (Control* layer = host->internal_child("SoftDropShadow")) layer->set_visible(false);
}

// --- Paper -------------------------------------------------------------------------------------

PaperGrain::PaperGrain(float opacity) : Control("XuanPaperGrain") {
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_modulate({1.0f, 1.0f, 1.0f, opacity});
}

void PaperGrain::_draw(engine::ui::Canvas& canvas) {
  // Wherever a container placed it, the grain covers its parent, a little in from the edge.
  const Control* parent = parent_control();
  const vec2 area = parent ? parent->size() : size();
  const engine::ui::TextureInfo tile = HudArt::texture(HudArt::XUAN_GRAIN);
  if (!tile || area.x <= 8 || area.y <= 8) return;
  // The box is in the grain's own coordinates, so subtracting its position leads back to the
  // parent's corner. If a container puts the grain at (26, 20) in a parent of 200 by 100, the box
  // starts at (-22, -16) and measures 192 by 92.
  const engine::ui::Rect2 box{-position() + vec2(4.0f), area - vec2(8.0f)};
  // Tiles are drawn whole and the clip cuts those that overrun. With tiles of 64, a box of 192 by
  // 92 takes three columns and two rows, and the second row shows just its top 28 units.
  canvas.push_clip(box);
  for (float y = box.position.y; y < box.end().y; y += tile.size.y)
    for (float x = box.position.x; x < box.end().x; x += tile.size.x)
      canvas.texture({{x, y}, tile.size}, tile.id);
  canvas.pop_clip();
}

void HudArt::attach_paper_grain(Control* host, float opacity) {
  // A host that already has a grain keeps it, with the opacity it was first given.
  if (!host || host->find_child("XuanPaperGrain", false)) return;
  Control* grain = host->add_child(std::make_unique<PaperGrain>(opacity));
  // The grain is added last, so it is moved to index 0 to be drawn before the card's contents.
  host->move_child(grain, 0);
}

namespace {
// Walks every descendant and darkens the text for paper. Only nodes present at the time are
// reached, so contents added later keep their colours until this runs again. A ColorRect is
// recoloured just when it is named "Rule"; others, such as swatches, are left alone.
void ink_inside(engine::Node* node) {
  for (std::size_t i = 0; i < node->child_count(); ++i) {
    engine::Node* n = node->child(i);
    if (auto* check = dynamic_cast<engine::ui::CheckBox*>(n)) {
      for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                            "font_hover_pressed_color", "font_focus_color"})
        check->add_theme_color_override(c, HudArt::INK);
      check->add_theme_stylebox_override("focus", HudArt::focus_ring());
    } else if (auto* label = dynamic_cast<engine::ui::Label*>(n)) {
      label->add_theme_color_override("font_color", HudArt::INK);
    } else if (auto* rule = dynamic_cast<engine::ui::ColorRect*>(n); rule && rule->name() == "Rule") {
      rule->set_color(Color::rgb8(0xAA8053));
    }
    ink_inside(n);
  }
}
}  // namespace

// Each step replaces or reuses what an earlier call left, so a card that has been refilled can be
// passed again to ink its new contents. Call it after the contents are built.
void HudArt::paper_card(engine::ui::PanelContainer* card, vec2 margins) {
  if (!card) return;
  card->add_theme_stylebox_override("panel", frame(PAPER, margins));
  modal_shadow(card, 12);
  attach_paper_grain(card, 0.92f);
  ink_inside(card);
}

// --- Copper badge ------------------------------------------------------------------------------

engine::ui::PanelContainer* HudArt::money_badge(Control* parent, std::string amount_text,
                                                float icon_size, float font_size, bool expand) {
  if (!parent) return nullptr;
  auto* badge = parent->add_child(std::make_unique<engine::ui::PanelContainer>("MoneyBadge"));
  engine::ui::StyleBox s;
  s.bg_color = Color::rgb8(0xF5EDDA);
  s.border_width = 1;
  s.border_color = Color::rgb8(0xD3C098);
  s.corner_radius = 8;
  s.content_margin = {10, 4, 12, 4};
  badge->add_theme_stylebox_override("panel", engine::ui::make_style(s));
  badge->set_size_flags_horizontal(expand ? engine::ui::SIZE_EXPAND_FILL
                                          : engine::ui::SIZE_SHRINK_BEGIN);
  badge->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
  auto* row = badge->add_child(std::make_unique<engine::ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 6);
  row->set_alignment(engine::ui::BoxAlign::CENTER);
  auto* coin = row->add_child(std::make_unique<engine::ui::TextureRect>("Coin"));
  coin->set_texture(item_icon("copper"));
  // The texture's own size is ignored so that icon_size alone decides how large the coin is; the
  // stretch mode keeps its proportions.
  coin->set_ignore_texture_size(true);
  coin->set_stretch_mode(engine::ui::StretchMode::KEEP_ASPECT_CENTERED);
  coin->set_custom_minimum_size({icon_size, icon_size});
  coin->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
  coin->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  auto* amount =
      row->add_child(std::make_unique<engine::ui::Label>("AmountLabel", std::move(amount_text)));
  // The amount is finished text from the caller and must not be looked up as a translation key.
  amount->set_auto_translate(false);
  amount->add_theme_color_override("font_color", INK);
  amount->add_theme_font_size_override("font_size", font_size);
  amount->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
  // The outer panel is returned; to change the amount later, a caller has to find the
  // "AmountLabel" inside it.
  return badge;
}

}  // namespace vellmar
