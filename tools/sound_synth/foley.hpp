// The game's clips: every foley cue, the ambience loops and the loose clips, by output path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dsp.hpp"

namespace synth {

struct ClipRecipe {
  std::string path;  // resource path under the content folder
  bool loop;         // written with a whole-clip loop
  std::function<Buf(Noise&)> make;
};

const std::vector<ClipRecipe>& clip_recipes();

}  // namespace synth
