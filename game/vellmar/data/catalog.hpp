// Catalog: lookup tables of buildings, items, raids and grounds, and their display names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/generated/code/vl_item.hpp"
#include "game/vellmar/generated/code/vl_raid.hpp"
#include "game/vellmar/data/rural.hpp"

namespace vellmar {

// Filled once after the configuration has loaded; read-only afterwards, except the display texts,
// which follow the language: BUILD(), NAMES() and INDUSTRY_GUIDES() renew them on a read after
// the language changed.
class Catalog {
 public:
  // The construction row of a building kind.
  struct Build {
    std::string title;  // display name (the raw table title until the first read)
    std::int64_t cost = 0;
    std::int64_t wood = 0;
    std::int64_t rock = 0;
    std::string product;  // item id, "" for a building without product
    std::int64_t yield_count = 0;
  };
  struct Size {
    int w = 1;
    int h = 1;
    bool operator==(const Size&) const = default;
  };
  struct Offset {
    double x = 0;
    double y = 0;
    bool operator==(const Offset&) const = default;
  };
  using Rural = vellmar::Rural;

  static std::map<std::string, double, std::less<>> BUILD_DAYS;   // kind -> work days
  static std::map<std::string, Size, std::less<>> FOOTPRINT;      // kind -> lot size
  static std::map<std::string, std::string, std::less<>> INPUTS;  // kind -> input item
  static std::map<std::string, std::int64_t, std::less<>> PRICE;  // item -> copper
  static std::map<std::string, VlItem, std::less<>> ITEMS;        // item -> its row
  static std::map<std::int64_t, VlRaid> RAIDS;                    // wave -> its row
  static std::map<std::int64_t, double> SPEED;                    // ground kind -> speed
  static std::vector<std::string> LOCALS;                         // residents' names
  static std::vector<std::string> TRAITS;                         // residents' trait ids
  static const std::map<std::string, Build, std::less<>>& BUILD();
  static const std::map<std::string, std::string, std::less<>>& NAMES();  // item -> name
  static const std::map<std::string, std::string, std::less<>>& INDUSTRY_GUIDES();

  // Fills every table from ConfigDB, after filling the item modules it hands out (Grid, Rural,
  // Goods) from the same configuration. Run once after the configuration has loaded.
  static void init();
  // Fills the catalogue's own tables from the given ones (tests).
  static void init(const VlTbBuilding& buildings, const VlTbItem& items, const VlTbRaid& raids,
                   const VlTbGround& grounds, const VlGlobalConfig& cfg);

  // "GRAIN_TITLE" for a warehouse marked as granary, else the kind's display name, else the kind.
  static std::string building_name(const engine::Value& building);
  static bool can_rotate(std::string_view kind);
  // The kind's footprint (1 by 1 without one), width and height exchanged when rotated.
  static Size lot_size(std::string_view kind, bool rotated = false);
  // A point given in the unrotated lot's frame, turned with the building: (y, -x) when rotated.
  static Offset lot_offset(Offset offset, bool rotated);
  // "" for the empty id, else the translation of "TRAIT_" and the id in upper case.
  static std::string trait_name(std::string_view trait);
  // Renews the display texts when the language differs from the one they were made in.
  static void refresh_text();
};

}  // namespace vellmar
