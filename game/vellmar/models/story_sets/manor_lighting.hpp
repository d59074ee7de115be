// The manor room's light by the time of day, as plain numbers: how much daylight, twilight and
// lamplight a day fraction gives, the window's sky, the room's fill, the ambient and key lights,
// the oil lamp's flicker and the two flame meshes the lamp burns with.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"

namespace vellmar {

// The levels and colours of one day fraction (0 midnight, 0.5 noon).
struct ManorLight {
  // The flame and the lamp burn while the lamplight is above this.
  static constexpr double FLAME_THRESHOLD = 0.015;
  // The lamp: its colour, reach (room units times the set's scale) and falloff.
  static const glm::vec4 LAMP_COLOR;
  static constexpr double LAMP_RANGE = 1.85 * ManorSets::ROOM_SCALE;
  static constexpr double LAMP_ATTENUATION = 1.1;
  // The flicker's clock wraps after a hundred full turns.
  static constexpr double FLICKER_WRAP = 200.0 * 3.14159265358979323846;
  // The core flame sits this far from the outer one, both on the wick raised FLAME_RAISE; the
  // lamp's light hangs LIGHT_RAISE above the wick.
  static const glm::vec3 CORE_OFFSET;
  static constexpr float FLAME_RAISE = 0.004f, LIGHT_RAISE = 0.073f;

  double clock = 0.0;
  double altitude = 0.0;  // -1 at midnight, 1 at noon
  bool morning = true;    // before noon
  double daylight = 0.0, twilight = 0.0, lamplight = 0.0;
  glm::vec4 sky_top{1.0f}, horizon{1.0f};  // the window paper's sky
  glm::vec3 room_fill{0.0f};               // the room's own fill light, three channels
  glm::vec4 ambient{1.0f};
  double ambient_energy = 0.0;
  glm::vec4 key{1.0f};  // the stage's sun, the room's key light
  double key_energy = 0.0;

  // Everything a day fraction gives; the fraction is taken as it is (the stage wraps it).
  static ManorLight at(double clock);
  bool flame_shown() const { return lamplight > FLAME_THRESHOLD; }

  // The flicker at a clock of seconds: 0.6 sin 4.7e + 0.26 sin 7.3e + 0.14 sin 2.1e.
  static double flutter(double elapsed);
  // The flicker's clock after `dt` more seconds, wrapped into 0..FLICKER_WRAP.
  static double advance(double elapsed, double dt);
  // The lamp's energy at a lamp level and flutter.
  static double lamp_energy(double lamplight, double flutter);
  // The flame's height factor and lean (radians about its own z) at a lamp level and flutter;
  // the width factor is the square root of the lamp level (at least 0.001).
  static double flame_width(double lamplight);
  static double flame_height(double lamplight, double flutter);
  static double flame_lean(double flutter);

  // One flame: three stacked 12-sided forms in one colour ("#fff2b8" for the core, drawn at 0.54
  // of the outer "#ffbb69" one), unshaded in its vertex colour.
  static Mesh flame_mesh(bool core);
};

}  // namespace vellmar
