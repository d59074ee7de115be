// The places the hotbar lesson lights, for scripts to aim at: "lit_piece", the piece its first
// step asks to move; "lit_slot", the slot it is to go to (the pack's belt in the first step, the
// belt's slot to take in hand in the second). A press there goes through the lesson's veil.
#include "game/app/checkpoint_places.hpp"

#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"

namespace game {

void collect_lesson_places(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                           std::vector<engine::CheckpointRecord::Target>& out) {
  using Lesson = vellmar::HotbarTutorialOverlay;
  const Lesson* lesson = scene.hotbar_tutorial;
  if (!lesson || !lesson->is_visible_in_tree()) return;
  const auto& lit = lesson->geometry();
  const auto place = [&](const char* name, const engine::ui::Rect2& r) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    const engine::ui::vec2 at = window_point(gui, *lesson, r.position + r.size * 0.5f);
    const engine::ui::vec2 size = gui.window_size();
    if (at.x >= 0.0f && at.y >= 0.0f && at.x < size.x && at.y < size.y) out.push_back({name, at});
  };
  if (lesson->step == Lesson::PLACE_IN_HOTBAR) {
    place("lit_piece", lit.source_cell);
    place("lit_slot", lit.dest_cell);
  } else if (lesson->step == Lesson::SELECT_HOTBAR && lit.dest_hole >= 0 &&
             lit.dest_hole < int(lit.hit_holes.size())) {
    place("lit_slot", lit.hit_holes[std::size_t(lit.dest_hole)]);
  }
}

}  // namespace game
