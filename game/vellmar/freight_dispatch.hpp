// The freight dispatcher: freight drivers' claims on shelf jobs and ground piles.
#pragma once

#include <cstdint>
#include <map>

#include "game/vellmar/records.hpp"

namespace vellmar {

// One per village, never saved; a restored village starts with no claims.
class FreightDispatch {
 public:
  // Driver id -> claim {source, dest, item, qty, rank, pile?, piece?, post, day}.
  std::map<std::int64_t, engine::Value> claims;
};

}  // namespace vellmar
