// Construction prices and unlocks: quotes, required work, progress texts and catalogue tiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"

namespace vellmar {
class Village;

// What a construction costs: copper, wood and rock units, and seconds of work.
struct ConstructionQuoteRecord {
  std::int64_t cost = 0;
  std::int64_t wood = 0;
  std::int64_t rock = 0;
  double duration = 0.0;
  // {"cost", "wood", "rock", "duration"}, as Budget and the views read quotes.
  engine::Value to_value() const;
  friend bool operator==(const ConstructionQuoteRecord&, const ConstructionQuoteRecord&) = default;
};

// "earth" and "stone".
bool is_road_kind(std::string_view kind);
// Roads, bridges and arches: kinds laid over a list of cells and priced per cell.
bool is_span_kind(std::string_view kind);

// The price of `units` of the kind. The first farm, home, dock and canteen take the building
// table's first-build values; the first household's home is free and takes 12 seconds.
ConstructionQuoteRecord construction_quote(const Village& village, std::string_view kind,
                                           int units = 1);
// Seconds of work the order needs: its "duration", else 2.5 plus its cell count.
double required_work(const OrderRecord& order);
// "BUILD_TIME_SECONDS" with the seconds rounded up (never below 0).
std::string work_time(double seconds);
// "GOV_PROJECT_PROGRESS" with the percent done and the time still missing.
std::string project_progress(const OrderRecord& order);
// Whether the construction catalogue may offer the kind now.
bool building_unlocked(const Village& village, std::string_view kind);
// The priced units of an order: the cell count for roads, bridges and arches, else 1.
int project_units(std::string_view kind, const std::vector<int>& cells);
// "BUILD_COST" without the copper, "BUILD_MATERIAL_SHORT" with the lines of the wood and rock
// the construction stock lacks, else success.
Result check_construction_budget(const Village& village, const ConstructionQuoteRecord& bill);

}  // namespace vellmar
