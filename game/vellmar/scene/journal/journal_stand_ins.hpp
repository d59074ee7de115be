// Stand-ins for what the quest journal asks of the quest rules and the pages around it, each
// marked with the subsystem that will build it: the commission card and today's suggestions
// (quests, mail and story direction).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace engine::ui {
class Control;
class HBoxContainer;
class VBoxContainer;
}  // namespace engine::ui

namespace vellmar {

class Village;
class VillageScene;

// The commission sheet's card (stand-in of the quest rules' commission sheet).
namespace CommissionSheet {
struct Card {
  engine::ui::VBoxContainer* card = nullptr;
  engine::ui::HBoxContainer* actions = nullptr;
};
// The accepted commission of the lane: its item, title, delivery line, carried count, fresh
// progress, deadline and reward badge in the action row.
Card order(engine::ui::Control* parent, VillageScene& scene, std::string_view lane,
           std::string_view id, bool wide = false);
// A leaf-style card; the returned column's parent is the card.
engine::ui::VBoxContainer* leaf(engine::ui::Control* parent, bool dark = false);
}  // namespace CommissionSheet

// Today's suggestions (stand-in of the quest rules' day journal): the date, a new fish biting
// now with a link to the atlas, the next open story to claim or track, and the accepted
// commissions with a link to their sheet.
namespace TodayJournal {
void populate(VillageScene& scene, engine::ui::Control* parent);
}  // namespace TodayJournal

}  // namespace vellmar
