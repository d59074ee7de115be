// Fresh seeds: entropy in play, a fixed sequence in a run that must repeat.
#include "engine/core/fresh_seed.hpp"

#include <atomic>
#include <chrono>
#include <random>

namespace engine {

namespace {

constexpr std::uint64_t SEQUENCE_START = 0x243F6A8885A308D3ull;

std::atomic<bool> repeating{false};
std::atomic<std::uint64_t> sequence{SEQUENCE_START};

// One step of splitmix64: well spread values from a counter.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t fresh_seed() {
  if (repeating) return mix(sequence += 0x9E3779B97F4A7C15ull);
  std::random_device device;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return ((std::uint64_t(device()) << 32) ^ device()) ^ mix(std::uint64_t(now));
}

void repeat_fresh_seeds() {
  sequence = SEQUENCE_START;
  repeating = true;
}

}  // namespace engine
