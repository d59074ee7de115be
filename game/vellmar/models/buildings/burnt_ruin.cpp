// The burnt ruin left on a lot where a building was destroyed: ash, wall remains, rubble, fallen
// beams and a leaning post, fixed by the lot's size.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {

// Builds the ruin from the ground up in one kit: an ash slab, a broken back wall, stubs along the
// -x side, rubble, beams and the post. Piece counts grow with the lot, with minimums for small
// ones. The random draws share the generator seeded from the size, so adding or reordering a draw
// changes the pieces drawn after it.
Mesh make_ruin(glm::vec2 size) {
  VillageMesh kit;
  kit.rng.set_seed(
      engine::stable_hash_of({engine::Value(double(size.x)), engine::Value(double(size.y))}));
  kit.start();
  auto u = [&kit](double lo, double hi) { return float(kit.rng.range_real(lo, hi)); };
  const glm::vec2 span = 0.87f * size;
  const glm::vec4 ash = color_hex("675f56"), brick = color_hex("989080"),
                  charred = color_hex("4c423b");
  kit.box(0, 0, 0, span.x, 0.04f, span.y, ash);
  // A lot 1 wide has a span of 0.87, so 4.35 rounds to 4 columns; a very narrow lot still gets 2.
  const int columns = std::max(2, nint(5.0 * span.x));
  const float width = span.x / float(columns);
  for (int i = 0; i < columns; ++i) {
    const int courses = int(kit.rng.range_int(1, 3));
    const float x = -span.x / 2.0f + (float(i) + 0.5f) * width;
    for (int k = 0; k < courses; ++k) {
      kit.box(x, 0.04f + 0.078f * float(k), -0.42f * span.y, width - 0.01f, 0.075f, 0.085f,
              darken(brick, 0.08f * float(k)));
    }
  }
  const int stubs = std::max(2, nint(5.0 * span.y));
  for (int i = 0; i < stubs; ++i) {
    kit.box(-0.45f * span.x, 0.04f, -0.42f * span.y + 0.17f * float(i), 0.09f, u(0.08, 0.21), 0.14f,
            brick);
  }
  const int lumps = std::max(4, nint(13.0 * size.x * size.y));
  for (int i = 0; i < lumps; ++i) {
    // Each draw has its own statement because C++ does not fix the order in which call arguments
    // are evaluated; inside the call, the same seed could give different rubble.
    const float x = u(-0.4, 0.4) * span.x;
    const float z = u(-0.39, 0.39) * span.y;
    const float h = u(0.045, 0.11);
    const float r = u(0.045, 0.092);
    kit.round_form({x, 0.042f, z}, h, r, 0.034f, i % 3 == 0 ? VillageMesh::TILE : brick, 5);
  }
  const int beams = std::max(1, int(std::ceil(size.x)));
  for (int i = 0; i < beams; ++i) {
    const float step = span.x / float(beams);
    const float x = (float(i) + 0.5f) * step - span.x / 2.0f;
    kit.bridge_prism(x - 0.23f * step, x + 0.28f * step, 0.15f, 0.065f, 0.047f, 0.15f * span.y,
                     0.052f, charred);
  }
  // The post is 0.39 tall at most, and shorter where the ash is less than about 0.83 deep.
  kit.round_form({-0.4f * span.x, 0.04f, -0.32f * span.y}, std::min(0.39f, 0.47f * span.y), 0.041f,
                 0.026f, charred, 6, {0.04f, -0.01f});
  return kit.commit(architecture_material());
}

}  // namespace vellmar
