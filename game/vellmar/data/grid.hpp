// Grid inventories: boards of cells, one stack of one item per cell, as plain records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar {

// A board {"w", "h", "pieces": [...], "personal"?}: w and h are columns and rows (1 to 32 on a
// valid board, 0 on empty placeholder boards); pieces are kept in insertion order, which is the
// order in which stacks are topped up and searched; "personal" marks a pocket that refuses packs.
using ItemGridRecord = engine::Value;
// A stack {"id", "item", "x", "y", "rot", "amount"?, and cargo metadata: "stars"?,
// "harvest_site"?, "recovery_harvest"?, "pocket"?, "water"?, "rod_level"?, "bait"?, "float"?}.
using ItemPieceRecord = engine::Value;

// Stateless operations over boards. Every operation takes the board first and changes it in
// place; none throws: failure is a false, zero or empty result, and a refusal leaves the board
// unchanged. Whole numbers may arrive as reals and are truncated before use.
class Grid {
 public:
  struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
  };
  struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
  };
  // What the board rules need to know of one row of the item table.
  struct ItemRule {
    int stack_limit = 1;
    bool has_quality = false;
    bool can_gift = false;
  };

  // Module values, filled once after the configuration has loaded (see configure).
  static std::map<std::string, Size> PACK_SIZES;  // pack kind -> pocket size
  static Size CLOTH_LEGACY_SIZE;                  // the cloth pack's pocket in older saves
  static int WATER_CAPACITY;                      // units a watering can holds
  // Legacy multi-cell shapes: rows top to bottom, '#' covered, '.' free.
  static const std::map<std::string, std::vector<std::string>> PATTERNS;
  static const std::map<std::string, std::vector<std::string>> OLD_PATTERNS;

  // Fills the module values from ConfigDB's item and pack tables and the global record (or from
  // the given ones). Run once after the configuration has loaded.
  static void init();
  static void init(const VlTbItem& items, const VlTbPack& packs, const VlGlobalConfig& cfg);
  // Replaces the item index, the pack sizes and the can capacity (the configuration loader and
  // test fixtures call this). Clears the legacy shape cache, which depends on the item index.
  static void configure(std::map<std::string, ItemRule> items, std::map<std::string, Size> packs,
                        Size cloth_legacy = {7, 5}, int water_capacity = 12);

  static ItemGridRecord create(int w, int h);
  // An empty personal board of the pack kind's size; 0 by 0 for a kind that is not a pack.
  static ItemGridRecord pocket(std::string_view pack_kind);

  static bool knows(std::string_view item);
  // The item table's stack limit; 1 for an item the table lacks.
  static int stack_limit(std::string_view item);
  static int amount(const ItemPieceRecord& piece);   // "amount", default 1
  static int quality(const ItemPieceRecord& piece);  // "stars", default 0
  static bool valid_quality(const ItemPieceRecord& piece, std::string_view item);
  // The goods may pass to others: the item may be given away, and so may everything in its
  // pocket, recursively.
  static bool can_relinquish(const ItemPieceRecord& piece);

  // The first piece with that id / at that cell, or nullptr.
  // Raised by every call that may change a board (the mutable lookups included), so callers can
  // remember what they read from a board until something writes to any board again.
  static std::uint64_t revision();

  static ItemPieceRecord* find_piece(ItemGridRecord& board, int id);
  static const ItemPieceRecord* find_piece(const ItemGridRecord& board, int id);
  static ItemPieceRecord* at_cell(ItemGridRecord& board, Cell cell);
  static const ItemPieceRecord* at_cell(const ItemGridRecord& board, Cell cell);
  // First free cell in row-major order, (-1, -1) when the board is full.
  static Cell empty_cell(const ItemGridRecord& board);
  // One more than the largest id on the board, at least 1.
  static int next_id(const ItemGridRecord& board);
  static int used_cells(const ItemGridRecord& board);
  // Units of the item on the board itself (pockets are not searched).
  static int count(const ItemGridRecord& board, std::string_view item);
  // The piece may absorb units of `item` that carry the metadata of `source`.
  static bool compatible(const ItemPieceRecord& piece, std::string_view item,
                         const engine::Value& source);

  // One unit as a new stack; a pack gets an empty pocket. The rotation is ignored.
  static bool place(ItemGridRecord& board, std::string_view item, int id, Cell cell,
                    int rotation = 0);
  // n units at one cell: merges into a compatible stack there or places a new one with `id`
  // carrying the source's metadata.
  static bool put_at(ItemGridRecord& board, std::string_view item, const engine::Value& source,
                     int n, Cell cell, int id);
  // `quantity` units anywhere, all or nothing: tops up compatible stacks first, then opens new
  // stacks (the first with `id`, the others with next_id).
  static bool add_units(ItemGridRecord& board, std::string_view item, const engine::Value& source,
                        int quantity, int id);
  static bool store_piece(ItemGridRecord& board, std::string_view item, const engine::Value& source,
                          int quantity = 1);
  // One plain unit with the given id; the repack flag is ignored.
  static bool insert(ItemGridRecord& board, std::string_view item, int id, bool repack = false);
  // Re-places a whole stack keeping its id: at its own cell when free, else the first free cell.
  static bool stow(ItemGridRecord& board, const ItemPieceRecord& piece);
  // Removes up to n units of the stack; answers the number taken.
  static int take_units(ItemGridRecord& board, int id, int n = 1);
  static bool remove(ItemGridRecord& board, int id);

  static void copy_cargo(const engine::Value& source, engine::Value& target);
  static void copy_harvest(const engine::Value& source, engine::Value& target);
  static void clear_cargo_metadata(engine::Value& carrier);

  // An integer, or a real equal to its floor.
  static bool integer(const engine::Value& value);
  // Validates a board read from a save (pockets, provenance and "personal" are not looked at).
  static bool valid(const engine::Value& data, bool old_shapes = false, bool legacy_shapes = false);
  // The cells a piece covers, relative to its corner, sorted by x then y.
  static std::vector<Cell> shape(std::string_view item, int rotation, bool old_shapes = false,
                                 bool legacy_shapes = false);
};

}  // namespace vellmar
