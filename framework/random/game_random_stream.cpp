// The random stream over the engine's seeded generator.
#include "framework/random/game_random_stream.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "framework/runtime/decimal_text.hpp"

namespace framework {

// Draws numbers from one engine generator and turns its seed and state into a record and back.
// integer() and fraction() share that generator, so the order of calls affects the results. A seed
// of -1 is passed on as 18446744073709551615, whose 20 digits still fit what parse_decimal()
// accepts.
GameRandomStream::GameRandomStream(std::int64_t seed) : rng_(static_cast<std::uint64_t>(seed)) {}

std::int64_t GameRandomStream::integer(std::int64_t minimum, std::int64_t maximum) {
  return rng_.range_int(minimum, maximum);
}

double GameRandomStream::fraction() { return rng_.fraction(); }

engine::Value GameRandomStream::capture() const {
  return engine::Value{{"seed", std::to_string(rng_.seed())},
                       {"state", std::to_string(rng_.state())}};
}

engine::Error GameRandomStream::restore(const engine::Value& data) {
  const engine::Value* seed = engine::find(data, "seed");
  const engine::Value* state = engine::find(data, "state");
  // Both texts are parsed into locals before the generator is touched, so a good seed beside a bad
  // state changes nothing.
  std::uint64_t s = 0, st = 0;
  if (!seed || !state || !seed->is_string() || !state->is_string() ||
      !parse_decimal(seed->get_ref<const std::string&>(), s) ||
      !parse_decimal(state->get_ref<const std::string&>(), st))
    return engine::Error::ERR_INVALID_DATA;
  rng_.set_seed(s);    // restarts the state from the seed...
  rng_.set_state(st);  // ...which the captured state then replaces
  return engine::Error::OK;
}

}  // namespace framework
