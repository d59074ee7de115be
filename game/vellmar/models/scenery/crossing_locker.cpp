// The timber bridge and stone arch over the channels, and the storage chest whose lid is a mesh
// of its own so a view can open it.
#include <cmath>

#include "game/vellmar/land/bridge.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
constexpr float TAU = 6.28318530717958647692f;
const glm::vec4 ELM = color_hex("ae7650");
const glm::vec4 IRON = color_hex("525650");
const glm::vec4 BRASS = color_hex("caab6d");

// The mesh takes its heights from the same function as Bridge::foot, so the drawn deck and the
// walkers on it agree.
float _deck(double along, int cells, bool arch) {
  return float(Bridge::height(along, cells, arch));
}
}  // namespace

// Builds the span along x about the origin, both ramps included. The step count is rounded up so
// that no step is longer than 1/8 for timber or 1/5 for stone: two cells of timber give an edge of
// 2.38, 38.08 steps' worth of length, and so 39 steps.
void crossing(VillageMesh& kit, int cells, bool arch) {
  const float half = float(cells) / 2.0f;
  const float edge = half + float(Bridge::RAMP_END);
  const int steps = int(std::ceil(2.0f * edge * (arch ? 5.0f : 8.0f)));
  const glm::vec4 colour = arch ? K::STONE : K::WOOD;
  const float rail = float(Bridge::RAIL_OFFSET);
  for (int j = 0; j < steps; ++j) {
    const float a = -edge + 2.0f * edge * float(j) / float(steps);
    const float b = -edge + 2.0f * edge * float(j + 1) / float(steps);
    const float y0 = _deck(a, cells, arch), y1 = _deck(b, cells, arch);
    // The 0.003 taken off each end leaves a 0.006 joint between planks. The beams and hand rails
    // below use the full a to b and run on unbroken.
    kit.bridge_prism(a + 0.003f, b - 0.003f, y0, y1, arch ? 0.082f : 0.047f, 0.0f,
                     2.0f * float(Bridge::HALF_WIDTH), lighten(colour, 0.018f * float(j % 3)));
    for (float s : {-1.0f, 1.0f}) {
      kit.bridge_prism(a, b, y0 - 0.035f, y1 - 0.035f, arch ? 0.068f : 0.051f, 0.286f * s, 0.095f,
                       darken(colour, 0.2f));
      kit.bridge_prism(a, b, y0 + 0.19f, y1 + 0.19f, 0.034f, s * rail, 0.041f,
                       darken(colour, 0.15f));
      if (j % 3 == 0) {
        // A post starts at y0 - 0.015 and is 0.205 tall, so it ends at the y0 + 0.19 given to the
        // hand rail. Half its 0.044 length is the 0.022 that Bridge::rails adds past each end.
        kit.box(a, y0 - 0.015f, s * rail, 0.044f, 0.205f, float(Bridge::RAIL_WIDTH),
                darken(colour, 0.09f));
      }
    }
  }
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * (half + 1.02f);
    // The block lies where the ramp is falling, so both of its ends are sampled to give it the
    // ramp's slope.
    kit.bridge_prism(x - 0.1f, x + 0.1f, _deck(x - 0.1f, cells, arch) - 0.055f,
                     _deck(x + 0.1f, cells, arch) - 0.055f, 0.64f, 0.0f, 0.69f,
                     darken(K::STONE, 0.18f));
  }
}

// The parts stack without gaps: feet to 0.026, base to 0.048, body to 0.18, where locker_lid
// starts. Change one height and those above it must move too. Without the lid the chest stays open
// for a separately drawn one.
void locker(VillageMesh& kit, bool with_lid) {
  for (float s : {-1.0f, 1.0f}) kit.box(s * 0.139f, 0, 0, 0.061f, 0.026f, 0.276f, K::TIMBER);
  kit.box(0, 0.026f, 0, 0.417f, 0.022f, 0.276f, K::TIMBER);
  kit.box(0, 0.048f, 0, 0.39f, 0.132f, 0.251f, K::TIMBER);
  for (int row = 0; row < 3; ++row) {
    // Rows are 0.042 high at a pitch of 0.044 and stand slightly proud of the body, which shows
    // through the joints.
    kit.box(0, 0.048f + 0.044f * float(row), 0, 0.397f, 0.042f, 0.258f,
            darken(ELM, 0.034f * float(row)));
  }
  for (float x : {-0.187f, 0.187f}) {
    for (float z : {-0.125f, 0.125f})
      kit.box(x, 0.048f, z, 0.03f, 0.132f, 0.03f, lighten(ELM, 0.06f));
  }
  for (float s : {-1.0f, 1.0f}) {
    for (float z : {-0.035f, 0.035f}) {
      kit.box(s * 0.2f, 0.1f, z, 0.012f, 0.03f, 0.018f, IRON);
      kit.box(s * 0.207f, 0.085f, z, 0.008f, 0.02f, 0.014f, darken(BRASS, 0.15f));
    }
    kit.box(s * 0.214f, 0.085f, 0, 0.01f, 0.013f, 0.08f, BRASS);
  }
  if (with_lid) locker_lid(kit);
}

// Built in the chest's own coordinates, so it sits closed with no offset. The hinges are at -z and
// the lock at +z.
void locker_lid(VillageMesh& kit) {
  kit.box(0, 0.18f, 0, 0.419f, 0.011f, 0.28f, darken(K::TIMBER, 0.15f));
  kit.box(0, 0.191f, 0, 0.436f, 0.029f, 0.296f, darken(ELM, 0.08f));
  for (int plank = 0; plank < 4; ++plank) {
    kit.box(0, 0.22f, 0.071f * (float(plank) - 1.5f), 0.436f, 0.011f, 0.069f,
            lighten(ELM, 0.035f * float(plank % 3)));
  }
  for (float x : {-0.157f, 0.157f}) {
    kit.box(x, 0.231f, 0, 0.03f, 0.006f, 0.302f, IRON);  // over the top
    for (float z : {-0.151f, 0.151f}) kit.box(x, 0.185f, z, 0.03f, 0.046f, 0.004f, IRON);
    kit.box(x, 0.168f, -0.149f, 0.042f, 0.03f, 0.014f, IRON);  // hinge block
  }
  // The lock: a brass disc facing +z, its keeper, the hanging hasp and the catch.
  const glm::vec3 lock(0.0f, 0.16f, 0.13f);
  // The angle grows from +x toward +y, which winds the fan to face +z. Its centre at z = 0.13 is
  // 0.001 in front of the plank rows, so the two do not share a plane.
  for (int i = 0; i < 12; ++i) {
    const float a0 = TAU * float(i) / 12.0f, a1 = TAU * float(i + 1) / 12.0f;
    kit.triangle(lock, lock + 0.031f * glm::vec3(std::cos(a0), std::sin(a0), 0.0f),
                 lock + 0.031f * glm::vec3(std::cos(a1), std::sin(a1), 0.0f), darken(BRASS, 0.1f));
  }
  kit.box(0, 0.13f, 0.133f, 0.03f, 0.018f, 0.008f, BRASS);
  kit.box(0, 0.17f, 0.149f, 0.022f, 0.061f, 0.006f, IRON);
  kit.box(0, 0.168f, 0.154f, 0.014f, 0.012f, 0.006f, BRASS);
}

}  // namespace vellmar
