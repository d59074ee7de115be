// The audience chamber's own colours, shared by the chamber's parts and its pieces.
#pragma once

#include <glm/vec4.hpp>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar::audience_palette {

inline const glm::vec4 LACQUER = color_hex("7d2721");
inline const glm::vec4 CINNABAR = color_hex("96372d");
inline const glm::vec4 GILT = color_hex("d7b058");
inline const glm::vec4 MARBLE = color_hex("d8d2c2");
inline const glm::vec4 DARK_MARBLE = color_hex("b5ae9d");
inline const glm::vec4 PAINTED_BLUE = color_hex("2c4c5d");
inline const glm::vec4 PAINTED_GREEN = color_hex("3d6d5a");
inline const glm::vec4 GOLD_BRICK = color_hex("5f6466");
inline const glm::vec4 WALL_PLASTER = color_hex("dfd5bc");
inline const glm::vec4 DARK_WOOD = color_hex("4c3326");
// The censers' own stone and metal.
inline const glm::vec4 BRONZE = color_hex("554d39");
inline const glm::vec4 CENSER_MARBLE = color_hex("d6d0c0");
inline const glm::vec4 CENSER_DARK_MARBLE = color_hex("b0a997");
inline const glm::vec4 CRANE_BRONZE = color_hex("464236");
// The lanterns' paper, burning: the glowing hearts inside cannot be seen through it, so the paper
// itself reads as lit.
inline const glm::vec4 HANGING_PAPER = glow_color(color_hex("f0c670"), 0.85f);
inline const glm::vec4 FLOOR_PAPER = glow_color(color_hex("f2ca78"), 0.85f);

}  // namespace vellmar::audience_palette
