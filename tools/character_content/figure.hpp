// The figure's own meshes: the skin body (one surface), the ears, and the three face meshes
// with their eye-shape, blink and correction blend shapes; the gripping body of the hand mirror.
#pragma once

#include <map>
#include <string>

#include "tools/character_content/builder.hpp"

namespace character_content {

// Where the eyes sit in the unscaled head modelling, and the head's ellipsoid there.
inline constexpr Vec3 HEAD_CENTRE{0.0f, 1.48f, 0.0f}, HEAD_RADII{0.44f, 0.45f, 0.40f};
// The head surface's depth (unscaled modelling) at (x, y), plus `lift`.
float head_surface_z(float x, float y, float lift = 0.0f);

Part build_body(int lod);
Part build_ears(int lod);
Part build_face(int lod);
Part build_lids(int lod);
Part build_eyes(int lod);
// The body whose first blend shape closes the left hand about a mirror's handle.
Part build_grip_body();

// The part with the named shapes applied at the given weights and every shape dropped.
Part with_shapes(const Part& part, const std::map<std::string, float>& weights);

}  // namespace character_content
