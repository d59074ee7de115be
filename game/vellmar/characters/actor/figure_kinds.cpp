// Material kinds by part name, the shared plain materials and the head gaze's angle.
#include "game/vellmar/characters/actor/figure_kinds.hpp"

#include <algorithm>
#include <cmath>

#include "game/vellmar/characters/actor/figure_library.hpp"

namespace vellmar {

// Sorts parts into material kinds by name, fetches the shared plain materials, and works out how
// far a head turns toward a point.
Palette::Surface Palette::kind_for(std::string_view part) {
  // A name without "_" is compared whole, so "Body" and "Body_x" both give "Body".
  const std::string_view p = part.substr(0, part.find('_'));
  if (p == "Body" || p == "Ears") return Surface::SKIN;
  if (p == "Hair" || p == "Covered") return Surface::HAIR;
  if (p == "Brow") return Surface::INK;
  if (p == "Headwear") return Surface::HEADWEAR;
  if (p == "Lids") return Surface::LASH;
  return Surface::TEXTILE;
}

std::string_view Palette::name(Surface kind) {
  switch (kind) {
    case Surface::SKIN:
      return "Skin";
    case Surface::HAIR:
      return "Hair";
    case Surface::INK:
      return "Ink";
    case Surface::HEADWEAR:
      return "Headwear";
    case Surface::LASH:
      return "Lash";
    case Surface::TEXTILE:
      break;
  }
  return "Textile";
}

std::shared_ptr<const engine::Material> Palette::plain_material(Surface kind) {
  return FigureLibrary::shared().plain(kind);
}

float Gaze::glance_angle(engine::Vec2 point, float yaw, engine::Vec2 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y)) return 0.0f;
  const float dx = target.x - point.x, dz = target.y - point.y;
  const float d2 = dx * dx + dz * dz;
  if (d2 <= 1e-12f || d2 > RANGE * RANGE) return 0.0f;
  constexpr float PI = std::numbers::pi_v<float>;
  float a = std::atan2(dx, dz) - yaw;
  // Wraps to the short way round: bearing 170 degrees less yaw -170 is 340, which becomes -20.
  a = std::remainder(a, 2.0f * PI);
  if (std::fabs(a) > CONE_HALF) return 0.0f;
  // Scaling comes before the clamp, so the limit of 36 degrees is reached at an offset of 50: 50 *
  // 0.72 = 36.
  return std::clamp(a * 0.72f, -MAX_TURN, MAX_TURN);
}

}  // namespace vellmar
