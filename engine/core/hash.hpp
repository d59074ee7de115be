// The stable hash and the seeded generator behind every repeatable roll of the game.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace engine {

// One deterministic 32-bit hash, identical on every run, compiler and platform.
// Definition: FNV-1a (32-bit) over a byte encoding, then the murmur3 32-bit finaliser for good
// low bits. Encodings: a text is its UTF-8 bytes; an integer is its decimal text ("-12"); a
// value is hashed by its canonical JSON text except that a string hashes as its bytes and a whole
// number as its decimal text, so stable_hash(Value(7)) == stable_hash(7) == stable_hash(Value(7.0)).
// A list hashes as the canonical JSON text of the array.
std::uint32_t stable_hash(std::string_view text);
std::uint32_t stable_hash(std::int64_t number);
std::uint32_t stable_hash(const Value& value);
inline std::uint32_t stable_hash(const std::string& text) { return stable_hash(std::string_view(text)); }
inline std::uint32_t stable_hash(const char* text) { return stable_hash(std::string_view(text)); }
inline std::uint32_t stable_hash(int number) { return stable_hash(std::int64_t{number}); }
// Hash of a list of parts, e.g. stable_hash_of({Value(day), Value("rain")}).
std::uint32_t stable_hash_of(std::initializer_list<Value> parts);

// A seeded pseudo-random generator with a 64-bit seed and a 64-bit state that can be read and
// restored (PCG-XSH-RR 32 with a fixed stream). Never uses the standard library's distributions,
// whose output differs between implementations.
class Rng {
 public:
  Rng();
  explicit Rng(std::uint64_t seed);

  // Seeding resets the state from the seed (splitmix64 of the seed).
  void set_seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  std::uint64_t state() const { return state_; }
  void set_state(std::uint64_t state) { state_ = state; }

  std::uint32_t next_u32();
  // Uniform integer in [lo, hi] (inclusive), unbiased. Answers lo when hi < lo.
  std::int64_t range_int(std::int64_t lo, std::int64_t hi);
  // Uniform real in [0, 1) with 32 random bits.
  double fraction();
  // Uniform real in [lo, hi).
  double range_real(double lo, double hi);

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
};

}  // namespace engine
