// The ledger widgets: text, cards, styles, rows, pills, tiles, chips, buttons and banners.
#include "game/vellmar/ui/kit/sheet_kit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::Control;
using engine::ui::StyleBox;
using engine::ui::vec2;
namespace ui = engine::ui;

// The transparent comparator lets tone() search with a string_view without building a string.
const std::map<std::string, SheetKit::Tone, std::less<>> SheetKit::TONES = {
    {"jade", {Color::rgb8(0xE4F0E0), Color::rgb8(0x5B9666), Color::rgb8(0x2C623D)}},
    {"amber", {Color::rgb8(0xF5EEDC), Color::rgb8(0xC8AB6F), Color::rgb8(0x705427)}},
    {"muted", {Color::rgb8(0xECE8DF), Color::rgb8(0xC4B8A3), Color::rgb8(0x625950)}},
    {"red", {Color::rgb8(0xF6E4DC), Color::rgb8(0xC07A62), Color::rgb8(0x8A3A2A)}},
    {"night", {Color::rgb8(0x56705F), Color::rgb8(0x56705F), Color::rgb8(0xFFFDF8)}},
};

const SheetKit::Tone& SheetKit::tone(std::string_view name) {
  auto it = TONES.find(name);
  // The fallback looks up its entry by name and at() throws if it is absent, so "amber" has to
  // stay in the table. The reference returned points into the static table and needs no copy.
  return it == TONES.end() ? TONES.at("amber") : it->second;
}

// --- Text and layout -----------------------------------------------------------------------------

ui::Label* SheetKit::label(Control* parent, std::string text, float points, Color ink) {
  // The parent takes ownership and the caller gets a plain pointer, good only while the label
  // stays in the tree or is otherwise kept alive. The parent is used unchecked, so it must not be
  // null.
  auto* l = parent->add_child(std::make_unique<ui::Label>("Label", std::move(text)));
  l->add_theme_font_size_override("font_size", points);
  l->add_theme_color_override("font_color", ink);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

Control* SheetKit::spacer(Control* parent) {
  auto* s = parent->add_child(std::make_unique<Control>("Spacer"));
  // Expanding takes up the width left over in a horizontal box, which pushes the siblings added
  // after the spacer to the far end.
  s->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  s->set_mouse_filter(ui::MouseFilter::IGNORE);
  return s;
}

ui::HBoxContainer* SheetKit::section_title(Control* parent, std::string text, float points) {
  auto* band = parent->add_child(std::make_unique<ui::HBoxContainer>("SectionTitle"));
  band->add_theme_constant_override("separation", 8);
  auto* seal = band->add_child(std::make_unique<ui::ColorRect>("Seal", SEAL));
  seal->set_custom_minimum_size({4, 16});
  seal->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  seal->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* caption = label(band, std::move(text), points, TITLE_INK);
  caption->set_name("Caption");
  // The caption takes the spare width, so buttons a caller adds afterwards end up at the band's
  // far end.
  caption->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  caption->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return band;
}

ui::VBoxContainer* SheetKit::card(Control* parent, std::string title, bool expand_v,
                                  vec2 margins) {
  auto* panel = parent->add_child(std::make_unique<ui::PanelContainer>("Card"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, margins));
  HudArt::card_shadow(panel);
  panel->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // An expanding card shares the spare height of its container; otherwise it keeps its content's
  // height and stays at the top.
  panel->set_size_flags_vertical(expand_v ? ui::SIZE_EXPAND_FILL : ui::SIZE_SHRINK_BEGIN);
  auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 8);
  if (!title.empty()) section_title(column, std::move(title));
  // The caller gets the inner column, so whatever it adds lands below the title; the framed panel
  // itself is the column's parent.
  return column;
}

void SheetKit::clear(Control* parent) {
  if (!parent) return;
  // Shared pointers keep the lambda below copyable, which a vector of unique pointers would not.
  std::vector<std::shared_ptr<engine::Node>> gone;
  while (parent->child_count() > 0) gone.emplace_back(parent->remove_child(parent->child(0)));
  // Out of the parent now; freed once the current callbacks (perhaps a press of one of them)
  // have returned.
  if (engine::SceneTree* tree = parent->tree())
    tree->call_deferred([gone = std::move(gone)] {});
}

// --- Styles --------------------------------------------------------------------------------------

ui::StyleBoxRef SheetKit::flat_box(Color fill, Color edge, float radius, vec2 margins,
                                   float border) {
  StyleBox b;
  b.bg_color = fill;
  b.border_color = edge;
  b.border_width = border;
  b.corner_radius = radius;
  b.set_content_margins(margins.x, margins.y);
  return ui::make_style(b);
}

namespace {

// A flat box with no border but perhaps one side bar.
StyleBox plain(Color fill, float radius, vec2 margins) {
  StyleBox b;
  b.bg_color = fill;
  b.corner_radius = radius;
  b.set_content_margins(margins.x, margins.y);
  return b;
}

}  // namespace

ui::StyleBoxRef SheetKit::row_style(bool highlight, vec2 margins) {
  StyleBox b = plain(highlight ? Color::rgb8(0xDFE9DA) : Color::rgb8(0xF4F0E7), 5, margins);
  b.border_color = highlight ? Color::rgb8(0x3E785D) : Color::rgb8(0xD5C9B5);
  if (highlight)
    b.side_borders[0] = 4;
  else
    b.side_borders[3] = 1;
  return ui::make_style(b);
}

void SheetKit::resident_panel(ui::PanelContainer* panel, bool active) {
  if (!panel) return;
  panel->add_theme_stylebox_override("panel",
                                     HudArt::frame(active ? HudArt::JADE : HudArt::AMBER, {10, 7}));
  HudArt::compact_shadow(panel);
}

void SheetKit::list_button(ui::Button* button, bool highlight) {
  if (!button) return;
  // A plain button is styled wholly by dress_button; the overrides below are for the chosen entry
  // alone.
  if (!highlight) return HudArt::dress_button(button);
  HudArt::button_shadow(button);
  // The states differ only in fill. Margins, corners and the gold bar are shared, so the text does
  // not shift between hovering and pressing.
  const auto face = [](Color fill) {
    StyleBox b = plain(fill, 6, {8, 4});
    b.border_color = Color::rgb8(0xD9AC58);
    b.side_borders[0] = 4;
    return ui::make_style(b);
  };
  button->add_theme_stylebox_override("normal", face(SELECTED_JADE));
  // Disabled looks the same as normal, so a chosen entry that cannot be pressed still reads as
  // chosen.
  button->add_theme_stylebox_override("disabled", face(SELECTED_JADE));
  button->add_theme_stylebox_override("hover", face(Color::rgb8(0x376559)));
  button->add_theme_stylebox_override("pressed", face(Color::rgb8(0x224A40)));
  button->add_theme_stylebox_override("hover_pressed", face(Color::rgb8(0x224A40)));
  // All the fills above are dark, so each font state needs the light ink; a state left out would
  // fall back to a colour not picked for them.
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                        "font_hover_pressed_color", "font_focus_color", "font_disabled_color"})
    button->add_theme_color_override(c, SELECTED_INK);
  button->add_theme_stylebox_override("focus", HudArt::focus_ring());
}

// --- Rows and marks ------------------------------------------------------------------------------

ui::HBoxContainer* SheetKit::row(Control* parent, bool highlight) {
  auto* shell = parent->add_child(std::make_unique<ui::PanelContainer>("Row"));
  shell->add_theme_stylebox_override("panel", row_style(highlight));
  shell->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* box = shell->add_child(std::make_unique<ui::HBoxContainer>("Items"));
  box->add_theme_constant_override("separation", 10);
  // The caller fills the inner box; hiding or removing the whole row has to be done on the box's
  // parent, the shell.
  return box;
}

SelectionMark::SelectionMark() : Control("SelectedMark") {
  set_custom_minimum_size({24, 24});
  set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  set_mouse_filter(ui::MouseFilter::IGNORE);
}

void SelectionMark::_draw(ui::Canvas& canvas) {
  // Half the shorter side keeps the disc round and inside the control when it is stretched in one
  // direction.
  const float r = std::min(size().x, size().y) * 0.5f;
  const vec2 c = size() * 0.5f;
  const auto disc = [&](float radius, engine::Color color) {
    engine::RectStyle s;
    s.fill = color;
    s.corner_radius = radius;
    canvas.rect({c - vec2(radius), vec2(2 * radius)}, s);
  };
  disc(r, SheetKit::SELECTED_JADE);
  // Drawn over the jade disc, this leaves a jade rim 1.6 wide; at the least size of 24 the radii
  // are 12 and 10.4.
  disc(r - 1.6f, SheetKit::SELECTED_GOLD);
  // The tick as two strokes of short overlapping rounded dabs.
  const float w = std::max(2.0f, 0.23f * r);
  const vec2 pts[3] = {c + vec2(-0.43f, -0.02f) * r, c + vec2(-0.12f, 0.29f) * r,
                       c + vec2(0.45f, -0.31f) * r};
  for (int seg = 0; seg < 2; ++seg) {
    const vec2 a = pts[seg], b = pts[seg + 1];
    // Dabs sit at most 0.35 of their width apart, so they merge into a line. At a radius of 12 the
    // first stroke is about 5.26 long and the spacing limit 0.966, giving 6 steps and 7 dabs. The
    // floor of 2 keeps the division below valid even when the control has no size.
    const int steps = std::max(2, int(std::ceil(glm::length(b - a) / (w * 0.35f))));
    // Both ends are included, so the two strokes each put a dab on the shared corner and join
    // without a gap.
    for (int i = 0; i <= steps; ++i) {
      const vec2 p = a + (b - a) * (float(i) / float(steps));
      engine::RectStyle s;
      s.fill = SheetKit::SELECTED_JADE;
      s.corner_radius = w * 0.5f;
      canvas.rect({p - vec2(w * 0.5f), vec2(w)}, s);
    }
  }
}

// Unlike the helpers that take a parent, this one attaches nothing: the caller owns the mark and
// has to add it to a control itself.
std::unique_ptr<SelectionMark> SheetKit::selection_mark() { return std::make_unique<SelectionMark>(); }

}  // namespace vellmar
