// The ruined shelters of the trail: floor, broken walls cut by silhouette, a broken roof,
// pillars or poles along the back, a fallen beam and the biome's annex.
#include <algorithm>
#include <cmath>

#include "game/vellmar/models/scenery/ruin_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
int _mod(int v, int n) { return ((v % n) + n) % n; }
}  // namespace

// y0 and y1 are the heights of the top face. The thickness hangs straight down rather than square
// to the slope, so both ends are cut vertically.
void z_beam(VillageMesh& kit, float x, float z0, float y0, float z1, float y1, float width,
            float deep, glm::vec4 color) {
  const glm::vec3 half(width / 2.0f, 0.0f, 0.0f), down(0.0f, -deep, 0.0f);
  const glm::vec3 a(x, y0, z0), b(x, y1, z1);
  const glm::vec4 side = darken(color, 0.12f);
  kit.quad(a - half, b - half, b + half, a + half, color);  // top
  kit.quad(a + half, b + half, b + half + down, a + half + down, side);
  kit.quad(a - half + down, b - half + down, b - half, a - half, side);
  kit.quad(a - half + down, a - half, a + half, a + half + down, color);
  kit.quad(b - half, b - half + down, b + half + down, b + half, color);
  kit.quad(a + half + down, b + half + down, b - half + down, a - half + down,
           darken(color, 0.19f));
}

// Covers each slope with 12 bays of up to four strips, all placed by roof_point. Tints are drawn
// per strip and reach per bay, so a change in the number of strips shifts every later draw from
// kit.rng.
void broken_roof(VillageMesh& kit, float w, float d, glm::vec4 pigment, float z, int biome) {
  // ruined_shelter repeats this eave and rise for its charred rafters, so both places must change
  // together. The rise is 0.42, 0.52 or 0.62 by biome.
  const float eave = 1.94f, rise = 0.42f + 0.1f * float(_mod(biome, 3));
  const int hole = 5 + _mod(biome, 3);
  const glm::vec4 weathered = mix(pigment, color_hex("777664"), 0.38f);
  const glm::vec3 under(0.0f, -0.09f, 0.0f), fascia(0.0f, -0.065f, 0.0f);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 12; ++i) {
      const float x0 = w * (float(i) / 12.0f - 0.5f), x1 = x0 + w / 12.0f;
      // Share of the slope that is still covered. The first bay keeps at least 0.71, the last
      // between 0.12 and about 0.45. The lower limit leaves every bay its first strip.
      const float reach =
          std::clamp(1.0f - float(i) / 14.0f + float(kit.rng.range_real(-0.29, 0.24)), 0.12f, 1.0f);
      for (int j = 0; j < 4; ++j) {
        const float t0 = 0.25f * float(j);
        // The hole bay keeps only its first strip, however far its reach goes.
        if (t0 >= reach || (i == hole && j > 0)) break;
        // The last strip is cut off at the reach: 0.6 gives strips to 0.25, 0.5 and 0.6.
        const float t1 = std::min(reach, t0 + 0.25f);
        const glm::vec3 a = K::roof_point(x0, t0, side, w, d, eave, rise, z);
        const glm::vec3 b = K::roof_point(x1, t0, side, w, d, eave, rise, z);
        const glm::vec3 c = K::roof_point(x1, t1, side, w, d, eave, rise, z);
        const glm::vec3 f = K::roof_point(x0, t1, side, w, d, eave, rise, z);
        const glm::vec4 tint = darken(weathered, float(kit.rng.range_real(0.0, 0.22)));
        // The two slopes mirror each other, so the corner order is reversed for one of them to
        // keep its faces turned the same way. The second quad is a thin edge under the end of the
        // strip.
        if (side > 0.0f) {
          kit.quad(f, c, b, a, tint);
          kit.quad(f + fascia, c + fascia, c, f, darken(tint, 0.32f));
        } else {
          kit.quad(a, b, c, f, tint);
          kit.quad(c + fascia, f + fascia, f, c, darken(tint, 0.32f));
        }
      }
      // Rafters in bays 0, 3, 6 and 9 ignore the reach, so they stay visible where the cover is
      // gone. They hang 0.09 below the roof surface to clear it.
      if (i % 3 == 0) {
        const float x = 0.5f * (x0 + x1);
        for (int k = 0; k < 2; ++k) {
          const glm::vec3 p = K::roof_point(x, 0.46f * float(k), side, w, d, eave, rise, z) + under;
          const glm::vec3 q =
              K::roof_point(x, 0.46f * float(k + 1), side, w, d, eave, rise, z) + under;
          z_beam(kit, x, p.z, p.y, q.z, q.y, 0.075f, 0.06f, K::TIMBER);
        }
      }
    }
  }
  // The beam runs from -0.51 w to 0.19 w, under the whole end, and stops where the roof breaks
  // away.
  kit.box(-0.16f * w, eave + rise - 0.05f, z, 0.7f * w, 0.09f, 0.12f, K::TIMBER);
}

// Variant 13 is biome 1, silhouette 2, and variants of 12 or more all keep silhouette 2. The floor
// litter, the roof and, for some variants, the annex draw from kit.rng in that order.
void ruined_shelter(VillageMesh& kit, int variant, bool large) {
  const int biome = _mod(variant, 6);
  const int silhouette = std::clamp(variant / 6, 0, 2);
  const glm::vec2 size = shelter_size(biome, large);
  const float w = size.x, d = size.y;
  // Both colour tables are indexed by biome, which _mod has brought into 0 to 5.
  const glm::vec4 infills[6] = {K::STRAW, color_hex("b48965"), K::STONE, K::STRAW, K::WOOD,
                                K::STONE};
  const glm::vec4 covers[6] = {K::STRAW, K::TILE, K::TILE, K::STRAW, K::WOOD, K::TILE};
  const glm::vec4 cover = covers[biome];
  const glm::vec4 faded = mix(infills[biome], color_hex("777461"), 0.43f);
  auto u = [&kit](double lo, double hi) { return float(kit.rng.range_real(lo, hi)); };

  kit.box(0, 0, 0, w, 0.055f, d, color_hex("847e69"));
  for (int i = 0; i < 20; ++i) {
    const float x = u(-0.45 * w, 0.45 * w), z = u(-0.4 * d, 0.4 * d);
    kit.box(x, 0.055f, z, u(0.08, 0.45), 0.015f, 0.055f, darken(K::STONE, 0.18f));
  }
  for (int j = 0; j < 8; ++j) {
    // The back wall's eight panels step through four heights, 1.12 to 1.84, and the biome sets
    // where the sequence starts.
    kit.box((float(j) - 3.5f) * w / 8.0f, 0, -d / 2.0f, w / 8.0f - 0.025f,
            1.12f + 0.24f * float((j + biome) % 4), 0.24f, darken(faded, 0.04f * float(j % 3)));
  }
  const float door = large ? float(K::RUIN_DOOR_HALF_WIDTH) : 0.96f;
  for (int s : {-1, 1}) {
    const float x = float(s) * w / 2.0f;
    float cut = 1.0f;
    // Silhouette 1 breaks down the -x wall to 42% and silhouette 2 the +x wall to 58%; the
    // opposite wall keeps its height.
    if (s < 0 && silhouette == 1) cut = 0.42f;
    if (s > 0 && silhouette == 2) cut = 0.58f;
    for (int b = 0; b < 5; ++b) {
      // Five segments of 0.15 d start at the back, so the front quarter of each side stays open.
      const float z = -d / 2.0f + (float(b) + 0.5f) * 0.15f * d;
      // Height falls toward the front with a ripple that differs by side and biome. The cut comes
      // after the clamp, so a broken wall can go below 0.29, down to about 0.12.
      const float h = cut * std::clamp(1.36f - 0.18f * float(b) +
                                           0.16f * std::sin(1.8f * float(b) + float(biome + s)),
                                       0.29f, 1.5f);
      kit.box(x, 0, z, 0.24f, 0.18f, 0.147f * d, K::STONE);
      kit.box(x, 0.235f, z, 0.18f, h, 0.147f * d, darken(faded, 0.03f * float(b % 2)));
      if (b % 2 == 0) {
        kit.box(x, 0, z - 0.0735f * d + 0.05f, 0.1f, 0.235f + h + 0.14f, 0.1f, K::TIMBER);
      }
    }
    for (float zc : {-0.5f * d, 0.42f * d}) kit.box(x, 0, zc, 0.17f, 2.1f, 0.17f, K::TIMBER);
    // Splits the front between doorway and corner into five rubble piles. Half the width must
    // exceed the door's half width, or the piles would run back into the opening.
    const float gap = (w / 2.0f - door) / 5.0f;
    for (int j = 0; j < 5; ++j) {
      const float sx = float(s) * (door + (float(j) + 0.5f) * gap);
      const int courses = 1 + (j + biome) % 3;
      for (int c = 0; c < courses; ++c) {
        kit.box(sx, 0.21f * float(c), d / 2.0f, std::max(0.04f, gap - 0.02f), 0.2f, 0.22f,
                darken(K::STONE, 0.06f * float((c + j) % 2)));
      }
    }
    for (int k = 0; k < 4; ++k) {
      kit.round_form({x - float(s) * 0.32f, 0, -d / 2.0f + (float(k) + 0.6f) * d / 4.4f}, 0.12f,
                     0.12f, 0.07f, darken(K::STONE, 0.1f + 0.03f * float(k % 2)), 5);
    }
  }
  kit.box(0, 1.92f, -0.49f * d, w + 0.28f, 0.15f, 0.18f, K::TIMBER);

  const glm::vec3 keep = kit.origin;
  // Shifts the roof sideways, toward -x for even biomes and +x for odd ones. The charred rafters
  // share the shift; the origin is restored before the chimney is built.
  kit.origin += glm::vec3(biome % 2 ? 0.16f * w : -0.18f * w, 0.0f, 0.0f);
  if (silhouette == 1) {
    broken_roof(kit, 0.44f * w, 0.58f * d, cover, -0.32f * d, biome);
    // Charred rafters where the roof has gone, from the ridge down toward the front.
    const float ridge = 1.94f + 0.42f + 0.1f * float(biome % 3);
    for (int k = 0; k < 4; ++k) {
      const float x = 0.24f * w + 0.07f * w * float(k);
      // The foot of every second rafter drops by 0.12, so they do not line up.
      z_beam(kit, x, -0.32f * d, ridge - 0.09f, -0.32f * d + 0.26f * d,
             1.94f - 0.12f * float(k % 2), 0.075f, 0.07f, darken(K::TIMBER, 0.32f));
    }
  } else if (silhouette == 2) {
    broken_roof(kit, 0.58f * w, 0.83f * d, cover, -0.21f * d, biome);
  } else {
    broken_roof(kit, w * (0.78f + 0.04f * float(biome % 3)), 0.7f * d, cover, -0.27f * d, biome);
  }
  kit.origin = keep;
  if (silhouette == 2) {
    for (int k = 0; k < 9; ++k) {
      kit.box(0.3f * w, 0.27f * float(k), -0.3f * d, 0.44f, 0.27f, 0.42f, color_hex("8a6552"));
    }
    // Nine courses of 0.27 reach 2.43, where this slab rests; a new course count needs a new
    // height here.
    kit.box(0.3f * w, 2.43f, -0.3f * d, 0.52f, 0.15f, 0.5f, K::STONE);
  }
  const float back = -0.5f * d - 0.14f;
  if (biome == 1 || biome == 2 || biome == 5) {
    for (int k = 0; k < 4; ++k) {
      kit.box((float(k) - 1.5f) * w / 4.0f, 0, back, 0.26f, 2.1f - 0.06f * float(k % 2), 0.26f,
              darken(K::STONE, 0.04f * float(k % 2)));
    }
  } else if (biome == 4) {
    for (int k = 0; k < 4; ++k) {
      kit.round_form({(float(k) - 1.5f) * w / 4.0f, 0, back}, 1.86f, 0.07f, 0.06f, K::TIMBER, 6);
    }
  } else {
    for (int k = 0; k < 8; ++k) {
      kit.round_form({(float(k) - 3.5f) * w / 8.0f, 0, back}, 1.4f + 0.11f * float(k % 3), 0.05f,
                     0.04f, K::STRAW, 6);
    }
  }
  // Starts at 1.92, the height of the back beam, and slopes down to 1.19 toward +x.
  kit.bridge_prism(0.07f * w, 0.48f * w, 1.92f, 1.19f, 0.13f, -0.17f * d, 0.11f, K::TIMBER);
  ruin_annex(kit, w, d, biome, large);
}

}  // namespace vellmar
