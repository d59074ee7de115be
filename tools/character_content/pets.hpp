// The street pets' models: a cat and a dog on a small four-legged rig with a head and two ear
// bones, bodies of tubes and ellipsoids weighted to the nearest bones, their coat materials and
// the "Idle", "Walk" (and the cat's "Trot") clips, written as glTF binaries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/skeleton.hpp"
#include "tools/character_content/builder.hpp"

namespace character_content {

struct PetBuild {
  engine::Skeleton skeleton;
  // One part per material, with the material's name and colour.
  struct Piece {
    Part part;
    std::string material;
    Color colour;
  };
  std::vector<Piece> pieces;
  std::vector<engine::Clip> clips;
};

// The cat (model units: shoulder about 0.26 high) or the dog (about 2.3), facing +z.
PetBuild build_pet(bool cat);
// Writes Cat.glb and Dog.glb under <root>/assets/vellmar/pets/; false with the reason.
bool write_pets(const std::string& root, std::string* error);

}  // namespace character_content
