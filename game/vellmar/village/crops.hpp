// Crops: the crop varieties and the rules of one field (seasons, seeds, daily growth, status).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/generated/code/vl_forward.hpp"

namespace vellmar {

// Rules of one field. A field is a building record of kind "farm"; the rules read and write its
// crop keys: "crop" (id, "" when empty), "growth" (0..1, 1 ripe), "moisture" (0..WATERED),
// "active", and the optional flags "regrowing", "tutorial_wheat" and "wild_seed".
namespace Crops {

struct Variety {
  std::string id;
  std::string name;         // display name, in the current language when read via VARIETIES()
  std::string product;      // item id of the harvest
  int days = 0;             // growth days
  int yield = 0;            // units per harvest
  std::vector<int> season;  // season numbers 0 spring .. 3 winter, in the row's order
  int regrow = 0;           // days to grow again after a harvest; 0: no regrowth
  int water_days = 0;       // growth days beside water; 0: no bonus
};

// Moisture of a field just watered.
inline constexpr double WATERED = 18.0;
// Colours of the quality marks by stars 0 to 3.
inline constexpr std::array<std::string_view, 4> QUALITY_COLORS = {"#ffffff", "#dddde1",
                                                                   "#ffce76", "#d8adf0"};
// Crops a wild seed can grow into, by season.
inline constexpr std::array<std::array<std::string_view, 3>, 4> WILD_POOLS = {{
    {"rice", "wheat", "broad_bean"},
    {"cucumber", "eggplant", "rice"},
    {"millet", "soybean", "radish"},
    {"spinach", "winter_cabbage", "mustard"},
}};

// Fills the tables from the configuration (the shipped one, or the given tables). They fill
// themselves from ConfigDB on first use when neither has run.
void init();
void init(const VlTbCrop& crops, const VlTbItem& items, const VlGlobalConfig& cfg);

// The varieties in table order, names renewed when the language has changed.
const std::vector<Variety>& VARIETIES();
// The variety of a crop id, or nullptr.
const Variety* variety(std::string_view crop);
const std::vector<std::string>& PRODUCTS();                 // every crop row's product, in order
const std::set<std::string, std::less<>>& FOODS();          // items with is_village_food
const std::set<std::string, std::less<>>& QUALITY_ITEMS();  // items that may carry stars
const std::vector<double>& QUALITY_MULTIPLIERS();           // price factor by stars

bool in_season(std::string_view crop, std::int64_t day);
// The crops in season on the day, in table order.
std::vector<std::string> available(std::int64_t day);
// The crop a seed grows into on the day: "seed_<crop>" that crop, "seed_wild" the entry roll
// mod 3 of the season's wild pool; "" for anything else.
std::string next_from_seed(std::string_view seed, std::int64_t day, std::int64_t roll = 0);
std::string season_text(std::string_view crop);
std::string quality_name(int stars);

// An empty field: no crop, growth 0, no regrowth, tutorial or wild marks; dry unless
// `keep_water`.
void clear(BuildingRecord& field, bool keep_water = false);
// A crop is set and its growth has reached 1.
bool ripe(const BuildingRecord& field);
bool needs_water(const BuildingRecord& field);
// A sweeping harvest stroke also reaps such ripe fields besides the one aimed at.
bool sweep_crop(std::string_view crop, int tool_tier);
int farmer_level(const ResidentRecord& resident);
std::string status(const BuildingRecord& field);
int days(std::string_view crop, bool by_water = false);
// One day's end: a watered (or riverside) growing field grows one step; moisture returns to 0.
void finish_day(BuildingRecord& field, bool by_water = false);
// The crop keys of a saved field are consistent.
bool valid(const BuildingRecord& field);

}  // namespace Crops
}  // namespace vellmar
