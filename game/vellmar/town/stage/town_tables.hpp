// The town's lists read from the configuration: the fish it knows, and each shop's stock.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vellmar {

// The fish table's ids, in table order.
std::vector<std::string> town_fish();
// Shop id to its stock item ids, for every town shop that keeps stock.
std::map<std::string, std::vector<std::string>> town_stock();

}  // namespace vellmar
