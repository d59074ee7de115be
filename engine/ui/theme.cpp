// Theme tables and the default paper-and-ink theme.
#include "engine/ui/theme.hpp"

namespace engine::ui {

// Stores style values in one table per kind, each keyed by a control type and an item name, and
// builds the default look from them. The setters and getters join the two names through the same
// key function, so a value is found only under the exact pair it was stored with. Getters answer a
// pointer into the table, or null when nothing was set. build_default fills a fresh theme through
// the setters, and default_theme builds it on first use and hands out that same one afterwards.
std::string Theme::key(std::string_view type, std::string_view name) {
  std::string k(type);
  k += '/';
  k += name;
  return k;
}

// Setting the same pair again replaces the earlier box, as in the other setters.
void Theme::set_stylebox(std::string_view t, std::string_view n, StyleBoxRef box) {
  boxes_[key(t, n)] = std::move(box);
}
void Theme::set_color(std::string_view t, std::string_view n, Color c) { colors_[key(t, n)] = c; }
void Theme::set_constant(std::string_view t, std::string_view n, float v) {
  constants_[key(t, n)] = v;
}
void Theme::set_font_size(std::string_view t, std::string_view n, float s) {
  font_sizes_[key(t, n)] = s;
}
void Theme::set_font_face(std::string_view t, std::string_view n, FontFace f) {
  faces_[key(t, n)] = f;
}

namespace {
// The return type is a pointer to the map's value, const because the map is. decltype never runs
// its expression, so begin() on an empty map does no harm there.
template <class Map>
auto lookup(const Map& map, const std::string& k) -> decltype(&map.begin()->second) {
  auto it = map.find(k);
  // The pointer leads to the entry itself, not to a copy, so it must not be kept longer than the
  // theme.
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const StyleBoxRef* Theme::stylebox(std::string_view t, std::string_view n) const {
  return lookup(boxes_, key(t, n));
}
const Color* Theme::color(std::string_view t, std::string_view n) const {
  return lookup(colors_, key(t, n));
}
// A pointer tells a constant set to 0 from one not set at all, which a plain float could not.
const float* Theme::constant(std::string_view t, std::string_view n) const {
  return lookup(constants_, key(t, n));
}
const float* Theme::font_size(std::string_view t, std::string_view n) const {
  return lookup(font_sizes_, key(t, n));
}
const FontFace* Theme::font_face(std::string_view t, std::string_view n) const {
  return lookup(faces_, key(t, n));
}

namespace {

// Makes a box with no shadow settings of its own. margin_h and margin_v are the space kept around
// the content: the buttons below pass 18 and 8.
StyleBoxRef box(Color bg, float border, Color border_color, float radius, float margin_h,
                float margin_v) {
  StyleBox b;
  b.bg_color = bg;
  b.border_width = border;
  b.border_color = border_color;
  b.corner_radius = radius;
  b.set_content_margins(margin_h, margin_v);
  return make_style(b);
}

// The colour comes in by value, so the shared ink constants stay as they are. The alpha is
// replaced, not multiplied.
Color with_alpha(Color c, float a) {
  c.a = a;
  return c;
}

ThemeRef build_default() {
  using namespace ink;
  auto t = std::make_shared<Theme>();
  // TooltipLabel is the only type given a font size of its own below, and none gets a face, so
  // these two defaults are all the theme holds for the rest.
  t->default_font_size = 20.0f;
  t->default_font_face = FontFace::SERIF;

  // Panels: a sheet of paper with a thin brown edge and a soft shadow.
  StyleBox panel;
  panel.bg_color = PAPER;
  panel.border_width = 2.0f;
  panel.border_color = PAPER_EDGE;
  panel.corner_radius = 10.0f;
  panel.shadow_color = with_alpha(INK, 0.28f);
  panel.shadow_size = 14.0f;
  panel.shadow_offset = {0.0f, 6.0f};
  panel.set_content_margins(28.0f, 24.0f);
  t->set_stylebox("Panel", "panel", make_style(panel));
  // Stored under both names because the key is the exact type; an entry for Panel is not found by
  // a lookup for PanelContainer.
  t->set_stylebox("PanelContainer", "panel", make_style(panel));

  // Buttons: paper slips edged in ink; the pressed face a shade darker; red edge when focused.
  const float radius = 6.0f;
  // The button faces share border width, radius and margins and differ in colour only, so a change
  // of state does not alter the space they ask for. Keep these numbers equal when changing one.
  t->set_stylebox("Button", "normal", box(PAPER_DARK, 2.0f, INK_SOFT, radius, 18.0f, 8.0f));
  t->set_stylebox("Button", "hover", box(Color::rgb8(0xEFE0BF), 2.0f, INK, radius, 18.0f, 8.0f));
  t->set_stylebox("Button", "pressed", box(Color::rgb8(0xD8C39A), 2.0f, INK, radius, 18.0f, 8.0f));
  t->set_stylebox("Button", "hover_pressed",
                  box(Color::rgb8(0xD8C39A), 2.0f, INK, radius, 18.0f, 8.0f));
  t->set_stylebox(
      "Button", "disabled",
      box(with_alpha(PAPER_DARK, 0.55f), 2.0f, with_alpha(INK_FAINT, 0.6f), radius, 18.0f, 8.0f));
  StyleBox focus;
  // Only an outline, so a face beneath it stays visible. Its corner radius is 6 + 3 = 9, a little
  // rounder than the face's.
  focus.draw_center = false;
  focus.border_width = 2.0f;
  focus.border_color = CINNABAR;
  focus.corner_radius = radius + 3.0f;
  t->set_stylebox("Button", "focus", make_style(focus));
  t->set_color("Button", "font_color", INK);
  t->set_color("Button", "font_hover_color", INK);
  t->set_color("Button", "font_pressed_color", CINNABAR_DARK);
  t->set_color("Button", "font_hover_pressed_color", CINNABAR_DARK);
  t->set_color("Button", "font_focus_color", INK);
  t->set_color("Button", "font_disabled_color", with_alpha(INK_FAINT, 0.8f));
  t->set_color("Button", "icon_normal_color", WHITE);
  t->set_color("Button", "icon_hover_color", WHITE);
  t->set_color("Button", "icon_pressed_color", WHITE);
  t->set_color("Button", "icon_hover_pressed_color", WHITE);
  t->set_color("Button", "icon_disabled_color", with_alpha(WHITE, 0.5f));
  t->set_constant("Button", "h_separation", 8.0f);

  // Check boxes: no face of their own, an inked square with a red tick.
  for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
    t->set_stylebox("CheckBox", state, box(TRANSPARENT, 0.0f, TRANSPARENT, 0.0f, 4.0f, 4.0f));
  // A ticked box keeps ink text where a pressed Button turns to CINNABAR_DARK; the red is left to
  // the tick.
  t->set_color("CheckBox", "font_pressed_color", INK);
  t->set_color("CheckBox", "font_hover_pressed_color", INK);
  t->set_color("CheckBox", "check_color", CINNABAR);
  t->set_color("CheckBox", "box_color", Color::rgb8(0xFBF5E6));
  t->set_color("CheckBox", "box_border_color", INK_SOFT);
  t->set_constant("CheckBox", "box_size", 24.0f);

  t->set_color("Label", "font_color", INK);
  // Labels start without an outline in two ways, a transparent colour and a size of 0, so showing
  // one takes a change to both.
  t->set_color("Label", "font_outline_color", TRANSPARENT);
  t->set_constant("Label", "outline_size", 0.0f);
  t->set_constant("Label", "line_spacing", 4.0f);

  // Sliders: an ink groove, a red filled part and a round paper grabber.
  t->set_color("Slider", "track_color", Color::rgb8(0xD9C7A2));
  t->set_color("Slider", "fill_color", CINNABAR);
  t->set_color("Slider", "grabber_color", Color::rgb8(0xFBF5E6));
  t->set_color("Slider", "grabber_border_color", INK);
  t->set_color("Slider", "focus_color", CINNABAR);
  t->set_constant("Slider", "track_height", 6.0f);
  // A radius of 11 makes the grabber 22 across, well over the 6 of the track.
  t->set_constant("Slider", "grabber_radius", 11.0f);

  // Drop-downs: a button with an arrow, a paper list.
  t->set_color("OptionButton", "arrow_color", INK_SOFT);
  t->set_stylebox("PopupMenu", "panel",
                  box(Color::rgb8(0xFBF5E6), 2.0f, INK_SOFT, 6.0f, 6.0f, 6.0f));
  // The highlight has no border and no content margins, so it adds no space of its own to a row.
  t->set_stylebox("PopupMenu", "hover", box(Color::rgb8(0xEAD9B4), 0.0f, TRANSPARENT, 4.0f, 0, 0));
  t->set_color("PopupMenu", "font_color", INK);
  t->set_color("PopupMenu", "font_selected_color", CINNABAR_DARK);
  t->set_constant("PopupMenu", "item_height", 40.0f);

  t->set_stylebox("LineEdit", "normal",
                  box(Color::rgb8(0xFBF5E6), 2.0f, INK_SOFT, 4.0f, 10.0f, 6.0f));
  // Same border width and margins as the normal box; only the edge colour changes, so the text
  // does not shift when the field takes the focus.
  t->set_stylebox("LineEdit", "focus",
                  box(Color::rgb8(0xFBF5E6), 2.0f, CINNABAR, 4.0f, 10.0f, 6.0f));
  t->set_color("LineEdit", "font_color", INK);
  t->set_color("LineEdit", "font_placeholder_color", INK_FAINT);
  t->set_color("LineEdit", "caret_color", CINNABAR);
  t->set_color("LineEdit", "selection_color", Color::rgb8(0xE8D3A6));

  t->set_stylebox("TooltipPanel", "panel",
                  box(Color::rgb8(0xFBF5E6), 1.0f, INK_SOFT, 4.0f, 10.0f, 6.0f));
  t->set_color("TooltipLabel", "font_color", INK);
  t->set_font_size("TooltipLabel", "font_size", 16.0f);

  // Stored under BoxContainer, with no entry for VBoxContainer or HBoxContainer; a lookup has to
  // ask for this name to find it.
  t->set_constant("BoxContainer", "separation", 12.0f);
  t->set_constant("GridContainer", "h_separation", 12.0f);
  t->set_constant("GridContainer", "v_separation", 12.0f);
  t->set_color("ScrollContainer", "bar_color", with_alpha(INK_SOFT, 0.5f));
  return t;
}

}  // namespace

const ThemeRef& default_theme() {
  // Built on the first call, and the language makes that happen once even if threads arrive
  // together. Callers get a reference to one shared theme that lasts until the program ends.
  static const ThemeRef theme = build_default();
  return theme;
}

}  // namespace engine::ui
