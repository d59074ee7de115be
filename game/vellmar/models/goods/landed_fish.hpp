// The caught fish the avatar lifts out of the water: a low-poly fish shaped and coloured by its
// species, or a forked stick for driftwood. Stateless: every call builds a new model.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {

class FishModel {
 public:
  // Length and depth in metres; colours as six hex digits (sRGB). Width is 0.63 x depth.
  struct Species {
    float length = 0.0f, depth = 0.0f;
    std::string_view back, flank, fins;
  };
  // Fish item id -> its shape and colours. The head points to +x; the snout is at 0.5 x length.
  static const std::map<std::string_view, Species, std::less<>> SPECIES;

  // Adds to `parent` a sphere one unit across (12 segments, 6 rings) in the animal paint of
  // `tint` (unconverted), placed at `where` and scaled by `dimensions`.
  static ModelPart& oval(ModelGroup& parent, engine::Vec3 where, engine::Vec3 dimensions,
                         engine::Color tint);
  // A new model for "wood" (driftwood) or a species id; any other caught item shows its
  // hand-held model.
  static ModelGroup make(std::string_view item);

  static bool eel_like(std::string_view id);
  static bool spotted(std::string_view id);
};

}  // namespace vellmar
