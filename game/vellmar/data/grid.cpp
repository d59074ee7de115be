// Grid inventories: queries, placing, merging, taking and the cargo metadata of stacks.
#include "game/vellmar/data/grid.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/grid_detail.hpp"

namespace vellmar {

using engine::Value;
using grid_detail::as_int;
using grid_detail::int_of;

// An item counts as a pack exactly when it has an entry here; the entry gives the size of its
// pocket.
std::map<std::string, Grid::Size> Grid::PACK_SIZES;
Grid::Size Grid::CLOTH_LEGACY_SIZE{7, 5};
int Grid::WATER_CAPACITY = 12;

namespace {

// Atomic: a village may be loaded on a worker thread while another is in play.
std::atomic<std::uint64_t> g_revision{0};

// A board whose pieces are missing or not an array reads as empty, so the queries need no check of
// their own.
const Value& _pieces(const Value& board) {
  static const Value none = Value::array();
  const Value* p = engine::find(board, "pieces");
  return p && p->is_array() ? *p : none;
}

// Every path that may write a board's pieces comes through here.
Value* _pieces_mut(Value& board) {
  // Raised before anything is written, and also when the caller then refuses. A changed revision
  // therefore means that the pieces may have changed, not that they did.
  g_revision.fetch_add(1, std::memory_order_relaxed);
  Value* p = engine::find(board, "pieces");
  return p && p->is_array() ? p : nullptr;
}

// A missing or negative size counts as 0, which leaves a board without cells.
int _w(const Value& board) { return std::max(0, int_of(board, "w", 0)); }
int _h(const Value& board) { return std::max(0, int_of(board, "h", 0)); }
bool _personal(const Value& board) { return engine::get_bool(board, "personal"); }
bool _is_pack(std::string_view item) { return Grid::PACK_SIZES.count(std::string(item)) > 0; }
// A piece without coordinates gets -1 and so lies outside the board.
Grid::Cell _cell_of(const Value& piece) { return {int_of(piece, "x", -1), int_of(piece, "y", -1)}; }
bool _inside(const Value& board, Grid::Cell c) {
  return c.x >= 0 && c.y >= 0 && c.x < _w(board) && c.y < _h(board);
}
// The cells of the pieces that lie on the board, sorted row-major and without repeats.
std::vector<Grid::Cell> _taken(const Value& board) {
  std::vector<Grid::Cell> cells;
  cells.reserve(_pieces(board).size());
  for (const Value& p : _pieces(board)) {
    Grid::Cell c = _cell_of(p);
    if (_inside(board, c)) cells.push_back({c.y, c.x});  // (row, column) sorts row-major
  }
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

// Free cells of the board: never more than its cells minus its pieces, nor than the cells that
// no piece really holds (a damaged board may stack two pieces on one cell).
long long _free_cells(const Value& board) {
  // Both limits are needed on a damaged board. With 3 by 2 cells and three pieces, two of them on
  // one cell, 6 - 3 = 3 and 6 - 2 = 4, so 3 cells count as free. A piece lying off the board
  // lowers just the first figure.
  long long total = static_cast<long long>(_w(board)) * _h(board);
  long long pieces = static_cast<long long>(_pieces(board).size());
  long long taken = static_cast<long long>(_taken(board).size());
  return std::max(0LL, std::min(total - pieces, total - taken));
}

bool _item_is(const Value& piece, std::string_view item) {
  const Value* v = engine::find(piece, "item");
  return v && v->is_string() && v->get_ref<const std::string&>() == item;
}

// Index of the first piece that satisfies `pred`, or -1.
template <class Pred>
long _index_if(const Value& board, Pred pred) {
  const Value& pieces = _pieces(board);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pred(pieces[i])) return static_cast<long>(i);
  }
  return -1;
}

// An index that is not -1 came from _index_if, so the pieces array exists and is not checked
// again. A hit on a mutable board raises the revision even if the caller only reads; use the const
// overload for plain queries.
Value* _at(Value& board, long i) { return i < 0 ? nullptr : &(*_pieces_mut(board))[i]; }
const Value* _at(const Value& board, long i) { return i < 0 ? nullptr : &_pieces(board)[i]; }

auto _has_id(int id) {
  // INT_MIN stands for a missing or unusable id, so such a piece does not match an ordinary id.
  return [id](const Value& p) { return int_of(p, "id", INT_MIN) == id; };
}
auto _on_cell(Grid::Cell cell) {
  return [cell](const Value& p) { return _cell_of(p) == cell; };
}

}  // namespace

ItemGridRecord Grid::create(int w, int h) {
  return Value{{"w", w}, {"h", h}, {"pieces", Value::array()}};
}

ItemGridRecord Grid::pocket(std::string_view pack_kind) {
  auto it = PACK_SIZES.find(std::string(pack_kind));
  Size size = it == PACK_SIZES.end() ? Size{} : it->second;
  Value board = create(size.w, size.h);
  // The mark makes place() and add_units() refuse packs on this board, so packs do not nest
  // through them.
  board["personal"] = true;
  return board;
}

// A piece without an amount is a single unit, and one without stars has quality 0.
int Grid::amount(const ItemPieceRecord& piece) { return int_of(piece, "amount", 1); }
int Grid::quality(const ItemPieceRecord& piece) { return int_of(piece, "stars", 0); }

// A piece without stars passes for any item. Once stars are present, the item's rule must allow
// quality and the value must be a whole number from 0 to 3.
bool Grid::valid_quality(const ItemPieceRecord& piece, std::string_view item) {
  const Value* stars = engine::find(piece, "stars");
  if (!stars) return true;
  const ItemRule* rule = grid_detail::rule(item);
  if (!rule || !rule->has_quality || !integer(*stars)) return false;
  int s = as_int(*stars, -1);
  return s >= 0 && s <= 3;
}

// Checks a pack together with its contents: one inner piece that cannot be given away holds back
// the whole pack. An item without a rule cannot be given away either.
bool Grid::can_relinquish(const ItemPieceRecord& piece) {
  const ItemRule* rule = grid_detail::rule(engine::get_text(piece, "item"));
  if (!rule || !rule->can_gift) return false;
  const Value* pocket = engine::find(piece, "pocket");
  if (!pocket) return true;
  for (const Value& inner : _pieces(*pocket)) {
    if (!can_relinquish(inner)) return false;
  }
  return true;
}

std::uint64_t Grid::revision() { return g_revision.load(std::memory_order_relaxed); }

ItemPieceRecord* Grid::find_piece(ItemGridRecord& board, int id) {
  return _at(board, _index_if(board, _has_id(id)));
}
const ItemPieceRecord* Grid::find_piece(const ItemGridRecord& board, int id) {
  return _at(board, _index_if(board, _has_id(id)));
}
ItemPieceRecord* Grid::at_cell(ItemGridRecord& board, Cell cell) {
  return _at(board, _index_if(board, _on_cell(cell)));
}
const ItemPieceRecord* Grid::at_cell(const ItemGridRecord& board, Cell cell) {
  return _at(board, _index_if(board, _on_cell(cell)));
}

Grid::Cell Grid::empty_cell(const ItemGridRecord& board) {
  // On a board 4 cells wide with cells 0, 1 and 3 taken, the walk stops at 3 while `next` is 2,
  // which gives column 2, row 0. This relies on _taken being sorted and free of repeats.
  int w = _w(board), h = _h(board);
  // Walk the taken cells in row-major order; the first gap is the answer.
  long long next = 0;
  for (const Cell& rc : _taken(board)) {
    long long index = static_cast<long long>(rc.x) * w + rc.y;
    if (index != next) break;
    ++next;
  }
  // Also catches a board of width 0 before the division by w below.
  if (next >= static_cast<long long>(w) * h) return {-1, -1};
  return {static_cast<int>(next % w), static_cast<int>(next / w)};
}

// One above the highest id, at least 1. At INT_MAX it stays there, and if that id is in use,
// place() refuses it as a duplicate.
int Grid::next_id(const ItemGridRecord& board) {
  long long top = 0;
  for (const Value& p : _pieces(board)) top = std::max<long long>(top, int_of(p, "id", 0));
  return static_cast<int>(std::min<long long>(top + 1, INT_MAX));
}

int Grid::used_cells(const ItemGridRecord& board) {
  return static_cast<int>(_pieces(board).size());
}

int Grid::count(const ItemGridRecord& board, std::string_view item) {
  // Summed in 64 bits and clamped at the end, so large stacks cannot wrap the result.
  long long total = 0;
  for (const Value& p : _pieces(board)) {
    if (_item_is(p, item)) total += amount(p);
  }
  return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

// Whether units with the metadata of `source` may join this stack. Stars, harvest site and
// recovery mark must agree, because a stack keeps one value of each for all its units. Items with
// a stack limit of 1 do not merge.
bool Grid::compatible(const ItemPieceRecord& piece, std::string_view item, const Value& source) {
  return _item_is(piece, item) && stack_limit(item) > 1 && quality(piece) == quality(source) &&
         int_of(piece, "harvest_site", -1) == int_of(source, "harvest_site", -1) &&
         engine::get_bool(piece, "recovery_harvest") ==
             engine::get_bool(source, "recovery_harvest");
}

// Adds a new piece of amount 1; it does not merge. Id and cell must both be unused, and a pack
// receives its own empty pocket.
bool Grid::place(ItemGridRecord& board, std::string_view item, int id, Cell cell, int) {
  Value* pieces = _pieces_mut(board);
  if (!pieces || !knows(item) || (_personal(board) && _is_pack(item))) return false;
  if (!_inside(board, cell) || find_piece(board, id) || at_cell(board, cell)) return false;
  Value piece{{"id", id}, {"item", item}, {"x", cell.x}, {"y", cell.y}, {"rot", 0}, {"amount", 1}};
  if (_is_pack(item)) piece["pocket"] = pocket(item);
  // Growing the array can move its elements, so pointers to pieces obtained earlier must be looked
  // up again.
  pieces->push_back(std::move(piece));
  return true;
}

// Puts all n units on one cell or changes nothing. When they join a stack already there, that
// stack keeps its id and `id` is not used. `source` must not be a piece of this board, since
// placing a new piece can move it.
bool Grid::put_at(ItemGridRecord& board, std::string_view item, const Value& source, int n,
                  Cell cell, int id) {
  int limit = stack_limit(item);
  if (n <= 0 || n > limit) return false;
  if (Value* there = at_cell(board, cell)) {
    // With a limit of 10 and n of 4, a stack of 7 is refused because 7 is above 6. Subtracting n
    // from the limit avoids a sum that could overflow.
    if (!compatible(*there, item, source) || amount(*there) > limit - n) return false;
    (*there)["amount"] = amount(*there) + n;
    return true;
  }
  if (!place(board, item, id, cell)) return false;
  // place() appends, so the last piece is the new one. Its amount of 1 and its empty pocket are
  // then replaced by those of the source, as far as the source has a pocket.
  Value& fresh = _pieces_mut(board)->back();
  fresh["amount"] = n;
  copy_cargo(source, fresh);
  return true;
}

// Measures the room first and writes afterwards, so a quantity that does not fit leaves the pieces
// untouched. Units fill compatible stacks in board order, then go into new stacks on the first
// free cells.
bool Grid::add_units(ItemGridRecord& board, std::string_view item, const Value& source,
                     int quantity, int id) {
  if (quantity <= 0 || find_piece(board, id) || !knows(item) || !_pieces_mut(board)) return false;
  if (_personal(board) && _is_pack(item)) return false;
  const long long limit = stack_limit(item);
  // Example with a limit of 10, one free cell and a matching stack of 7: the room is 10 + 3 = 13,
  // so 12 units fit. The stack takes 3 and a new one holds 9.
  long long room = _free_cells(board) * limit;
  std::vector<std::size_t> matching;
  Value& pieces = *_pieces_mut(board);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    long long have = amount(pieces[i]);
    if (have < limit && compatible(pieces[i], item, source)) {
      matching.push_back(i);
      // A negative amount counts as 0, here and in the filling loop below. Both must agree, or the
      // measured room would differ from what the stacks take.
      room += limit - std::max(0LL, have);
    }
  }
  if (room < quantity) return false;
  long long left = quantity;
  for (std::size_t i : matching) {
    if (left == 0) break;
    long long have = std::max(0, amount(pieces[i]));
    long long add = std::min(left, limit - have);
    pieces[i]["amount"] = have + add;
    left -= add;
  }
  bool first = true;
  while (left > 0) {
    int n = static_cast<int>(std::min(left, limit));
    // The given id goes to the first new stack and later ones get fresh ids. When merging uses up
    // the whole quantity, the id is not used.
    if (!put_at(board, item, source, n, empty_cell(board), first ? id : next_id(board))) {
      return false;  // unreachable: the room test counted only cells that are really free
    }
    first = false;
    left -= n;
  }
  return true;
}

bool Grid::store_piece(ItemGridRecord& board, std::string_view item, const Value& source,
                       int quantity) {
  return add_units(board, item, source, quantity, next_id(board));
}

bool Grid::insert(ItemGridRecord& board, std::string_view item, int id, bool) {
  // The empty source has no stars or harvest marks, so the unit joins plain stacks only.
  return add_units(board, item, Value::object(), 1, id);
}

// Puts a whole stack back with its own id and cargo, on its old cell if that is free, else on the
// first free one. It does not spread over other stacks, so an amount above the stack limit or an
// id already in use makes it fail.
bool Grid::stow(ItemGridRecord& board, const ItemPieceRecord& original) {
  const Value piece = original;  // the caller may pass a stack that lives on this very board
  Cell target = _cell_of(piece);
  if (!_inside(board, target) || at_cell(board, target)) target = empty_cell(board);
  return put_at(board, engine::get_text(piece, "item"), piece, amount(piece), target,
                int_of(piece, "id", 0));
}

// Answers how many units really came off: asking for 5 from a stack of 3 gives 3 and removes the
// piece.
int Grid::take_units(ItemGridRecord& board, int id, int n) {
  Value* piece = find_piece(board, id);
  if (!piece || n <= 0) return 0;
  int have = amount(*piece);
  int taken = std::min(std::max(have, 0), n);
  (*piece)["amount"] = have - taken;
  // Must stay after the last use of `piece`, because the removal ends that pointer.
  if (have - taken <= 0) remove(board, id);
  return taken;
}

bool Grid::remove(ItemGridRecord& board, int id) {
  long i = _index_if(board, _has_id(id));
  if (i < 0) return false;
  // Later pieces move down by one, so indices and pointers to them are stale after this.
  _pieces_mut(board)->erase(static_cast<std::size_t>(i));
  return true;
}

// Makes the target's harvest marks match the source, erasing those the source lacks; otherwise a
// reused record would keep old ones. Zero stars are stored as no entry, which quality() reads as
// 0.
void Grid::copy_harvest(const Value& source, Value& target) {
  if (!target.is_object()) return;
  int stars = quality(source);
  if (stars > 0) {
    target["stars"] = stars;
  } else {
    target.erase("stars");
  }
  if (const Value* site = engine::find(source, "harvest_site")) {
    target["harvest_site"] = as_int(*site, 0);
  } else {
    target.erase("harvest_site");
  }
  if (engine::get_bool(source, "recovery_harvest")) {
    target["recovery_harvest"] = true;
  } else {
    target.erase("recovery_harvest");
  }
}

void Grid::copy_cargo(const Value& source, Value& target) {
  if (!target.is_object()) return;
  copy_harvest(source, target);
  // Unlike the other keys, a pocket missing from the source is not erased, so a pack just made by
  // place() keeps its empty one.
  if (const Value* pocket = engine::find(source, "pocket")) {
    Value copy = *pocket;  // source and target may be the same record
    target["pocket"] = std::move(copy);
  }
  for (const char* key : {"water", "rod_level", "bait", "float"}) {
    const Value* v = engine::find(source, key);
    if (!v) {
      target.erase(key);
    } else if (std::string_view(key) == "water" || std::string_view(key) == "rod_level") {
      // These two are stored as whole numbers, while bait and float are copied as they are.
      target[key] = as_int(*v, 0);
    } else {
      Value copy = *v;
      target[key] = std::move(copy);
    }
  }
}

// Removes what copy_cargo() can write and also "direct_supply", which it does not copy. Item, id,
// position and amount stay.
void Grid::clear_cargo_metadata(Value& carrier) {
  if (!carrier.is_object()) return;
  for (const char* key : {"water", "rod_level", "bait", "float", "stars", "harvest_site",
                          "recovery_harvest", "pocket", "direct_supply"}) {
    carrier.erase(key);
  }
}

}  // namespace vellmar
