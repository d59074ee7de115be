// Field crops as meshes: one plot's plants by crop and ripeness, the soil shade of a plot's
// wetness and the scale a plot's crop grows by.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

class Terrain;

// The material description of crop plants: the "crop_foliage" program, which sways each vertex
// by its uv (phase, flex) and darkens the leaves by "rainfall".
const MaterialDescription& crop_foliage_material();

namespace CropPlants {

// Builds one crop's plants into a kit surface; every triangle's vertices carry the uv
// (phase 0..1, flex 0 at the root to 1 at the tip).
class Builder {
 public:
  explicit Builder(VillageMesh& kit) : kit_(kit) {}
  float phase = 0.0f;  // of the plant being built

  // A triangle whose normal is its plane normal turned upward (straight up when degenerate).
  void face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc,
            float fa, float fb, float fc);
  void blade(glm::vec3 root, glm::vec3 dir, float h, float w, float arch, glm::vec4 base,
             glm::vec4 tip, float flex);
  void broad_leaf(glm::vec3 root, glm::vec3 dir, float length, float width, float lift, float droop,
                  glm::vec4 base, glm::vec4 tip, float flex = 0.75f);
  void oval(glm::vec3 centre, glm::vec3 radii, glm::vec4 color, float flex = 0.12f,
            int segments = 8);
  void stem(glm::vec3 a, glm::vec3 b, float r0, float r1, glm::vec4 color, float f0, float f1,
            int segments = 5);

 private:
  VillageMesh& kit_;
};

// One plant of the crop at `root` (plot units) with its sway phase.
void plant(Builder& b, std::string_view crop, bool ripe, glm::vec3 root, float phase);

}  // namespace CropPlants

// One plot's plants, in plot units (the node's scale makes a plot 1 or 0.5 wide). With a
// terrain the plants follow the ground around `centre` and those in water or by a deep cut are
// left out. An empty mesh when no plant stands.
Mesh crop_mesh(std::string_view crop, bool ripe, const Terrain* terrain = nullptr,
               MapPoint centre = {}, double width = 1.0, double vertical_scale = 1.0);
// The terrain's soil level of a plot: 64 dry (moisture 0 or less), 251 watered.
int soil_shade(double moisture);
// The crop node's scale: a quarter plot is half as wide; the plants grow from 35 % height.
glm::vec3 crop_scale(int site, double growth);

}  // namespace vellmar
