// The one-off reflow of cloth packs saved at their old size onto the current one.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar::Pack {
namespace {

int whole(const engine::Value& v, const char* key) {
  return static_cast<int>(engine::get_int(v, key));
}

}  // namespace

// Only a board of exactly the old size is touched, so once the size has changed a second call does
// nothing.
std::vector<ItemPieceRecord> resize_cloth(ItemGridRecord& board) {
  std::vector<ItemPieceRecord> spilled;
  const Grid::Size old = Grid::CLOTH_LEGACY_SIZE;
  if (!board.is_object() || whole(board, "w") != old.w || whole(board, "h") != old.h) {
    return spilled;
  }
  std::vector<ItemPieceRecord> pieces;
  if (const engine::Value* list = engine::find(board, "pieces"); list && list->is_array()) {
    // The pieces are copied out because the board's own list is emptied before they are placed
    // again.
    pieces.assign(list->begin(), list->end());
  }
  // In reading order the running index rises, so pieces that keep their index are placed before
  // any overflow piece looks for a free cell and could take theirs.
  std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
    return std::pair(whole(a, "y"), whole(a, "x")) < std::pair(whole(b, "y"), whole(b, "x"));
  });
  const Grid::Size now{WIDTH(), HEIGHT()};
  board["w"] = now.w;
  board["h"] = now.h;
  board["pieces"] = engine::Value::array();
  for (const ItemPieceRecord& piece : pieces) {
    // On a 12 by 2 board, an old (3, 2) has index 17 and lands on (5, 1); an old (3, 3) has index
    // 24, which is row 2, and needs a free cell.
    const int index = whole(piece, "x") + whole(piece, "y") * old.w;
    Grid::Cell cell{index % now.w, index / now.w};
    if (index < 0 || cell.y >= now.h) cell = Grid::empty_cell(board);
    const bool put = cell.x >= 0 && cell.y >= 0 &&
                     Grid::put_at(board, engine::get_text(piece, "item"), piece,
                                  Grid::amount(piece), cell, whole(piece, "id"));
    // The board no longer holds this piece, so the caller must keep the returned record or the
    // goods are lost.
    if (!put) spilled.push_back(piece);
  }
  return spilled;
}

}  // namespace vellmar::Pack
