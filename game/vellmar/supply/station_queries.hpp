// Station queries: recipe options, effective queues, work tiles, nearness and receiving stores.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
struct VlRecipe;
}  // namespace vellmar

namespace vellmar::Economy {

// Materials of one batch: item -> units.
using Options =
    std::map<std::string, std::map<std::string, std::int64_t, std::less<>>, std::less<>>;

// The output a gathering station makes without a bought recipe.
struct BasicOutput {
  std::string_view kind;
  std::string_view item;
};
inline constexpr std::array<BasicOutput, 2> BASIC_GATHER_OUTPUTS = {{
    {"timber", "wood"},
    {"quarry", "rock"},
}};
// The basic output of the kind ("" for other kinds).
std::string_view basic_output(std::string_view kind);

// What the station kind can make now: output -> materials. Owned rows in table order (a later
// row replaces an earlier one of the same output), a gathering station's basic output, and for
// a field every crop in season today from one seed.
Options recipes(const Village& village, std::string_view kind);
// The recipe rows of the station, bought or not.
int station_recipe_count(std::string_view kind);
// Not a field or the manor, and exactly one recipe row.
bool single_output_station(std::string_view kind);
// The explicit queue, else the only option of a station that has exactly one (never for a
// field or the manor).
std::vector<std::string> effective_queue(const Village& village, const BuildingRecord& house);
// The intact warehouses, in building order.
std::vector<int> warehouses(const Village& village);
// The warehouse that takes one unit of the item coming from `origin`: a reachable granary for
// produce, else the nearest reachable warehouse with room; -1 when none.
int receiving_store(Village& village, int origin, std::string_view item,
                    const engine::Value& parcel = engine::Value::object());
// Takes every parcel of a supply plan out of its building's stock and answers those not at the
// worksite, in plan order; counts one "cross_supply" when the plan used another station's rack.
engine::Value _collect(Village& village, const engine::Value& report, int worksite);

}  // namespace vellmar::Economy
