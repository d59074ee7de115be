// A seeded random stream whose seed and state can be captured into a document and restored.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/error.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/value.hpp"

namespace framework {

class GameRandomStream {
 public:
  // A negative seed is taken as its 64-bit two's complement.
  explicit GameRandomStream(std::int64_t seed);

  // Uniform from `minimum` to `maximum`, both included (`minimum` when maximum < minimum).
  std::int64_t integer(std::int64_t minimum, std::int64_t maximum);
  // Uniform in [0, 1).
  double fraction();

  // {"seed": decimal text, "state": decimal text}: 64-bit values do not fit a document's exact
  // number range, so they travel as texts.
  engine::Value capture() const;
  // Sets the seed, then the state, from a captured record. ERR_INVALID_DATA (nothing changed)
  // unless both are texts in the exact form capture() writes: "007", "+7", " 7", "-1" and values
  // beyond 64 bits are refused.
  engine::Error restore(const engine::Value& data);

  std::uint64_t seed() const { return rng_.seed(); }
  std::uint64_t state() const { return rng_.state(); }

 private:
  engine::Rng rng_;
};

}  // namespace framework
