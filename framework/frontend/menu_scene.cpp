// Building the menu scene: a paper backdrop with ink-wash hills and a red sun, the title column,
// the loading card and the pause and settings cards.
#include "framework/frontend/menu_scene.hpp"

#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui.hpp"

namespace framework {

using namespace engine::ui;
namespace ink = engine::ui::ink;
using engine::Color;
using engine::FontFace;

namespace {

// Takes the colour by value, so the shared ink constants keep their own alpha.
Color alpha(Color c, float a) {
  c.a = a;
  return c;
}

// Warm paper with distant ink-wash hills, a low red sun and a double ink frame.
class PaperBackdrop : public Control {
 public:
  explicit PaperBackdrop(std::string name) : Control(std::move(name)) {}

 protected:
  void _draw(Canvas& c) override {
    const vec2 s = size();
    c.rect({{0, 0}, s}, ink::PAPER);
    // Sun.
    engine::RectStyle sun;
    sun.fill = alpha(ink::CINNABAR, 0.82f);
    // Rounded down to whole pixels. At 1280 by 720 the radius is floor(79.2) = 79, and the square
    // box starts at (868, 93) with a side of 158. Using the shorter side keeps the sun in
    // proportion on wide and tall windows alike.
    const float r = std::floor(std::min(s.x, s.y) * 0.11f);
    sun.corner_radius = r - 0.5f;
    c.rect({{std::floor(s.x * 0.74f - r), std::floor(s.y * 0.24f - r)}, {2 * r, 2 * r}}, sun);
    // Hills: wide rounded shapes, paler behind, darker in front.
    struct Hill {
      // Left edge and diameter are fractions of the page width, the top is a fraction of its
      // height, and `a` is the opacity.
      float x, w, top, a;
    };
    // Drawn in this order, so later hills lie over earlier ones, and where the translucent fills
    // overlap the ink adds up.
    const Hill hills[] = {{0.42f, 0.70f, 0.56f, 0.10f},  {-0.10f, 0.62f, 0.62f, 0.13f},
                          {0.55f, 0.60f, 0.68f, 0.17f},  {0.08f, 0.75f, 0.76f, 0.22f},
                          {-0.20f, 0.55f, 0.84f, 0.28f}, {0.60f, 0.60f, 0.86f, 0.30f}};
    for (const Hill& h : hills) {
      engine::RectStyle hill;
      hill.fill = alpha(ink::INK_SOFT, h.a);
      const float w = s.x * h.w, top = s.y * h.top;
      // Half the side as radius turns the square into a circle, of which only the upper part
      // should show. At 1280 by 720 the first hill is 896 wide and starts at y 403, so it runs far
      // past the bottom edge. It does so as long as the page is at least about 0.63 times as wide
      // as it is high.
      hill.corner_radius = w * 0.5f;
      c.rect({{s.x * h.x, top}, {w, w}}, hill);
    }
    // Double frame: a firm ink line and a faint one inside it.
    engine::RectStyle frame;
    frame.fill = engine::TRANSPARENT;
    frame.border_width = 3.0f;
    frame.border_color = ink::INK;
    // The size shrinks by twice the inset, which leaves 18 pixels on all four sides; the inner
    // line does the same with 27, so the two outlines are 9 apart.
    c.rect({{18, 18}, s - vec2(36, 36)}, frame);
    frame.border_width = 1.0f;
    frame.border_color = alpha(ink::INK, 0.5f);
    c.rect({{27, 27}, s - vec2(54, 54)}, frame);
  }
};

// A square red seal with one white character.
class Seal : public Control {
 public:
  Seal() : Control("Seal") {
    set_custom_minimum_size({64, 64});
    set_mouse_filter(MouseFilter::IGNORE);
  }

 protected:
  void _draw(Canvas& c) override {
    engine::RectStyle box;
    box.fill = ink::CINNABAR;
    box.corner_radius = 6.0f;
    c.rect({{0, 0}, size()}, box);
    engine::RectStyle inner;
    inner.fill = engine::TRANSPARENT;
    inner.border_width = 2.0f;
    inner.border_color = alpha(ink::PAPER, 0.85f);
    inner.corner_radius = 4.0f;
    // Five pixels in from each side: a 64 pixel seal gets a 54 pixel inner line.
    c.rect(Rect2{{0, 0}, size()}.grown(-5), inner);
    engine::TextStyle t;
    t.face = FontFace::BRUSH;
    t.size = 40.0f;
    t.color = ink::PAPER;
    // The size asked for here must match the one in the text style, or the measured width no
    // longer fits what is drawn. Without a font the character counts as 40 by 40, which puts it at
    // (12, 12) in a 64 pixel seal.
    engine::Font* f = engine::fonts().font(FontFace::BRUSH, 40.0f);
    const float w = f ? f->measure("村").width : 40.0f;
    const float h = f ? f->line_height() : 40.0f;
    c.text({std::round((size().x - w) / 2), std::round((size().y - h) / 2)}, "村", t);
  }
};

// Makes a child and hands it to the parent at once. The parent owns it, so the returned pointer is
// borrowed and lasts only as long as the parent keeps the child.
template <class T, class... A>
T* add(Control* parent, A&&... args) {
  return parent->add_child(std::make_unique<T>(std::forward<A>(args)...));
}

// Pages fill the root and start hidden, so a freshly built menu shows none of them until one is
// shown by name.
Control* page(Control* root, const char* name) {
  auto* p = add<Control>(root, name);
  p->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  p->hide();
  return p;
}

Button* menu_button(Control* parent, const char* name, const char* key) {
  auto* b = add<Button>(parent, name, key);
  b->set_theme_type("TitleButton");
  b->set_custom_minimum_size({300, 54});
  return b;
}

// A null `type` leaves the label with its default theme type.
Label* label(Control* parent, const char* name, const char* key, const char* type) {
  auto* l = add<Label>(parent, name, key);
  if (type) l->set_theme_type(type);
  return l;
}

// Holds messages set at run time, so it starts empty and its text is not taken for a translation
// key. Wrapping needs the given width; the height is left at zero to grow with the lines.
Label* note(Control* parent, const char* name, float width) {
  auto* l = label(parent, name, "", "Note");
  l->set_auto_translate(false);
  l->set_autowrap(true);
  l->set_custom_minimum_size({width, 0});
  return l;
}

HBoxContainer* row(Control* parent, const char* name) {
  auto* r = add<HBoxContainer>(parent, name);
  r->add_theme_constant_override("separation", 16);
  return r;
}

// An overlay page: dimmed backdrop, a centring "Center" and its card.
PanelContainer* overlay(Control* root, const char* name, const char* card_name) {
  // Returns the card rather than the page, since callers only fill the card. The dimming layer
  // comes before the centring container, so it lies beneath the card, and it ignores the mouse so
  // that it takes no press itself.
  auto* p = page(root, name);
  auto* dim = add<ColorRect>(p, "Dim", alpha(ink::INK, 0.42f));
  dim->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(MouseFilter::IGNORE);
  auto* center = add<CenterContainer>(p, "Center");
  center->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  auto* card = add<PanelContainer>(center, card_name);
  card->set_theme_type("Card");
  return card;
}

}  // namespace

// Built on the first call and shared from then on; a change made through the returned reference
// would reach every user of the menu theme. The type names set here must match the strings given
// to set_theme_type below.
ThemeRef menu_theme() {
  static const ThemeRef theme = [] {
    // A copy, so the menu's fonts and colours do not leak into the default theme.
    auto t = std::make_shared<Theme>(*default_theme());
    t->default_font_face = FontFace::SERIF;
    t->default_font_size = 22.0f;
    t->set_font_size("Button", "font_size", 22.0f);
    t->set_font_size("TitleButton", "font_size", 26.0f);
    t->set_font_size("Heading", "font_size", 36.0f);
    t->set_color("Heading", "font_color", ink::INK);
    t->set_font_size("GameTitle", "font_size", 108.0f);
    t->set_font_face("GameTitle", "font", FontFace::BRUSH);
    t->set_color("GameTitle", "font_color", ink::INK);
    t->set_font_size("Subtitle", "font_size", 26.0f);
    t->set_color("Subtitle", "font_color", ink::INK_SOFT);
    t->set_font_size("Note", "font_size", 20.0f);
    t->set_color("Note", "font_color", ink::CINNABAR_DARK);
    t->set_font_size("Caption", "font_size", 22.0f);
    t->set_color("Caption", "font_color", ink::INK_SOFT);
    t->set_font_size("Loading", "font_size", 30.0f);
    t->set_color("Loading", "font_color", ink::INK);
    // Also a copy: the card keeps whatever else the panel style defines, while "Panel" itself
    // stays unchanged.
    StyleBox card = *t->stylebox("Panel", "panel")->get();
    card.set_content_margins(44.0f, 34.0f);
    card.bg_color = Color::rgb8(0xF7EFDC);
    card.border_color = ink::INK_SOFT;
    t->set_stylebox("Card", "panel", make_style(card));
    return ThemeRef(t);
  }();
  return theme;
}

// Gives the caller the whole tree, with nothing connected yet. The order of siblings is the
// stacking order: paper, game world, splash, title, loading, pause button, then the two overlays.
// Element names are what the shell searches for, so renaming one here breaks its lookup.
std::unique_ptr<Control> build_menu_scene() {
  auto root = std::make_unique<Control>("Menu");
  root->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  root->set_mouse_filter(MouseFilter::IGNORE);
  root->set_theme(menu_theme());

  // Paper under everything, so the overlays opened from the title dim the paper, not nothing.
  auto* paper = add<PaperBackdrop>(root.get(), "Backdrop");
  paper->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  paper->set_mouse_filter(MouseFilter::IGNORE);

  auto* world = add<Control>(root.get(), "World");
  world->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  world->set_mouse_filter(MouseFilter::IGNORE);
  // The game under it stops while the menu pauses it; the menu itself keeps running.
  world->set_process_mode(engine::ProcessMode::PAUSABLE);

  // Splash.
  auto* splash = page(root.get(), "Splash");
  add<ColorRect>(splash, "Black", engine::BLACK)
      ->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  auto* frame = add<Control>(splash, "VideoFrame");
  frame->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  auto* video = add<Control>(frame, "Video");
  video->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  video->set_mouse_filter(MouseFilter::IGNORE);
  // Comes last in the splash and starts fully transparent, so raising its alpha covers the video.
  auto* fade = add<ColorRect>(splash, "SplashFade", Color{0, 0, 0, 0});
  fade->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  fade->set_mouse_filter(MouseFilter::IGNORE);

  // Title.
  auto* title = page(root.get(), "Title");
  // This page needs its own paper, because the world lies between it and the common backdrop and
  // may hold a game.
  add<PaperBackdrop>(title, "Paper")->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  auto* column = add<VBoxContainer>(title, "Column");
  // Both vertical anchors sit at the middle, so the offsets give a 580 pixel column centred at any
  // height: on a 720 pixel page it spans 70 to 650.
  column->set_anchor(SIDE_TOP, 0.5f);
  column->set_anchor(SIDE_BOTTOM, 0.5f);
  column->set_offset(SIDE_LEFT, 120);
  column->set_offset(SIDE_RIGHT, 720);
  column->set_offset(SIDE_TOP, -290);
  column->set_offset(SIDE_BOTTOM, 290);
  column->set_alignment(BoxAlign::CENTER);
  column->add_theme_constant_override("separation", 14);
  auto* heading = row(column, "TitleRow");
  heading->add_theme_constant_override("separation", 22);
  auto* name = label(heading, "GameTitle", "APP_NAME", "GameTitle");
  name->set_size_flags_vertical(SIZE_SHRINK_CENTER);
  // The seal paints its full size, so without shrinking it would stretch to the height of the
  // title line and lose its square shape.
  add<Seal>(heading)->set_size_flags_vertical(SIZE_SHRINK_CENTER);
  label(column, "Subtitle", "MENU_SUBTITLE", "Subtitle");
  auto* rule = add<ColorRect>(column, "Rule", alpha(ink::CINNABAR, 0.8f));
  rule->set_custom_minimum_size({300, 3});
  rule->set_size_flags_horizontal(SIZE_SHRINK_BEGIN);
  // The column's separation applies on both sides of the gap, so rule and buttons stand 14 + 8 +
  // 14 = 36 pixels apart.
  add<Control>(column, "Gap")->set_custom_minimum_size({0, 8});
  auto* buttons = add<VBoxContainer>(column, "TitleButtons");
  buttons->set_size_flags_horizontal(SIZE_SHRINK_BEGIN);
  buttons->add_theme_constant_override("separation", 12);
  menu_button(buttons, "New", "MENU_NEW");
  menu_button(buttons, "Continue", "MENU_CONTINUE");
  menu_button(buttons, "TitleSettings", "MENU_SETTINGS");
  menu_button(buttons, "Exit", "MENU_EXIT");
  note(column, "TitleNote", 560);

  // Loading.
  auto* loading = page(root.get(), "Loading");
  add<PaperBackdrop>(loading, "Paper")->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  auto* lcenter = add<CenterContainer>(loading, "Center");
  lcenter->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
  auto* lcard = add<PanelContainer>(lcenter, "LoadingCard");
  lcard->set_theme_type("Card");
  auto* lbox = add<VBoxContainer>(lcard, "Box");
  auto* caption = label(lbox, "LoadingCaption", "", "Loading");
  // The caption arrives as finished text when a load starts, so it is not translated again.
  caption->set_auto_translate(false);
  caption->set_horizontal_alignment(HAlign::CENTER);
  caption->set_custom_minimum_size({360, 0});
  auto* lrule = add<ColorRect>(lbox, "Rule", alpha(ink::CINNABAR, 0.8f));
  lrule->set_custom_minimum_size({120, 3});
  lrule->set_size_flags_horizontal(SIZE_SHRINK_CENTER);

  // Play.
  auto* pause_button = add<Button>(root.get(), "PauseButton", "MENU_PAUSE");
  pause_button->set_anchors_and_offsets_preset(LayoutPreset::TOP_RIGHT, 24);
  pause_button->hide();

  // Pause.
  auto* pcard = overlay(root.get(), "Pause", "PauseCard");
  auto* pbox = add<VBoxContainer>(pcard, "Box");
  pbox->add_theme_constant_override("separation", 14);
  auto* ptitle = label(pbox, "Heading", "MENU_PAUSED", "Heading");
  ptitle->set_horizontal_alignment(HAlign::CENTER);
  // The first entry alone names the pair type and the braced ones convert to it, so whichever
  // entry stands first must spell it out.
  for (auto [n, key] : {std::pair{"Resume", "MENU_RESUME"},
                        {"PauseSettings", "MENU_SETTINGS"},
                        {"SaveReturn", "MENU_SAVE_RETURN"},
                        {"Leave", "MENU_LEAVE"}})
    menu_button(pbox, n, key);
  // As wide as the buttons' minimum, so a long message wraps instead of widening the card.
  note(pbox, "PauseNote", 300);

  // Settings.
  auto* scard = overlay(root.get(), "Settings", "SettingsCard");
  auto* sbox = add<VBoxContainer>(scard, "Box");
  sbox->add_theme_constant_override("separation", 14);
  label(sbox, "Heading", "SETTINGS_TITLE", "Heading")->set_horizontal_alignment(HAlign::CENTER);
  auto* options = add<VBoxContainer>(sbox, "Options");
  options->set_custom_minimum_size({660, 0});
  options->add_theme_constant_override("separation", 10);
  for (auto [row_name, caption_key, slider_name, value_name] :
       {std::tuple{"VolumeRow", "SETTINGS_VOLUME", "Volume", "VolumeValue"},
        {"MusicRow", "SETTINGS_MUSIC_VOLUME", "MusicVolume", "MusicVolumeValue"}}) {
    auto* r = row(options, row_name);
    auto* cap = label(r, "Caption", caption_key, "Caption");
    // The same caption width in both rows makes the sliders start at the same x, whatever the
    // length of the translated captions.
    cap->set_custom_minimum_size({CAPTION_WIDTH, 0});
    cap->set_size_flags_vertical(SIZE_SHRINK_CENTER);
    auto* s = add<Slider>(r, slider_name);
    s->set_range(0, 100, 1);
    // The slider takes what the row has left: at the 660 minimum, that is 660 less the caption,
    // the 64 pixel value and two separations of 16.
    s->set_size_flags_horizontal(SIZE_EXPAND_FILL);
    s->set_size_flags_vertical(SIZE_SHRINK_CENTER);
    auto* v = label(r, value_name, "", "Caption");
    v->set_auto_translate(false);
    // A fixed width keeps the slider from changing length as the value goes from one digit to
    // three.
    v->set_custom_minimum_size({64, 0});
    v->set_horizontal_alignment(HAlign::RIGHT);
    v->set_size_flags_vertical(SIZE_SHRINK_CENTER);
  }
  add<CheckBox>(options, "Mute", "SETTINGS_MUTE");
  add<CheckBox>(options, "Fullscreen", "SETTINGS_FULLSCREEN");
  auto* actions = row(sbox, "Actions");
  actions->set_alignment(BoxAlign::CENTER);
  for (auto [n, key] : {std::pair{"Apply", "SETTINGS_APPLY"}, {"Back", "SETTINGS_BACK"}}) {
    auto* b = add<Button>(actions, n, key);
    b->set_custom_minimum_size({180, 50});
  }
  note(sbox, "SettingsNote", 660);
  return root;
}

}  // namespace framework
