// Stand-ins for widgets of later subsystems that the interface already hosts.
#include <memory>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/settings/duvivo_notes.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

struct Topic {
  const char* question;
  const char* answer;
};
constexpr Topic TOPICS[] = {{"DUVIVO_TOPIC_COPPER", "DUVIVO_ANSWER_COPPER"},
                            {"DUVIVO_TOPIC_REST", "DUVIVO_ANSWER_REST"}};

}  // namespace

// Stands in for the guide's questions panel (quests, mail and story direction): two topics of
// ours, each opening its answer card with a way back to the topics.
ui::BaseButton* DuvivoNotes::build(ui::Control* list) {
  auto* panel = list->add_child(std::make_unique<ui::VBoxContainer>("DuvivoNotes"));
  panel->add_theme_constant_override("separation", 10);
  panel->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  SheetKit::section_title(panel, "ASK_DUVIVO");
  auto* choices = panel->add_child(std::make_unique<ui::GridContainer>("choices", 2));
  choices->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* answer = SheetKit::card(panel);
  ui::Control* answer_card = answer->parent_control();
  answer_card->hide();
  ui::BaseButton* first = nullptr;
  for (const Topic& topic : TOPICS) {
    const std::string question = topic.question, text = topic.answer;
    ui::Button* b = SheetKit::small_button(choices, question, [=] {
      SheetKit::clear(answer);
      SheetKit::label(answer, question, 16, HudArt::INK);
      SheetKit::label(answer, text, 15, HudArt::INK)->set_autowrap(true);
      ui::Button* back = SheetKit::small_button(answer, "DUVIVO_BACK", [choices, answer_card] {
        answer_card->hide();
        choices->show();
        if (auto* topic_button = dynamic_cast<ui::Control*>(choices->child(0)))
          topic_button->grab_focus();
      });
      choices->hide();
      answer_card->show();
      back->grab_focus();
    });
    b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    if (!first) first = b;
  }
  return first;
}

}  // namespace vellmar
