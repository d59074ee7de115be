// Goods hand-offs: pick-up and drop poses and the parcels reserved by supply runs.
#pragma once

#include <cstdint>
#include <map>

#include "game/vellmar/records.hpp"

namespace vellmar {

// One per village, never saved.
class GoodsHandoff {
 public:
  // Resident id -> current supply run {site, parcels, tick}.
  std::map<std::int64_t, engine::Value> runs;
};

}  // namespace vellmar
