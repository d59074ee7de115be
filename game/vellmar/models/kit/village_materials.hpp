// What the procedural models are drawn with: plain descriptions of materials (a packaged shader
// and the values it is given), which a view turns into renderer materials.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vellmar {

// A material as data. `shader` names a packaged GLSL ES 3.00 program: the files
// "game/vellmar/shaders/<shader>.vert" and ".frag" (the empty name is the renderer's plain lit
// material). `values` are uniforms the material sets itself (1 to 4 floats each), `textures`
// sampler uniforms by resource path. Global values ("village_leaf_tint", the lights, the fog)
// are not listed: the renderer supplies them to every program that declares them.
struct MaterialDescription {
  std::string shader;
  std::map<std::string, std::vector<float>> values;
  std::map<std::string, std::string> textures;
  // Draw back faces too, lit with the normal turned toward the viewer. The kit's single faces
  // (gables, banners, tent cloth, grass blades) have no second face in the mesh, so every
  // shared material draws both.
  bool both_faces = true;
  // True: the one program-wide material of this description, shared by every mesh that uses
  // it. False: the mesh wants a material of its own (a copy it may change).
  bool shared = true;
  bool operator==(const MaterialDescription&) const = default;
};

// Buildings, props, rocks, ruins and embankments: vertex colour, glow = 1 - vertex alpha,
// two shadowed lights, ambient light and fog.
const MaterialDescription& architecture_material();
// Deciduous crowns and bushes: as architecture, tinted by the season ("village_leaf_tint").
const MaterialDescription& foliage_material();
// Bamboo and evergreen trees: follows the season's tint more lightly.
const MaterialDescription& evergreen_foliage_material();
// A new material of the ground-flora grass cards (the "ground_flora" program with its atlas),
// for tall grass built without a paint of its owner's.
MaterialDescription grass_material();

// Resource path of the ground-flora atlas.
inline constexpr const char* GROUND_FLORA_ATLAS = "assets/vellmar/terrain/ground_flora.svg";

}  // namespace vellmar
