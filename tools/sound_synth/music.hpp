// The eleven music tracks: plucked and bowed strings on pentatonic modes, with drums for battle.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"

namespace synth {

// Track ids in the order the pools list them.
const std::vector<std::string>& track_ids();
// Composes and renders one track (at least a minute, ending in silence), or an empty buffer for
// an unknown id.
Buf compose_track(const std::string& id);

}  // namespace synth
