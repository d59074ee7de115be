// Building the saved looks' cards, the add card, the empty box and the clipped label.
#include "game/vellmar/characters/creator/preset_cards.hpp"

#include <algorithm>

#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/creator/look_stage.hpp"
#include "game/vellmar/characters/creator/skin_art.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::vec2;

// Builds the widgets of a saved-look list: a picture card, a card for adding a look, a box for an
// empty list and a label that shortens its text to fit. Both cards stack their content under a
// flat button that takes the clicks, so the decoration is set to ignore the mouse. The builders
// attach what they make to the given parent and hand back plain pointers for the caller to use,
// not to delete. The label works out its cut text anew on each draw, from the current width and
// translation.
ClippedLabel::ClippedLabel(std::string name, std::string t, float size, Color c)
    : Control(std::move(name)), text(std::move(t)), font_size(size), color(c) {
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

std::string ClippedLabel::shown() const {
  const std::string full = translated(text);
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, font_size);
  // Before layout the width is 0, and there the full text is returned rather than cut down to
  // nothing.
  if (!font || size().x <= 0.0f || font->measure(full).width <= size().x) return full;
  // Cutting is done on whole code points, because dropping single bytes could split a UTF-8
  // character.
  std::u32string cps = engine::utf8_to_utf32(full);
  while (!cps.empty()) {
    // One character goes before the first test, since the full text is already known not to fit.
    // Each round measures the text with the ellipsis added, so the ellipsis itself also has to
    // fit.
    cps.pop_back();
    std::string cut;
    for (char32_t c : cps) engine::append_utf8(cut, c);
    cut += "…";
    if (font->measure(cut).width <= size().x) return cut;
  }
  // Reached when even one character plus the ellipsis is too wide; the ellipsis is returned even
  // if it does not fit either.
  return "…";
}

vec2 ClippedLabel::_minimum_size() const {
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, font_size);
  // The minimum width is 0, so a long name cannot widen the card and is cut instead. Without a
  // font the height is estimated: size 14 gives 18.2 px.
  return {0.0f, font ? std::ceil(font->line_height()) : font_size * 1.3f};
}

void ClippedLabel::_draw(ui::Canvas& canvas) {
  const std::string s = shown();
  engine::Font* font = engine::fonts().font(engine::FontFace::SANS, font_size);
  if (!font || s.empty()) return;
  engine::TextStyle style;
  style.size = font_size;
  style.color = color;
  const float w = font->measure(s).width;
  // Rounded down to whole pixels: text 61 wide in a label of 100 starts at 19, not 19.5.
  const float x = centred ? std::floor((size().x - w) / 2) : 0.0f;
  canvas.text({x, std::floor((size().y - font->line_height()) / 2)}, s, style);
}

namespace {

ui::StyleBoxRef empty_style() {
  ui::StyleBox b;
  // With no fill and no texture, the button leaves the picture under it visible.
  b.draw_center = false;
  return ui::make_style(b);
}

// The flat button over a whole picture stack.
ui::Button* hit_button(ui::Control* parent, std::string name, std::string accessible) {
  auto* hit = parent->add_child(std::make_unique<ui::Button>(std::move(name)));
  hit->set_accessible_name(std::move(accessible));
  // These states are all emptied so that no default face covers the picture on hover or press;
  // keyboard focus still shows through the ring set next.
  for (const char* s : {"normal", "hover", "pressed", "hover_pressed"})
    hit->add_theme_stylebox_override(s, empty_style());
  hit->add_theme_stylebox_override("focus", HudArt::focus_ring());
  hit->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  hit->set_focus_mode(ui::FocusMode::ALL);
  hit->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  HudArt::pad_badge(hit, "A", true);
  return hit;
}

ui::PanelContainer* leaf_card(ui::Control* parent, vec2 min) {
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>("PresetCard"));
  card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {8, 8}));
  card->set_custom_minimum_size(min);
  HudArt::card_shadow(card);
  return card;
}

}  // namespace

PresetCards::Built PresetCards::card(ui::Control* parent, const std::string& label,
                                     const engine::Value& look, const std::string& badge,
                                     bool selected, std::function<void()> action,
                                     std::function<void()> remove) {
  Built out;
  // Tests the callback before it is moved into the button further down. The removable size is 24
  // px taller, which makes room for that button.
  out.card = leaf_card(parent, remove ? CARD_REMOVABLE : CARD);
  auto* column = out.card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 5);
  auto* frame = column->add_child(std::make_unique<ui::PanelContainer>("PreviewFrame"));
  frame->set_custom_minimum_size({100, 96});
  // The frame takes the height that the label and the remove button leave over.
  frame->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  ui::StyleBox back;
  // Selection shows in three places: this tint, the border below and the tick mark laid over the
  // picture.
  back.bg_color = selected ? Color::rgb8(0xEEF2E6) : Color::rgb8(0xF2ECDC);
  back.corner_radius = 8;
  if (selected) {
    back.border_width = 2;
    back.border_color = SELECTED_BORDER;
  }
  frame->add_theme_stylebox_override("panel", ui::make_style(back));
  auto* stack = frame->add_child(std::make_unique<ui::Control>("Stack"));
  stack->set_custom_minimum_size({96, 92});
  stack->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* preview = stack->add_child(std::make_unique<PresetPreview>());
  preview->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  // The picture is drawn once the card is in the tree.
  if (preview->is_inside_tree())
    preview->render_look(look);
  else
    preview->tree_entered.connect(preview->tracker(),
                                  [preview, look] { preview->render_look(look); });
  if (selected) {
    auto* mark = stack->add_child(std::make_unique<AlbumMark>());
    mark->selected = true;
    mark->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  }
  if (!badge.empty()) {
    auto* chip = stack->add_child(std::make_unique<ui::PanelContainer>("Badge"));
    ui::StyleBox b;
    b.bg_color = Color::rgba8(0x4A3A2ECC);
    b.corner_radius = 5;
    b.content_margin = {5, 1, 5, 1};
    chip->add_theme_stylebox_override("panel", ui::make_style(b));
    chip->set_position({4, 4});
    // Lets clicks on the badge through to the card's button, which covers the whole stack.
    chip->set_mouse_filter(ui::MouseFilter::IGNORE);
    auto* text = chip->add_child(std::make_unique<ui::Label>("BadgeText", badge));
    text->add_theme_font_size_override("font_size", 11);
    text->add_theme_color_override("font_color", HudArt::PEARL);
  }
  // Added after the preview, mark and badge, so it comes last among the stack's children.
  out.hit = hit_button(stack, "CardButton", label);
  // The label is a look's own name, so it must not be looked up as a translation key. The name
  // below the picture is treated the same way.
  out.hit->set_auto_translate(false);
  out.hit->pressed.connect(out.hit->tracker(), std::move(action));
  auto* name =
      column->add_child(std::make_unique<ClippedLabel>("Label", label, 14.0f, HudArt::INK));
  name->set_auto_translate(false);
  name->centred = true;
  // An empty std::function tests false, so such a card gets no button and out.remove stays null.
  if (remove) {
    auto* b = column->add_child(std::make_unique<ui::Button>("RemoveButton", "PRESET_REMOVE"));
    b->add_theme_font_size_override("font_size", 13);
    HudArt::dress_button(b, false, {8, 2}, false);
    // Normal, focused and pressed share one ink; the two hover colours are set apart below.
    for (const char* c : {"font_color", "font_focus_color", "font_pressed_color"})
      b->add_theme_color_override(c, REMOVE_INK);
    b->add_theme_color_override("font_hover_color", Color::rgb8(0xB83A2E));
    b->add_theme_color_override("font_hover_pressed_color", Color::rgb8(0xB83A2E));
    b->set_cursor_shape(engine::CursorShape::POINTING_HAND);
    b->pressed.connect(b->tracker(), std::move(remove));
    out.remove = b;
  }
  return out;
}

PresetCards::Built PresetCards::add_card(ui::Control* parent, std::function<void()> action) {
  Built out;
  out.card = leaf_card(parent, CARD);
  auto* stack = out.card->add_child(std::make_unique<ui::Control>("Stack"));
  // This and the containers inside it ignore the mouse, so a click on the plus sign or caption
  // still reaches the button.
  stack->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* centre = stack->add_child(std::make_unique<ui::CenterContainer>("Centre"));
  centre->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  centre->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* column = centre->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->set_mouse_filter(ui::MouseFilter::IGNORE);
  // The sign is literal text and is kept out of translation, unlike the caption, which is a key.
  auto* plus = column->add_child(std::make_unique<ui::Label>("Plus", "＋"));
  plus->set_auto_translate(false);
  plus->add_theme_font_size_override("font_size", 34);
  plus->add_theme_color_override("font_color", Color::rgb8(0x4A8E5F));
  plus->set_horizontal_alignment(ui::HAlign::CENTER);
  auto* caption = column->add_child(std::make_unique<ui::Label>("Caption", "PRESET_ADD"));
  caption->add_theme_font_size_override("font_size", 14);
  caption->add_theme_color_override("font_color", HudArt::INK);
  caption->set_horizontal_alignment(ui::HAlign::CENTER);
  out.hit = hit_button(stack, "AddPreset", "PRESET_ADD");
  // Raises the button above the centred content in the same stack.
  out.hit->set_z_index(1);
  out.hit->pressed.connect(out.hit->tracker(), std::move(action));
  return out;
}

ui::Control* PresetCards::empty_box(ui::Control* parent, const std::string& message) {
  auto* centre = parent->add_child(std::make_unique<ui::CenterContainer>("EmptyState"));
  // Width 0 leaves the horizontal size to the expand flag; only the height has a floor, so a short
  // message still fills a visible area.
  centre->set_custom_minimum_size({0, 220});
  centre->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* panel = centre->add_child(std::make_unique<ui::PanelContainer>("EmptyBox"));
  ui::StyleBox b;
  b.bg_color = {0.95f, 0.93f, 0.87f, 0.72f};
  b.border_width = 1;
  b.border_color = {0.76f, 0.7f, 0.58f, 0.55f};
  b.corner_radius = 12;
  b.set_content_margins(28, 20);
  panel->add_theme_stylebox_override("panel", ui::make_style(b));
  auto* text = panel->add_child(std::make_unique<ui::Label>("Message", message));
  text->add_theme_font_size_override("font_size", 15);
  text->add_theme_color_override("font_color", Color::rgb8(0x7C7061));
  text->set_horizontal_alignment(ui::HAlign::CENTER);
  // Returns the outer container, not the painted panel, so hiding or removing the result takes the
  // whole area with it.
  return centre;
}

}  // namespace vellmar
