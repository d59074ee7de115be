// One-time guide cards, moving the focus out of a closing shell, and focus chains through rows.
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::ui::Control;
namespace ui = engine::ui;

// Builds the foldable guide cards, hands focus on when a card or other shell is about to close,
// and links reading rows into a focus chain. guide_card returns null when the parent, sim or key
// is missing or the story was already seen, so callers must accept null; otherwise the parent owns
// the card. Its dismiss handler calls focus_after while the card is still shown, then records the
// story as seen. reading_rows is independent of both and gives each row that is not a button a
// focus mode and a ReadingOutline.
ui::PanelContainer* SheetKit::guide_card(Control* parent, Village* sim, std::string story_key,
                                         std::string title, std::string body,
                                         std::string dismiss_label,
                                         std::function<void()> on_dismiss) {
  if (!parent || !sim || story_key.empty() || Quests::story_seen(*sim, story_key)) return nullptr;
  auto* card = parent->add_child(std::make_unique<ui::PanelContainer>("GuideCard_" + story_key));
  card->add_theme_stylebox_override("panel", flat_box(ROW_FILL, ROW_EDGE, 9, {10, 6}));
  card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 4);
  auto* band = section_title(column, std::move(title), 15);
  band->find<ui::Label>("Caption")->set_autowrap(true);
  auto* text = label(column, std::move(body), 14);
  text->set_name("Body");
  text->set_autowrap(true);
  // Hidden before the visibility handler below is connected, so this first change does not run it.
  text->set_visible(false);
  auto* toggle = small_button(band, "ECON_RULES", [text] { text->set_visible(!text->visible()); });
  toggle->set_name("ToggleGuide");
  // Made without an action because its handler is connected further down. It shows only while the
  // text is unfolded, so the text has to be opened before the card can be dismissed.
  ui::Button* dismiss = small_button(band, std::move(dismiss_label), {}, "jade");
  dismiss->set_name("DismissGuide");
  dismiss->set_visible(false);
  // Keeps the dismiss button and the toggle's caption in step with the text, whoever changes its
  // visibility.
  text->visibility_changed.connect(card->tracker(), [=] {
    if (!card->is_visible_in_tree()) return;
    dismiss->set_visible(text->visible());
    toggle->set_text(text->visible() ? "ECON_RULES_HIDE" : "ECON_RULES");
    if (on_dismiss) on_dismiss();
  });
  dismiss->pressed.connect(card->tracker(), [=, key = std::move(story_key)] {
    // Must come before hiding: focus_after acts only while the focus owner is the card or
    // something inside it.
    focus_after(card);
    Quests::mark_story_seen(*sim, key);
    card->hide();
    card->queue_free();
    if (on_dismiss) on_dismiss();
  });
  return card;
}

// Tries the next control in focus order, then the bottom neighbour if that one is still inside the
// shell. When both lie inside or none exists, the focus stays put. A null shell or a focus outside
// it changes nothing.
void SheetKit::focus_after(Control* shell) {
  ui::Gui* gui = shell ? shell->gui() : nullptr;
  Control* owner = gui ? gui->focus_owner() : nullptr;
  const auto inside = [shell](const Control* c) { return c == shell || shell->is_ancestor_of(c); };
  if (!owner || !inside(owner)) return;
  Control* next = gui->next_focus(owner, true);
  if (next && inside(next)) next = gui->neighbor_focus(owner, ui::SIDE_BOTTOM);
  if (next && !inside(next)) next->grab_focus();
}

namespace {

// The outline a focused reading row draws over itself.
class ReadingOutline : public Control {
 public:
  ReadingOutline() : Control("ReadingOutline") {}

 protected:
  void _draw(ui::Canvas& canvas) override {
    const Control* row = internal_host();
    if (!row || !row->has_focus()) return;
    engine::RectStyle s;
    s.fill = engine::TRANSPARENT;
    s.border_width = 3;
    s.border_color = engine::Color::rgb8(0x26704A);
    s.corner_radius = 4;
    // Inset by 2 px on each side: for a 100 by 30 row the rectangle starts at (2, 2) and measures
    // 96 by 26.
    canvas.rect({{2, 2}, row->size() - ui::vec2(4)}, s);
  }
};

}  // namespace

// With rows A, B, C, the origin leads to A (down or right, by `below`), up and down walk A-B-C,
// and left returns to the origin from each. Rows must not be null.
void SheetKit::reading_rows(ui::BaseButton* origin, const std::vector<Control*>& rows, bool below) {
  if (!origin || rows.empty()) return;
  origin->set_focus_neighbor_control(below ? ui::SIDE_BOTTOM : ui::SIDE_RIGHT, rows.front());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Control* row = rows[i];
    row->set_focus_neighbor_control(ui::SIDE_LEFT, origin);
    row->set_focus_neighbor_control(ui::SIDE_TOP, i == 0 ? origin : rows[i - 1]);
    // The last row names itself as its lower neighbour, so moving down ends there instead of
    // leaving the chain.
    row->set_focus_neighbor_control(ui::SIDE_BOTTOM, i + 1 < rows.size() ? rows[i + 1] : row);
    // Buttons get only the neighbours; they keep their own focus mode and mouse filter.
    if (dynamic_cast<ui::BaseButton*>(row)) continue;
    row->set_focus_mode(ui::FocusMode::ALL);
    row->set_mouse_filter(ui::MouseFilter::IGNORE);
    // Looked up by name so that linking the same rows again adds no second outline.
    if (!row->internal_child("ReadingOutline"))
      row->add_internal_child(std::make_unique<ReadingOutline>(), false);
  }
}

}  // namespace vellmar
