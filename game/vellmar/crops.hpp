// Crops: the crop varieties and the rules of one farm field's crop keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/records.hpp"

namespace vellmar::Crops {

// Moisture of a field just watered.
inline constexpr double WATERED = 18.0;
// Colours of the quality marks by stars 0 to 3.
inline constexpr std::array<std::string_view, 4> QUALITY_COLORS = {"#ffffff", "#dddde1", "#ffce76",
                                                                   "#d8adf0"};

bool in_season(std::string_view crop, std::int64_t day);
std::vector<std::string> available(std::int64_t day);
std::string next_from_seed(std::string_view seed, std::int64_t day, std::int64_t roll = 0);
std::string season_text(std::string_view crop);
std::string quality_name(int stars);
// An empty field: no crop, growth 0, no regrowth, tutorial or wild marks; dry unless
// `keep_water`.
void clear(BuildingRecord& field, bool keep_water = false);
// A crop is set and its growth has reached 1.
bool ripe(const BuildingRecord& field);
bool needs_water(const BuildingRecord& field);
bool sweep_crop(std::string_view crop, int tool_tier);
int farmer_level(const ResidentRecord& resident);
std::string status(const BuildingRecord& field);
int days(std::string_view crop, bool by_water = false);
void finish_day(BuildingRecord& field, bool by_water = false);
bool valid(const BuildingRecord& field);

}  // namespace vellmar::Crops
