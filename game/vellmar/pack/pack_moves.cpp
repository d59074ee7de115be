// The all-or-nothing moves of pieces between two item grids that every inventory screen uses.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar::Pack {
namespace {

int whole(const engine::Value& v, const char* key) {
  return static_cast<int>(engine::get_int(v, key));
}

engine::Value pieces_of(const ItemGridRecord& grid) {
  const engine::Value* pieces = engine::find(grid, "pieces");
  return pieces && pieces->is_array() ? *pieces : engine::Value::array();
}

// A move hands back new pieces: only the piece lists of the real grids are replaced, so their
// size and flags stay as they are, and every stamp a holder kept stops matching.
void install(ItemGridRecord& grid, const ItemGridRecord& changed) {
  engine::Value pieces = pieces_of(changed);
  drop_stamps(pieces);
  grid["pieces"] = std::move(pieces);
}

}  // namespace

bool transfer(ItemGridRecord& source, ItemGridRecord& destination, int id, bool same_grid,
              Grid::Cell cell, int, int quantity) {
  if (!source.is_object() || !destination.is_object()) return false;
  const ItemPieceRecord* found = Grid::find_piece(source, id);
  if (!found) return false;
  const ItemPieceRecord piece = *found;
  const int have = Grid::amount(piece);
  const int moved = quantity < 0 ? have : quantity;
  if (moved <= 0 || moved > have) return false;
  if (same_grid && cell == Grid::Cell{whole(piece, "x"), whole(piece, "y")}) return true;
  const std::string item = engine::get_text(piece, "item");
  // All changes happen on copies, so a refusal leaves both boards as they were.
  ItemGridRecord from = source;
  Grid::take_units(from, id, moved);
  ItemGridRecord copy = same_grid ? ItemGridRecord() : destination;
  ItemGridRecord& to = same_grid ? from : copy;
  bool ok = false;
  if (cell == AUTO_PLACE) {
    ok = Grid::store_piece(to, item, piece, moved);
  } else {
    const int new_id = same_grid && moved == have ? id : Grid::next_id(to);
    ok = Grid::put_at(to, item, piece, moved, cell, new_id);
  }
  if (!ok) return false;
  install(source, from);
  if (!same_grid) install(destination, to);
  return true;
}

bool transfer_group(ItemGridRecord& source, ItemGridRecord& destination,
                    const std::vector<int>& ids) {
  if (ids.empty() || !source.is_object() || !destination.is_object()) return false;
  const bool same = &source == &destination;
  ItemGridRecord from = source;
  std::vector<ItemPieceRecord> moving;
  for (const int id : ids) {
    const bool listed_before =
        std::any_of(moving.begin(), moving.end(), [&](const auto& p) { return whole(p, "id") == id; });
    if (listed_before) continue;
    const ItemPieceRecord* piece = Grid::find_piece(from, id);
    if (!piece) return false;
    moving.push_back(*piece);
    Grid::remove(from, id);
  }
  std::stable_sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) {
    return std::pair(whole(a, "y"), whole(a, "x")) < std::pair(whole(b, "y"), whole(b, "x"));
  });
  ItemGridRecord copy = same ? ItemGridRecord() : destination;
  ItemGridRecord& to = same ? from : copy;
  for (const ItemPieceRecord& piece : moving) {
    const int own = whole(piece, "id");
    // An earlier piece's extra stack may have taken the id: then it is numbered like the rest.
    const int id = same && !Grid::find_piece(to, own) ? own : Grid::next_id(to);
    if (!Grid::add_units(to, engine::get_text(piece, "item"), piece, Grid::amount(piece), id)) {
      return false;
    }
  }
  install(source, from);
  if (!same) install(destination, to);
  return true;
}

}  // namespace vellmar::Pack
