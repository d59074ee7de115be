// Stand-ins for what the quest journal asks of the quest rules and the pages around it, each
// marked with the subsystem that will build it: today's suggestions (quests, mail and story
// direction).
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

// Today's suggestions (stand-in of the quest rules' day journal): the date, a new fish biting
// now with a link to the atlas, the next open story to claim or track, and the accepted
// commissions with a link to their sheet.
namespace TodayJournal {
void populate(VillageScene& scene, engine::ui::Control* parent);
}  // namespace TodayJournal

}  // namespace vellmar
