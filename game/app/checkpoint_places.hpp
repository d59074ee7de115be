// What the checkpoint record shares with the files that name the places of one part of the game
// (the village, the town, a floor of the mountain...) for scripts to aim at.
#pragma once

#include <optional>
#include <vector>

#include "engine/platform/main_loop.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"

namespace vellmar {
class TitleScreen;
class VillageScene;
}

namespace game {

// A point of a control's own space in window pixels.
engine::ui::vec2 window_point(const engine::ui::Gui& gui, const engine::ui::Control& host,
                              engine::ui::vec2 local);

// On the window and not under a panel: a press there reaches `host`, the picture showing it, or
// passes through what lies over it (a control that lets presses pass) to the scene's own clicks.
bool on_window(const engine::ui::Gui& gui, engine::ui::vec2 at, const engine::ui::Control& host);
// The window pixel of a button's centre when a press there reaches it (nothing lies over it).
std::optional<engine::ui::vec2> button_target(const engine::ui::Gui& gui,
                                              const engine::ui::BaseButton& button);

// The slot cards' buttons by the slot each opens, while the title's slot page shows.
void collect_title(const engine::ui::Gui& gui, const vellmar::TitleScreen& title,
                   std::vector<engine::CheckpointRecord::Target>& out);

// The places of each part of the game, added to `out` while they show (one file each).
void collect_town(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                  std::vector<engine::CheckpointRecord::Target>& out);
void collect_map(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                 std::vector<engine::CheckpointRecord::Target>& out);
void collect_mountain(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                      std::vector<engine::CheckpointRecord::Target>& out);
// The bag's pieces and the belt's slots of the open pack (checkpoint_pack.cpp).
void collect_pack(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                  std::vector<engine::CheckpointRecord::Target>& out);
// The places the hotbar lesson lights (checkpoint_lesson.cpp).
void collect_lesson_places(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                           std::vector<engine::CheckpointRecord::Target>& out);
// The village's first building and household: the visitor, the free plot, the building sites.
void collect_village(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                     std::vector<engine::CheckpointRecord::Target>& out);

}  // namespace game
