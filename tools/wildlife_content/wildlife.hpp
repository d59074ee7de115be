// The mountain's wild animals: a four-legged rig shared by every species, each species' body
// proportions, coat and clips, written as glTF binaries.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/skeleton.hpp"
#include "tools/character_content/builder.hpp"

namespace wildlife_content {

// Every clip name starts with this (the armature's name in the file).
inline constexpr const char* CLIP_PREFIX = "AnimalArmature|";

enum class Species { WOLF, FOX, DOE, STAG };

struct Build {
  engine::Skeleton skeleton;
  // One part per paint: coat, belly, dark points (eyes, nose, hooves), and the stag's antlers.
  std::vector<std::pair<character_content::Part, engine::Color>> parts;
  std::vector<engine::Clip> clips;
};

Build build_animal(Species species);
// The file name of a species under assets/vellmar/wildlife/.
const char* file_name(Species species);
// Writes the four files under <root>/assets/vellmar/wildlife/; false with the reason.
bool write_animals(const std::string& root, std::string* error);

}  // namespace wildlife_content
