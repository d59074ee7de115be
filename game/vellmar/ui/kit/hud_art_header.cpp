// The curved modal header and the confirmation dialog.
#include "engine/input/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar {

using engine::Color;
using engine::ui::vec2;

namespace {

// The brush title: white over a dark, outlined shadow one unit right and two down.
class BrushTitle : public engine::ui::Label {
 public:
  BrushTitle() : Label("Title") {
    add_theme_font_face_override("font", HudArt::HANDWRITING);
    add_theme_font_size_override("font_size", 32);
    add_theme_color_override("font_color", engine::WHITE);
    add_theme_constant_override("outline_size", 0);
    set_vertical_alignment(engine::ui::VAlign::CENTER);
    set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
  }
  static constexpr Color SHADOW{0.06f, 0.04f, 0.04f, 0.58f};

 protected:
  // The extra unit of width and two of height are the shadow's offset, so a label that needs 100
  // by 40 asks for 101 by 42 and the layout leaves room for the shadow.
  engine::ui::vec2 _minimum_size() const override { return Label::_minimum_size() + vec2(1, 2); }
  void _draw(engine::ui::Canvas& canvas) override {
    engine::Font* font = theme_font();
    const std::string text = shown_text();
    // Without a font or any text only the shadow is skipped; the base label still draws.
    if (font && !text.empty()) {
      engine::TextStyle shadow;
      shadow.face = font->face();
      shadow.size = font->size();
      shadow.color = SHADOW;
      shadow.outline_width = 3;
      shadow.outline_color = SHADOW;
      // Centres the line in the height left after the two units the shadow drops. At height 50
      // with a line height of 40 this gives y = 4, and the shadow is written at 6. Rounding keeps
      // the shadow on whole units.
      const float y = std::round((size().y - 2 - font->line_height()) / 2);
      canvas.text({1, y + 2}, text, shadow);
    }
    // The white text has to come after the shadow, or the dark outline would cover it.
    Label::_draw(canvas);
  }
};

}  // namespace

// Builds the child controls but leaves both labels blank; their words are filled in by
// _enter_tree(). The radius is only stored here and is read again at every draw.
CurvedModalHeader::CurvedModalHeader(std::string title, std::string sub, float radius)
    : Control("CurvedModalHeader"),
      title_text(std::move(title)),
      subtitle(std::move(sub)),
      corner_radius(radius) {
  set_custom_minimum_size({220, 72});
  set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  auto row = std::make_unique<engine::ui::HBoxContainer>("Row");
  row->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // On full-rect anchors these offsets act as insets, so a 400 by 72 header gives its row 356 by
  // 51. The same four numbers are repeated in _minimum_size() and must change together with it.
  // The 20 at the bottom also keeps the row above the dots, which lie between 18 and 15 units from
  // the lower edge.
  row->set_offset(engine::ui::SIDE_LEFT, 24);
  row->set_offset(engine::ui::SIDE_TOP, 1);
  row->set_offset(engine::ui::SIDE_RIGHT, -20);
  row->set_offset(engine::ui::SIDE_BOTTOM, -20);
  row->add_theme_constant_override("separation", 12);
  row->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  row_ = add_child(std::move(row));
  title_label = row_->add_child(std::make_unique<BrushTitle>());
  auto* sub_label = row_->add_child(std::make_unique<engine::ui::Label>("Subtitle"));
  sub_label->add_theme_font_size_override("font_size", 14);
  sub_label->add_theme_color_override("font_color", SUBTITLE_INK);
  // The subtitle takes all spare width, which pushes the slot for the caller's buttons to the
  // right end even when the subtitle is empty.
  sub_label->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  sub_label->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
  subtitle_label = sub_label;
  // Starts empty; the caller adds its own controls through this public pointer.
  right_slot = row_->add_child(std::make_unique<engine::ui::HBoxContainer>("RightSlot"));
  right_slot->add_theme_constant_override("separation", 8);
  right_slot->set_size_flags_vertical(engine::ui::SIZE_SHRINK_CENTER);
}

// The strings are copied to the labels on each entry into the tree. Changing title_text or
// subtitle afterwards shows nothing until the next entry, and text set directly on a label is
// replaced by the stored string then.
void CurvedModalHeader::_enter_tree() {
  Control::_enter_tree();
  title_label->set_text(title_text);
  subtitle_label->set_text(subtitle);
}

// The row's own need plus its insets, 44 across and 21 down. A row that needs 300 by 40 makes the
// header ask for 344 by 61, and the custom minimum of 220 by 72 is set separately in the
// constructor.
vec2 CurvedModalHeader::_minimum_size() const {
  return row_->combined_minimum_size() + vec2(24 + 20, 1 + 20);
}

void CurvedModalHeader::_draw(engine::ui::Canvas& canvas) {
  const vec2 s = size();
  const engine::ShaderId shader = engine::ui_shaders().get(HudArt::CURVED_HEADER);
  std::vector<engine::UiShaderParam> params(2);
  params[0].name = "corner_radius";
  params[0].v[0] = corner_radius;
  params[1].name = "rect_size";
  // This parameter fills two components, v[0] and v[1], so its size is set to 2; the radius above
  // uses just the first.
  params[1].size = 2;
  params[1].v[0] = s.x;
  params[1].v[1] = s.y;
  // The shader rectangle goes straight to the draw list, so the canvas origin is added by hand.
  // The dots below go through the canvas and use the header's own coordinates.
  const vec2 o = canvas.origin();
  canvas.list().add_shader_rect({o.x, o.y, s.x, s.y}, shader, std::move(params),
                                Color::rgb8(0x2F4F43));
  // The centres fall at x = 26, 33.5, 41, 48.5 and 56. A square of 3 units with a radius of 1.5
  // comes out as a circle; the first is gold and the other four are a translucent near-white.
  for (int i = 0; i < 5; ++i) {
    const vec2 c{26.0f + 7.5f * float(i), s.y - 16.5f};
    engine::RectStyle dot;
    dot.fill = i == 0 ? Color::rgb8(0xE5B152) : Color::rgba8(0xFFFDF8AA);
    dot.corner_radius = 1.5f;
    canvas.rect({c - vec2(1.5f), vec2(3.0f)}, dot);
  }
}

CurvedModalHeader* HudArt::modal_header(engine::ui::Control* parent, std::string title_text,
                                        std::string subtitle, float corner_radius) {
  // A null parent yields nullptr. Otherwise the parent owns the header and the returned pointer is
  // only borrowed.
  if (!parent) return nullptr;
  return parent->add_child(std::make_unique<CurvedModalHeader>(
      std::move(title_text), std::move(subtitle), corner_radius));
}

// --- Confirmation dialog -----------------------------------------------------------------------

ConfirmDialog::ConfirmDialog(std::string text, std::string ok_text, std::string cancel_text,
                             std::string title)
    : Control("ConfirmDialog") {
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_theme(HudArt::theme());
  set_visible(false);
  auto* center = add_child(std::make_unique<engine::ui::CenterContainer>("Center"));
  center->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  // The centring container covers the whole dialog, so it must ignore the pointer; a click beside
  // the panel then reaches the dialog's own _gui_input().
  center->set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  panel = center->add_child(std::make_unique<engine::ui::PanelContainer>("Panel"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {26, 20}));
  // The width of 420 less the frame's margin of 26 on both sides leaves 368, the minimum width
  // given to the text label below. Change the three numbers together.
  panel->set_custom_minimum_size({420, 0});
  HudArt::modal_shadow(panel, 14);
  auto* column = panel->add_child(std::make_unique<engine::ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 14);
  // The title is copied here, not moved, because its emptiness is still tested below to hide the
  // label.
  title_label = column->add_child(std::make_unique<engine::ui::Label>("Title", title));
  title_label->add_theme_font_face_override("font", HudArt::HANDWRITING);
  title_label->add_theme_font_size_override("font_size", 24);
  title_label->add_theme_color_override("font_color", HudArt::INK);
  title_label->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  title_label->set_visible(!title.empty());
  text_label = column->add_child(std::make_unique<engine::ui::Label>("Text", std::move(text)));
  text_label->add_theme_color_override("font_color", HudArt::INK);
  text_label->set_horizontal_alignment(engine::ui::HAlign::CENTER);
  text_label->set_autowrap(true);
  // Wrapped text needs a width to wrap against; the height is left at 0 so that the label can grow
  // with its lines.
  text_label->set_custom_minimum_size({368, 0});
  auto* buttons = column->add_child(std::make_unique<engine::ui::HBoxContainer>("Buttons"));
  buttons->set_alignment(engine::ui::BoxAlign::CENTER);
  buttons->add_theme_constant_override("separation", 18);
  ok_button = buttons->add_child(std::make_unique<engine::ui::Button>("Ok", std::move(ok_text)));
  cancel_button =
      buttons->add_child(std::make_unique<engine::ui::Button>("Cancel", std::move(cancel_text)));
  HudArt::dress_button(ok_button, true, {17, 7});
  HudArt::dress_button(cancel_button, false, {17, 7});
  HudArt::pad_badge(ok_button, "A", true);
  HudArt::pad_badge(cancel_button, "B");
  // The dialog hides before it signals, so a handler finds it already closed and may call popup()
  // again without this hide undoing that.
  ok_button->pressed.connect(tracker(), [this] {
    hide();
    confirmed.emit();
  });
  cancel_button->pressed.connect(tracker(), [this] {
    hide();
    canceled.emit();
  });
}

// Closing only hides the dialog, so the same one can be opened any number of times. Each opening
// puts the focus back on the confirm button, whichever button had it before.
void ConfirmDialog::popup() {
  show();
  ok_button->grab_focus();
}

void ConfirmDialog::_gui_input(engine::InputEvent& e) {
  // The dim takes every click; the cancel key closes like the cancel button.
  if (e.type == engine::InputType::MOUSE_BUTTON) accept_event();
  // Just the first press of the key counts: releases and the repeats of a held key are passed
  // over, so one press gives one canceled signal.
  if (e.pressed && !e.echo &&
      engine::Input::current().map().event_is_action(e, "ui_cancel")) {
    accept_event();
    hide();
    canceled.emit();
  }
}

ConfirmDialog* HudArt::confirm_dialog(engine::ui::Control* host, std::string text,
                                      std::string ok_text, std::string cancel_text,
                                      std::string title) {
  // A null host yields nullptr. The new dialog belongs to the host and starts hidden, so the
  // caller connects to its signals and then calls popup().
  if (!host) return nullptr;
  return host->add_child(std::make_unique<ConfirmDialog>(
      std::move(text), std::move(ok_text), std::move(cancel_text), std::move(title)));
}

}  // namespace vellmar
