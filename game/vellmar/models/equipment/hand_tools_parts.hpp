// Helpers the hand-held model builders share: transforms, kit meshes as renderer meshes, the
// common primitive parts, and the hafted tools' builder.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>

#include "engine/render/mesh.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::hand_parts {

engine::Mat4 to_mat4(const glm::mat4& m);
glm::mat4 to_glm(const engine::Mat4& m);
// Sets the part's transform to `m`.
void place(ModelPart& part, const glm::mat4& m);
// Six hex digits as an sRGB colour (unconverted).
engine::Color hex(std::string_view digits, engine::Color fallback = engine::WHITE);
// The kit's mesh (clockwise triangles, first surface) as a renderer mesh.
std::shared_ptr<engine::Mesh> kit_mesh(const Mesh& mesh);
// A standard vertex-colour material for kit parts drawn without their packaged shader.
std::shared_ptr<const engine::Material> kit_fallback_material();

// Primitive parts at a centre, named.
ModelPart& cylinder(ModelGroup& root, std::string_view name, float bottom, float top, float height,
                    engine::Vec3 at, std::shared_ptr<const engine::Material> m, int sides = 16);
ModelPart& sphere(ModelGroup& root, std::string_view name, float radius, float height,
                  engine::Vec3 at, std::shared_ptr<const engine::Material> m, int segments = 16,
                  int rings = 8);

// Adds a hafted tool of `kind` (hoes, picks, axes, scythes, the hammer, anything else).
void hafted(ModelGroup& root, std::string_view kind);

}  // namespace vellmar::hand_parts
