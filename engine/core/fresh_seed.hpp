// Seeds for what is meant to differ from one game to the next: a new village's weather and
// trails, a look drawn at random, the music's shuffle.
#pragma once

#include <cstdint>

namespace engine {

// From the system's entropy; in a run that repeats its seeds, the next of a fixed sequence.
std::uint64_t fresh_seed();

// A run that counts its frames draws its seeds from a fixed sequence, started over here, so the
// same script meets the same village (its weather, its mountain's floors) in every run.
void repeat_fresh_seeds();

}  // namespace engine
