// Stable hash (FNV-1a + murmur3 finaliser) and the PCG32 generator.
#include "engine/core/hash.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"

namespace engine {

namespace {

// The loop variable is unsigned so that bytes from 0x80 up are not sign-extended, which would make
// the hash depend on the platform's char.
std::uint32_t fnv1a(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Every step can be undone, so two different inputs never collide here.
std::uint32_t fmix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

constexpr std::uint64_t PCG_MULT = 6364136223846793005ull;
// The increment must be odd for the generator to run through all 2^64 states.
constexpr std::uint64_t PCG_INC = 1442695040888963407ull;

}  // namespace

std::uint32_t stable_hash(std::string_view text) { return fmix32(fnv1a(text)); }

std::uint32_t stable_hash(std::int64_t number) { return stable_hash(std::to_string(number)); }

// The string "7" and the number 7 hash alike, as both reduce to the byte "7".
std::uint32_t stable_hash(const Value& value) {
  if (value.is_string()) return stable_hash(value.get_ref<const std::string&>());
  if (is_whole(value)) return stable_hash(to_int(value));
  std::string text;
  if (write_canonical(value, text) != Error::OK) text = dump_for_log(value);
  return stable_hash(text);
}

std::uint32_t stable_hash_of(std::initializer_list<Value> parts) {
  Value list = Value::array();
  for (const auto& p : parts) list.push_back(p);
  return stable_hash(list);
}

Rng::Rng() { set_seed(0); }
Rng::Rng(std::uint64_t seed) { set_seed(seed); }

// The order of these steps fixes every sequence drawn from a seed; changing it changes all
// repeatable rolls.
void Rng::set_seed(std::uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  next_u32();
  state_ += splitmix64(seed);
  next_u32();
}

std::uint32_t Rng::next_u32() {
  std::uint64_t old = state_;
  state_ = old * PCG_MULT + PCG_INC;
  // The output comes from the state before the step; its top five bits choose the rotation. The "&
  // 31" below avoids an undefined shift by 32 when rot is 0.
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int64_t Rng::range_int(std::int64_t lo, std::int64_t hi) {
  // Nothing is drawn here, so the state does not advance.
  if (hi <= lo) return lo;
  // Unsigned subtraction, as hi - lo could overflow when lo is very negative.
  std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo);  // count - 1
  if (span < 0xFFFFFFFFull) {
    std::uint32_t count = std::uint32_t(span + 1);
    // For a die of 6, 2^32 % 6 is 4, so draws 0 to 3 are thrown away and the rest divides evenly
    // by 6. A call may therefore take more than one draw.
    std::uint32_t limit = std::uint32_t(0x100000000ull % count);  // values below are biased
    for (;;) {
      std::uint32_t r = next_u32();
      if (r >= limit) return lo + std::int64_t(r % count);
    }
  }
  for (;;) {
    std::uint64_t r = (std::uint64_t(next_u32()) << 32) | next_u32();
    // For the full 64-bit range, count would wrap to 0 and the remainder below would divide by
    // zero.
    if (span == UINT64_MAX) return std::int64_t(std::uint64_t(lo) + r);
    std::uint64_t count = span + 1;
    // Unsigned wraparound makes this 2^64 % count, the same rejection as above.
    std::uint64_t limit = (0 - count) % count;
    if (r >= limit) return std::int64_t(std::uint64_t(lo) + r % count);
  }
}

double Rng::fraction() { return next_u32() * (1.0 / 4294967296.0); }

double Rng::range_real(double lo, double hi) { return lo + (hi - lo) * fraction(); }

}  // namespace engine
