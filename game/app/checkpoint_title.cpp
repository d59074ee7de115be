// The title's slot cards by the slot each one opens: "EnterVillage_<slot>" for a village's card
// ("EnterVillage_vellmar", "EnterVillage_vellmar_2") and for a trial's ("EnterVillage_battle"),
// beside the plain "EnterVillage" every card's button is listed by, so a script picks one village
// of several, wherever the page's order puts its card.
#include <memory>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/app/checkpoint_places.hpp"
#include "game/vellmar/scene/title/title_screen.hpp"

namespace game {

void collect_title(const engine::ui::Gui& gui, const vellmar::TitleScreen& title,
                   std::vector<engine::CheckpointRecord::Target>& out) {
  const engine::ui::Control* cards = title.cards();
  if (!title.slot_page() || !cards || !cards->is_visible_in_tree()) return;
  for (std::size_t i = 0; i < cards->child_count(); ++i) {
    const auto* card = dynamic_cast<const engine::ui::Control*>(cards->child(i));
    const auto slot = card ? std::static_pointer_cast<std::string>(card->meta("slot")) : nullptr;
    if (!slot || card->is_queued_for_deletion()) continue;
    const auto* enter =
        dynamic_cast<const engine::ui::BaseButton*>(card->find_child("EnterVillage", true));
    if (!enter || enter->disabled() || !enter->is_visible_in_tree()) continue;
    if (const std::optional<engine::ui::vec2> at = button_target(gui, *enter))
      out.push_back({"EnterVillage_" + *slot, *at});
  }
}

}  // namespace game
