// What the dining rules remember between steps and never save: every hungry resident asks every
// kitchen in every step, so answers are kept while nothing they read has changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace vellmar {
class Village;
}

namespace vellmar::Canteen {

struct MenuEntry;

struct Memo {
  // The best dish on each kitchen's shelf as last read, by site. An answer holds while no board
  // has been written (Grid::revision), the stored goods are unchanged (inventory_revision), the
  // menu is the one it was read with and the shelf is the same list, at the same place, of the
  // same length.
  struct Shelf {
    const void* pieces = nullptr;
    const void* first = nullptr;
    std::size_t size = 0;
    std::int64_t stock_revision = -1;
    std::uint64_t grid_revision = 0;
    std::uint64_t menu_revision = 0;
    const MenuEntry* best = nullptr;
  };
  std::map<int, Shelf> shelves;

  // While no canteen's shelf holds a dish, every hungry resident's search by day without a
  // booking fails alike: that answer holds until the land, the set of houses or any stock
  // changes. Goods change through the board rules, which raise Grid::revision, or through the
  // stock rules, which raise inventory_revision. A new building drops it (a record may change
  // kind in place).
  struct StockStamp {
    std::int64_t land_revision = -1;
    const void* houses = nullptr;
    std::size_t size = 0;
    std::int64_t stock_revision = -1;
    std::uint64_t grid_revision = 0;
    std::uint64_t menu_revision = 0;
    bool operator==(const StockStamp&) const = default;
  };
  std::optional<StockStamp> canteens_without_meals;

  // The village's memo, made on first use.
  static Memo& of(const Village& village);
};

}  // namespace vellmar::Canteen
