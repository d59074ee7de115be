// Ground piles: dropping goods onto cells, their settling, floor pages and picking them up.
#include "game/vellmar/village/ground.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::Value;

bool is_pack(std::string_view item) { return Grid::PACK_SIZES.count(std::string(item)) != 0; }

int pile_id(const GroundPileRecord& pile) {
  return static_cast<int>(engine::get_int(pile, "id", 0));
}
int pile_cell(const GroundPileRecord& pile) {
  return static_cast<int>(engine::get_int(pile, "cell", -1));
}

// Anything other than an array is replaced by an empty one, so callers can loop and append without
// a check. The result refers to the village's own list, and changes through it are lasting.
Value& piles_of(Village& village) {
  if (!village.ground_piles.is_array()) village.ground_piles = Value::array();
  return village.ground_piles;
}

// Index of the pile with that id on that cell in the village's list, or -1.
long find_pile(const Village& village, int cell, int id) {
  if (!village.ground_piles.is_array()) return -1;
  for (std::size_t i = 0; i < village.ground_piles.size(); ++i) {
    const GroundPileRecord& pile = village.ground_piles[i];
    if (pile_cell(pile) == cell && pile_id(pile) == id) return static_cast<long>(i);
  }
  return -1;
}

void picked_up(Village& village, std::string_view item) {
  if (item == "copper_ore") Quests::set_count(village, "first_copper", 1);
}

// The goods on the ground and the contents of the bag have both changed, so both counters move.
// Call it after the change is complete.
void piles_changed(Village& village) {
  ++village.goods_revision;
  ++village.inventory_revision;
}

// A missing or unusable bag is replaced by a personal grid created with size 0 by 0, so callers
// always get an object to work on.
Value& bag_of(Village& village) {
  Value* bag = engine::find(village.player, "bag");
  if (!bag || !bag->is_object()) {
    village.player["bag"] = Grid::create(0, 0);
    village.player["bag"]["personal"] = true;
  }
  return village.player["bag"];
}

// A floor page being laid out: the board and which of its cells are taken.
struct Page {
  ItemGridRecord board = Grid::create(FLOOR_COLUMNS, FLOOR_ROWS);
  std::array<bool, FLOOR_COLUMNS * FLOOR_ROWS> taken{};
  // The range is tested before the index is formed. Without that, x = 7 in row 0 would read the
  // cell at x = 0 of row 1.
  bool free(int x, int y) const {
    return x >= 0 && y >= 0 && x < FLOOR_COLUMNS && y < FLOOR_ROWS &&
           !taken[std::size_t(y * FLOOR_COLUMNS + x)];
  }
  // First free cell in row order, or -1.
  int first_free() const {
    for (std::size_t i = 0; i < taken.size(); ++i)
      if (!taken[i]) return static_cast<int>(i);
    return -1;
  }
  // Does not test the cell: the caller must have found it free through free() or first_free().
  void put(const GroundPileRecord& pile, int x, int y, int rot) {
    taken[std::size_t(y * FLOOR_COLUMNS + x)] = true;
    // The piece takes the id of its pile, which lets take_ground_group() find the pile again from
    // a piece on the board.
    Value piece{{"id", pile_id(pile)},
                {"item", engine::get_text(pile, "item")},
                {"x", x},
                {"y", y},
                {"rot", rot},
                {"amount", Grid::amount(pile)}};
    Grid::copy_cargo(pile, piece);
    board["pieces"].push_back(std::move(piece));
  }
};

// A whole number read from a pile's floor keys, or nullopt for anything else.
std::optional<int> whole(const GroundPileRecord& pile, const char* key) {
  const Value* v = engine::find(pile, key);
  if (!v || !Grid::integer(*v)) return std::nullopt;
  const double d = engine::to_real(*v);
  // Bounds the number before the cast, since converting a double that does not fit an int is
  // undefined.
  if (d < -1e9 || d > 1e9) return std::nullopt;
  return static_cast<int>(d);
}

// The floor pages of the cell by page number, every pile of the cell placed; positions of piles
// that had none (or an unusable one) are written back into the piles.
std::map<int, Page> lay_out(Village& village, int cell) {
  std::map<int, Page> pages;
  pages[0];
  std::vector<std::size_t> unplaced;
  Value& piles = piles_of(village);
  // Piles with a usable position claim their cells first, and the rest wait for the second loop.
  // In a single pass a new pile could take the cell that a later pile in the list already has.
  for (std::size_t i = 0; i < piles.size(); ++i) {
    const GroundPileRecord& pile = piles[i];
    if (pile_cell(pile) != cell) continue;
    const auto page = whole(pile, "floor_page");
    const auto x = whole(pile, "floor_x");
    const auto y = whole(pile, "floor_y");
    if (!page || *page < 0 || !x || !y) {
      unplaced.push_back(i);
      continue;
    }
    Page& p = pages[*page];
    // Covers positions off the page as well as two piles on one cell. The earlier pile in the list
    // keeps the cell and the later one is moved.
    if (!p.free(*x, *y)) {
      unplaced.push_back(i);
      continue;
    }
    p.put(pile, *x, *y, whole(pile, "floor_rot").value_or(0));
  }
  for (std::size_t i : unplaced) {
    GroundPileRecord& pile = piles[i];
    // Indexing the map creates a missing page, so the search ends at the latest on a new, empty
    // one. A page holds 35 piles, so the 36th goes to the next page.
    int number = 0;
    while (pages[number].first_free() < 0) ++number;
    Page& p = pages[number];
    const int slot = p.first_free();
    // Slot 9 becomes x = 2, y = 1 with 7 columns.
    const int x = slot % FLOOR_COLUMNS, y = slot / FLOOR_COLUMNS;
    p.put(pile, x, y, 0);
    // Written back so that the pile keeps this place the next time the pages are laid out.
    pile["floor_page"] = number;
    pile["floor_x"] = x;
    pile["floor_y"] = y;
    pile["floor_rot"] = 0;
  }
  return pages;
}

}  // namespace

void drop_goods(Village& village, int cell, std::string_view item, int amount, int destination,
                bool recovery_harvest, int harvest_site, const Value& contents,
                const Value& source) {
  if (amount <= 0) return;
  // Settled before the piles are compared, so goods redirected to the manor can join piles already
  // bound for it.
  if (!village.house(destination)) destination = village.manor_site;
  Value marks = Value::object();
  if (Grid::quality(source) > 0) marks["stars"] = Grid::quality(source);
  if (harvest_site >= 0) marks["harvest_site"] = harvest_site;
  if (recovery_harvest) marks["recovery_harvest"] = true;

  Value& piles = piles_of(village);
  ++village.goods_revision;
  // Raises the serial to the highest id lying on the ground, so that the ids counted up from it
  // below are not in use by another pile.
  for (const GroundPileRecord& pile : piles)
    village.parcel_serial = std::max<std::int64_t>(village.parcel_serial, pile_id(pile));

  // At least 1, because a limit of 0 would make the loop for new piles run forever without placing
  // anything.
  const int limit = std::max(1, Grid::stack_limit(item));
  int left = amount;
  for (GroundPileRecord& pile : piles) {
    if (left <= 0) break;
    if (pile_cell(pile) != cell || engine::get_int(pile, "destination", -1) != destination)
      continue;
    if (!Grid::compatible(pile, item, marks)) continue;
    const int have = Grid::amount(pile);
    // With a limit of 20 and a matching pile of 15, dropping 30 adds 5 here and leaves 25, which
    // become new piles of 20 and 5. A full pile gives 0 and is passed over.
    const int add = std::min(left, limit - have);
    if (add <= 0) continue;
    pile["amount"] = have + add;
    // The whole pile settles again, including the units that had already landed.
    pile["settle"] = Village::DROP_SETTLE_SECONDS;
    left -= add;
  }
  // The contents belong to one pack: only the first new pack pile receives them.
  bool contents_given = contents.is_object() && !contents.empty();
  while (left > 0) {
    const int n = std::min(left, limit);
    left -= n;
    Value pile{
        {"id", ++village.parcel_serial}, {"cell", cell}, {"destination", destination},
        {"item", std::string(item)},     {"amount", n},  {"settle", Village::DROP_SETTLE_SECONDS}};
    if (is_pack(item)) {
      // Later packs of the same drop get a pocket from Grid::pocket(), so the contents are not
      // multiplied.
      pile["pocket"] = contents_given ? contents : Grid::pocket(item);
      contents_given = false;
    }
    // Every new pile of the drop gets its own copy of the cargo data that the source has.
    for (const char* key : {"water", "rod_level", "bait", "float"})
      if (const Value* v = engine::find(source, key)) pile[key] = *v;
    Grid::copy_harvest(marks, pile);
    piles.push_back(std::move(pile));
  }
}

void settle_ground(Village& village, double seconds) {
  if (!village.ground_piles.is_array()) return;
  for (GroundPileRecord& pile : village.ground_piles) {
    // A stored time above the limit is cut first, so no pile waits longer than DROP_SETTLE_SECONDS
    // from here.
    const double settle = std::min(engine::get_real(pile, "settle"), Village::DROP_SETTLE_SECONDS);
    pile["settle"] = std::max(0.0, settle - seconds);
  }
}

// Needs a village it can change, because laying out the pages may store positions in the piles.
// Empty pages are left out, so an index into the result is not always the stored page number: with
// piles on pages 0 and 2 only, page 2 is at index 1.
std::vector<ItemGridRecord> ground_boards(Village& village, int cell) {
  std::vector<ItemGridRecord> out;
  for (auto& [number, page] : lay_out(village, cell))
    if (!page.board["pieces"].empty()) out.push_back(std::move(page.board));
  return out;
}

ItemGridRecord ground_grid(Village& village, int cell, int page) {
  std::vector<ItemGridRecord> boards = ground_boards(village, cell);
  if (boards.empty()) return Grid::create(FLOOR_COLUMNS, FLOOR_ROWS);
  const int last = static_cast<int>(boards.size()) - 1;
  // Page numbers past either end show the nearest page, so a view stays usable when its last page
  // disappears.
  return std::move(boards[std::size_t(std::clamp(page, 0, last))]);
}

int ground_pages(Village& village, int cell) {
  return static_cast<int>(ground_boards(village, cell).size());
}

GroundPileRecord ground_piece(const Village& village, int cell, int id) {
  const long i = find_pile(village, cell, id);
  return i < 0 ? Value::object() : village.ground_piles[std::size_t(i)];
}

bool take_ground_item(Village& village, int cell, int id, std::optional<Grid::Cell> at, int,
                      int quantity) {
  const long i = find_pile(village, cell, id);
  if (i < 0) return false;
  const GroundPileRecord pile = village.ground_piles[std::size_t(i)];
  const std::string item = engine::get_text(pile, "item");
  if (is_pack(item)) return false;
  const int have = Grid::amount(pile);
  if (quantity == -1) quantity = have;
  if (quantity < 1 || quantity > have) return false;
  Value& bag = bag_of(village);
  // The bag is filled first, and the pile is touched only once that has succeeded, so a refusal
  // leaves the goods on the ground. Taking 3 from a pile of 8 leaves 5 lying.
  const bool moved = at ? Grid::put_at(bag, item, pile, quantity, *at, Grid::next_id(bag))
                        : Grid::add_units(bag, item, pile, quantity, Grid::next_id(bag));
  if (!moved) return false;
  picked_up(village, item);
  if (have - quantity <= 0) {
    village.ground_piles.erase(std::size_t(i));
  } else {
    village.ground_piles[std::size_t(i)]["amount"] = have - quantity;
  }
  piles_changed(village);
  return true;
}

bool take_ground_group(Village& village, int cell, int page, const std::vector<int>& ids) {
  if (ids.empty()) return false;
  // The board is a copy made from the piles, so the transfer below does not remove anything from
  // the ground. The piles are erased separately by id.
  ItemGridRecord board = ground_grid(village, cell, page);
  // Each id must be both on this page and in the list of piles before anything moves, so one stale
  // id refuses the whole group.
  for (int id : ids) {
    if (!Grid::find_piece(board, id) || find_pile(village, cell, id) < 0) return false;
  }
  if (!Pack::transfer_group(board, bag_of(village), ids)) return false;
  for (int id : ids) {
    // Looked up again for each id, because erasing a pile shifts the positions of those behind it.
    const long i = find_pile(village, cell, id);
    if (i < 0) continue;  // listed twice
    picked_up(village, engine::get_text(village.ground_piles[std::size_t(i)], "item"));
    village.ground_piles.erase(std::size_t(i));
  }
  piles_changed(village);
  return true;
}

int collect_ground(Village& village, int cell) {
  if (!village.ground_piles.is_array()) return 0;
  Value& bag = bag_of(village);
  int total = 0;
  // The index advances only when a pile stays. After an erase the next pile has moved into the
  // same position and would otherwise be skipped.
  for (std::size_t i = 0; i < village.ground_piles.size();) {
    GroundPileRecord& pile = village.ground_piles[i];
    const std::string item = engine::get_text(pile, "item");
    if (pile_cell(pile) != cell || engine::get_real(pile, "settle") > 0.0 || is_pack(item)) {
      ++i;
      continue;
    }
    int have = Grid::amount(pile);
    int taken = 0;
    // Adding single units lets part of a pile fit: with room for 3 of 5, the bag takes 3 and 2
    // stay on the ground. A full bag does not end the outer loop, since another item may still
    // find room.
    while (have > 0 && Grid::add_units(bag, item, pile, 1, Grid::next_id(bag))) {
      --have;
      ++taken;
    }
    total += taken;
    if (have <= 0) {
      village.ground_piles.erase(i);
    } else {
      pile["amount"] = have;
      ++i;
    }
  }
  // Nothing is signalled when no unit was moved.
  if (total > 0) piles_changed(village);
  return total;
}

}  // namespace vellmar
