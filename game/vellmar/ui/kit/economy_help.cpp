// The folded economy help: its text, its button and the scroll that brings the shown text in.
#include "game/vellmar/ui/kit/economy_help.hpp"

#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar::EconomyHelp {

namespace ui = engine::ui;

namespace {

// The nearest scroll container above the parent, searched from the parent's own container.
ui::ScrollContainer* scroll_around(ui::Control* parent) {
  for (ui::Control* c = parent ? parent->parent_control() : nullptr; c; c = c->parent_control())
    if (auto* scroll = dynamic_cast<ui::ScrollContainer*>(c)) return scroll;
  return nullptr;
}

}  // namespace

ui::Button* add(ui::Control* parent, std::string body, ui::Control* heading) {
  if (!parent) return nullptr;
  ui::Label* text = SheetKit::label(parent, std::move(body), 14, HudArt::MUTED);
  text->set_name("EconomyHelpText");
  text->set_autowrap(true);
  text->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  text->hide();
  ui::Control* holder = heading ? heading : parent;
  ui::Button* button = SheetKit::small_button(holder, "ECON_RULES", {});
  button->set_name("EconomyHelp");
  button->set_size_flags_horizontal(ui::SIZE_SHRINK_END);
  // Read once: a later change of the input mode leaves the button as it was made.
  const bool touch = game::Controls::mode() == game::Controls::TOUCH;
  button->set_custom_minimum_size({0, touch ? TOUCH_HEIGHT : HEIGHT});
  if (!heading) parent->move_child(button, text->index());
  button->pressed.connect(button->tracker(), [parent, text, button] {
    text->set_visible(!text->visible());
    button->set_text(text->visible() ? "ECON_RULES_HIDE" : "ECON_RULES");
    if (!text->visible()) return;
    ui::ScrollContainer* scroll = scroll_around(parent);
    engine::SceneTree* tree = text->tree();
    if (!scroll || !tree) return;
    tree->call_deferred([scroll = ui::ControlRef(scroll), shown = ui::ControlRef(text)] {
      auto* s = dynamic_cast<ui::ScrollContainer*>(scroll.get());
      ui::Control* t = shown.get();
      if (!s || !t || !t->is_visible_in_tree()) return;
      // The text has just been shown: lay it out before asking where it lies.
      if (ui::Gui* gui = t->gui()) gui->layout();
      s->ensure_visible(t);
    });
  });
  return button;
}

}  // namespace vellmar::EconomyHelp
