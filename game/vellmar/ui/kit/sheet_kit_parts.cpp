// The ledger's badges, tiles, chips, buttons, banner and empty state.
#include "engine/ui/button.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Control;
namespace ui = engine::ui;

// Builds the small parts of a sheet: each builder adds a new control under the given parent,
// styles it with flat_box or a HudArt dressing and returns a pointer to what the parent now owns.
// Builders use the parent unchecked, while update_pill and set_banner accept null. Later updates
// rely on the structure made here: update_pill finds the label named "Text", and set_banner shows
// or hides the label's direct parent. Pills and chips take the mouse only when they have a tip to
// show.
ui::PanelContainer* SheetKit::pill(Control* parent, std::string text, std::string_view tone_name,
                                   std::string tip) {
  auto* badge = parent->add_child(std::make_unique<ui::PanelContainer>("Pill"));
  badge->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  badge->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  auto* l = label(badge, {}, 13);
  // The name has to be set before update_pill runs below, since that finds the label by it.
  l->set_name("Text");
  if (tip.empty()) {
    badge->set_mouse_filter(ui::MouseFilter::IGNORE);
  } else {
    badge->set_tooltip_text(std::move(tip));
    badge->set_mouse_filter(ui::MouseFilter::STOP);
  }
  update_pill(badge, std::move(text), tone_name);
  return badge;
}

// Used both to finish a new pill and to change one later. A tone holds three colours, used in
// order as fill, edge and text.
void SheetKit::update_pill(ui::PanelContainer* badge, std::string text, std::string_view tone_name) {
  if (!badge) return;
  const Tone& t = tone(tone_name);
  badge->add_theme_stylebox_override("panel", flat_box(t[0], t[1], 10, {9, 2}));
  if (auto* l = badge->find<ui::Label>("Text")) {
    l->set_text(std::move(text));
    l->add_theme_color_override("font_color", t[2]);
  }
}

namespace {
ui::TextureRect* icon_rect(Control* parent, std::string_view item, float pixels) {
  auto* icon = parent->add_child(std::make_unique<ui::TextureRect>("Icon"));
  icon->set_texture(HudArt::item_icon(item));
  // With the picture's own size ignored, the minimum size set below decides the space, so icons of
  // different resolutions come out equal.
  icon->set_ignore_texture_size(true);
  icon->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_custom_minimum_size({pixels, pixels});
  icon->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  icon->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  icon->set_mouse_filter(ui::MouseFilter::IGNORE);
  return icon;
}
}  // namespace

// `box` is the tile's minimum side and `pixels` the icon's; empty_state, for example, asks for a
// 38 px icon in a 58 px tile. `vacant` picks the paler colours only and does not remove the icon.
ui::PanelContainer* SheetKit::icon_tile(Control* parent, std::string_view item, float box,
                                        float pixels, bool vacant) {
  auto* tile = parent->add_child(std::make_unique<ui::PanelContainer>("IconTile"));
  tile->add_theme_stylebox_override(
      "panel", vacant ? flat_box(Color::rgb8(0xEEE8DA), Color::rgb8(0xD6CBB6), 9, {4, 4})
                      : flat_box(Color::rgb8(0xF2ECDC), Color::rgb8(0xC8B084), 9, {4, 4}));
  tile->set_custom_minimum_size({box, box});
  tile->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  tile->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  tile->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* center = tile->add_child(std::make_unique<ui::CenterContainer>("Center"));
  center->set_mouse_filter(ui::MouseFilter::IGNORE);
  // Without an item a dash fills the place of the icon. It is a symbol and not a translation key,
  // hence no translation.
  if (item.empty())
    label(center, "—", 16, Color::rgb8(0xB2A58E))->set_auto_translate(false);
  else
    icon_rect(center, item, pixels);
  return tile;
}

// `short_of` changes only the edge and the number's colour; the amount is shown as given, so 3
// reads "×3" and 0 reads "×0".
ui::PanelContainer* SheetKit::chip(Control* parent, std::string_view item, int amount,
                                   std::string tip, bool short_of) {
  auto* c = parent->add_child(std::make_unique<ui::PanelContainer>("Chip"));
  c->add_theme_stylebox_override(
      "panel", flat_box(Color::rgb8(0xFBF7EE),
                        short_of ? Color::rgb8(0xD6A28F) : Color::rgb8(0xE0D3B8), 7, {6, 1}));
  c->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  c->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  auto* row = c->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 3);
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  icon_rect(row, item, 22);
  auto* count = label(row, "×" + std::to_string(amount), 14,
                      short_of ? Color::rgb8(0x8A3A2A) : HudArt::INK);
  count->set_name("Amount");
  // The text is already final, so it must not be looked up as a translation key.
  count->set_auto_translate(false);
  count->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  if (tip.empty()) {
    c->set_mouse_filter(ui::MouseFilter::IGNORE);
  } else {
    c->set_tooltip_text(std::move(tip));
    c->set_mouse_filter(ui::MouseFilter::STOP);
  }
  return c;
}

// The tone "close" selects the close dressing, "jade" the dark one, and any other name the light
// one without an error.
ui::Button* SheetKit::small_button(Control* parent, std::string text, std::function<void()> action,
                                   std::string_view tone_name) {
  auto* b = parent->add_child(std::make_unique<ui::Button>("SmallButton", std::move(text)));
  b->add_theme_font_size_override("font_size", 14);
  b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  if (tone_name == "close")
    HudArt::dress_close_button(b, {10, 4});
  else
    HudArt::dress_button(b, tone_name == "jade", {12, 5});
  // An empty action leaves the button unconnected, so the caller can connect `pressed` itself, as
  // guide_card does for its dismiss button.
  if (action) b->pressed.connect(b->tracker(), std::move(action));
  return b;
}

// `active` only picks the dressing at creation. A tab does not change its look when pressed; the
// caller has to rebuild or dress it again.
ui::Button* SheetKit::tab(Control* parent, std::string text, bool active,
                          std::function<void()> action) {
  auto* b = parent->add_child(std::make_unique<ui::Button>("Tab", std::move(text)));
  b->add_theme_font_size_override("font_size", 15);
  HudArt::dress_button(b, active, {16, 7});
  if (action) b->pressed.connect(b->tracker(), std::move(action));
  return b;
}

// Returns the label and not the panel, ready to pass to set_banner. The panel starts hidden and
// stays so until a text is set.
ui::Label* SheetKit::banner(Control* parent) {
  auto* panel = parent->add_child(std::make_unique<ui::PanelContainer>("FeedbackBanner"));
  panel->add_theme_stylebox_override(
      "panel", flat_box(Color::rgb8(0xEDF3E6), Color::rgb8(0x87AD7D), 8, {12, 6}));
  panel->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  panel->set_visible(false);
  auto* l = label(panel, {}, 14, Color::rgb8(0x33543D));
  l->set_autowrap(true);
  return l;
}

void SheetKit::set_banner(ui::Label* l, std::string text) {
  if (!l) return;
  // Read before the text is moved into the label, because a moved-from string can no longer tell
  // whether there was a message.
  const bool show = !text.empty();
  l->set_text(std::move(text));
  if (Control* panel = l->parent_control()) panel->set_visible(show);
}

// The tile uses the vacant colours whether or not an item is named; an empty item shows the dash
// from icon_tile.
ui::VBoxContainer* SheetKit::empty_state(Control* parent, std::string_view item, std::string title,
                                         std::string hint) {
  auto* column = parent->add_child(std::make_unique<ui::VBoxContainer>("EmptyState"));
  column->set_alignment(ui::BoxAlign::CENTER);
  column->set_custom_minimum_size({0, 140});
  column->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  column->add_theme_constant_override("separation", 6);
  auto* tile = icon_tile(column, item, 58, 38, true);
  tile->set_modulate({1, 1, 1, 0.8f});
  // Replaces the left alignment that icon_tile set, to centre the tile over the text.
  tile->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
  auto* t = label(column, std::move(title), 16, HudArt::MUTED);
  t->set_horizontal_alignment(ui::HAlign::CENTER);
  // No label is made for an empty hint, so the column has no extra separation under the title.
  if (!hint.empty()) {
    auto* h = label(column, std::move(hint), 13, HudArt::MUTED);
    h->set_horizontal_alignment(ui::HAlign::CENTER);
    h->set_autowrap(true);
  }
  return column;
}

}  // namespace vellmar
