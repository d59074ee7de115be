// The places of the open pack a player drags between, for a test script to aim at by name:
// "pack_<item>", the first piece of that item in the bag (a second one "pack_<item>#2", and so
// on); "belt_<n>", the belt's slot n (1 to 12) in the pack's belt row.
#include "game/app/checkpoint_places.hpp"

#include <map>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/pack/personal_pack.hpp"

namespace game {

namespace {

// The window point of a stored cell's centre, when a press there reaches the board.
std::optional<engine::ui::vec2> cell_point(const engine::ui::Gui& gui, const vellmar::Board& board,
                                           vellmar::Board::Cell cell) {
  const vellmar::Board::Cell drawn = board.visual_cell(cell);
  const float side = float(board.cell_size());
  const engine::ui::vec2 local{(float(drawn.x) + 0.5f) * side, (float(drawn.y) + 0.5f) * side};
  const engine::ui::vec2 canvas = board.global_drawn_rect().position + local;
  const engine::ui::Control* top = gui.control_at(canvas);
  if (!top || (top != &board && !board.is_ancestor_of(top))) return std::nullopt;
  return canvas * gui.scale() + gui.canvas_offset();
}

}  // namespace

void collect_pack(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                  std::vector<engine::CheckpointRecord::Target>& out) {
  const vellmar::PersonalPack* pack = scene.pack_view;
  if (!pack || !pack->is_visible_in_tree()) return;
  if (const vellmar::Board* bag = pack->bag; bag && bag->is_visible_in_tree()) {
    std::map<std::string, int> seen;
    if (const engine::Value* pieces = engine::find(bag->board, "pieces"); pieces && pieces->is_array()) {
      for (const engine::Value& piece : *pieces) {
        const std::string item = engine::get_text(piece, "item");
        const vellmar::Board::Cell at{int(engine::get_int(piece, "x")), int(engine::get_int(piece, "y"))};
        if (const auto point = cell_point(gui, *bag, at)) {
          const int n = ++seen[item];
          out.push_back({"pack_" + item + (n == 1 ? "" : "#" + std::to_string(n)), *point});
        }
      }
    }
  }
  if (const vellmar::Board* belt = pack->hotbar; belt && belt->is_visible_in_tree()) {
    for (int slot = 0; slot < belt->grid_w(); ++slot)
      if (const auto point = cell_point(gui, *belt, {slot, 0}))
        out.push_back({"belt_" + std::to_string(slot + 1), *point});
  }
}

}  // namespace game
