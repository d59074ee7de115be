// The drawing steps of a town house: gable ends (stepped, arched or plain, with finials), the
// working gables of four trades, the upper shopfronts, the civic pavilions and the shops' work
// sheds with each trade's contents.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/vellmar/models/town/town_buildings.hpp"

namespace vellmar {

namespace {

// A slab `thick` through along x at `x`, following z stations with a bottom and a top height at
// each: both side faces and the top in `face`/`top` colours, an end face at each end.
void profile_slab(VillageMesh& kit, float x, float thick, const std::vector<float>& zs,
                  const std::vector<float>& bottom, const std::vector<float>& top,
                  glm::vec4 sides, glm::vec4 top_color) {
  // The three lists must be equally long, not empty, and zs must rise: the quads list their
  // corners clockwise as seen from outside, and falling stations would turn the sides and top
  // inward.
  const float x0 = x - thick / 2.0f, x1 = x + thick / 2.0f;
  for (std::size_t i = 0; i + 1 < zs.size(); ++i) {
    const float za = zs[i], zb = zs[i + 1];
    // +x side, -x side, then the top.
    kit.quad({x1, bottom[i], za}, {x1, bottom[i + 1], zb}, {x1, top[i + 1], zb}, {x1, top[i], za},
             sides);
    kit.quad({x0, bottom[i + 1], zb}, {x0, bottom[i], za}, {x0, top[i], za}, {x0, top[i + 1], zb},
             sides);
    kit.quad({x0, top[i], za}, {x1, top[i], za}, {x1, top[i + 1], zb}, {x0, top[i + 1], zb},
             top_color);
  }
  // n is the index of the last station. The end faces differ in corner order because one looks
  // toward -z and the other toward +z.
  const std::size_t n = zs.size() - 1;
  kit.quad({x0, bottom[0], zs[0]}, {x1, bottom[0], zs[0]}, {x1, top[0], zs[0]},
           {x0, top[0], zs[0]}, sides);
  kit.quad({x1, bottom[n], zs[n]}, {x0, bottom[n], zs[n]}, {x0, top[n], zs[n]},
           {x1, top[n], zs[n]}, sides);
}

}  // namespace

void TownBuildings::gable_silhouette(const HouseLook& look) {
  const float W = look.W, D = look.D, H = look.H, R = look.R;
  for (float s : {-1.0f, 1.0f}) {
    // Both gables come from one pass with the sign s, so an offset outward from the house has to
    // be multiplied by s.
    const float x = s * (W / 2.0f - 0.025f);
    if (look.gable == Gable::STEPPED) {
      // Three boxes share one base and grow taller as they get shorter, so the steps appear on
      // both slopes at once. Their lengths are 0.96, 0.67 and 0.38 of D; the tops are at 0.32,
      // 0.66 and 1.0 of R above H, plus 0.075, which lifts the last one over the ridge.
      for (int t = 0; t < 3; ++t) {
        const float length = (0.96f - 0.29f * float(t)) * D;
        const float top = H + R * (0.32f + 0.34f * float(t)) + 0.075f;
        box(x, H - 0.02f, 0.0f, 0.072f, top - (H - 0.02f), length, look.wall);
        // box takes the bottom height, so the coping starts exactly where the step ends. It
        // overhangs by 0.0165 on each face and 0.025 at each end.
        box(x, top, 0.0f, 0.105f, 0.036f, length + 0.05f, darken(look.roof, 0.1f));
      }
    } else if (look.gable == Gable::ARCHED) {
      // Four straight steps of u = |z| / (D / 2) on each half.
      std::vector<float> zs, low, curve, ride;
      for (int k = 0; k <= 8; ++k) {
        const float u = -1.0f + 0.25f * float(k);
        // abs is needed because a negative base with a fractional exponent gives NaN. At u = 0 the
        // curve is at H + R + 0.058, at u = 0.5 about 0.63 R above H + 0.058, and at u = 1 the R
        // term is gone.
        const float y = H + R * (1.0f - std::pow(std::abs(u), 1.45f)) + 0.058f;
        zs.push_back(u * D / 2.0f);
        low.push_back(H - 0.01f);
        curve.push_back(y);
        ride.push_back(y + 0.036f);
      }
      profile_slab(*this, x, 0.064f, zs, low, curve, look.wall, look.wall);
      // The cap uses the wall's top curve as its own bottom, so the two follow the same stations
      // without a gap; it is wider by 0.014 on each face.
      profile_slab(*this, x, 0.092f, zs, curve, ride, darken(look.roof, 0.16f),
                   darken(look.roof, 0.08f));
    } else {
      // Barge boards from the ridge down to both eave corners, on the outer face of the gable.
      const glm::vec4 face = darken(TIMBER, 0.15f), edge = darken(TIMBER, 0.08f);
      const float xi = x, xo = x + s * 0.035f, deep = 0.055f;
      // Points of the board's profile are kept as (z, height); p() below turns them into 3-D at a
      // given x, lowered by drop.
      const glm::vec2 ridge(0.0f, H + R + 0.01f);
      for (float h : {-1.0f, 1.0f}) {
        const glm::vec2 eave(h * 0.49f * D, H - 0.02f);
        const auto p = [&](float px, glm::vec2 q, float drop) {
          return glm::vec3(px, q.y - drop, q.x);
        };
        const glm::vec3 out(s, 0.0f, 0.0f);
        // The corner order is the same for all four boards although two are mirrored, so the
        // outward direction passed along must follow s and h.
        facing_quad(p(xo, ridge, 0.0f), p(xo, eave, 0.0f), p(xo, eave, deep), p(xo, ridge, deep),
                    out, face);
        // Square to the slope, upward and outward over its half.
        const glm::vec3 slope_up(0.0f, eave.x * h, -(eave.y - ridge.y) * h);
        facing_quad(p(xi, ridge, 0.0f), p(xo, ridge, 0.0f), p(xo, eave, 0.0f), p(xi, eave, 0.0f),
                    slope_up, edge);
        facing_quad(p(xi, ridge, deep), p(xi, eave, deep), p(xo, eave, deep), p(xo, ridge, deep),
                    -slope_up, edge);
        // Closes the board at the eave. The ridge end, where the two halves meet, and the back
        // toward the house get no face.
        facing_quad(p(xi, eave, 0.0f), p(xo, eave, 0.0f), p(xo, eave, deep), p(xi, eave, deep),
                    glm::vec3(0.0f, 0.0f, h), edge);
      }
    }
    if (look.finial)
      box(s * (W / 2.0f - 0.01f), H + R + 0.005f, 0.0f, 0.08f, 0.095f, 0.09f,
          darken(look.roof, 0.18f));
  }
}

void TownBuildings::working_gable(std::string_view trade, const HouseLook& look) {
  const float W = look.W, D = look.D, H = look.H;
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * (W / 2.0f - 0.13f);
    // Layers must keep stepping outward in this order, backing at x, boards at x2, posts or rails
    // at x3, or the outer pieces sink into the ones behind. A trade with no branch below gets
    // nothing.
    const float x2 = x + s * 0.035f, x3 = x + s * 0.056f;  // the outer pieces
    if (trade == "timber") {
      box(x, 0.2f, 0.0f, 0.055f, H - 0.26f, 0.8f * D, darken(TIMBER, 0.16f));
      // Spacing follows the wall height: with H = 1.48 the boards start at 0.24, 0.44 and so on up
      // to 1.24, and the dark backing shows between them.
      for (int j = 0; j < 6; ++j)
        box(x2, 0.24f + (H - 0.28f) * float(j) / 6.0f, 0.0f, 0.046f, 0.065f, 0.8f * D, WOOD);
      for (float z : {-0.39f * D, 0.0f, 0.39f * D})
        box(x3, 0.15f, z, 0.06f, H - 0.17f, 0.07f, TIMBER);
    } else if (trade == "fish" || trade == "seeds") {
      box(x, 0.29f, 0.0f, 0.06f, H - 0.38f, 0.69f * D, darken(TIMBER, 0.28f));
      const glm::vec4 slat = trade == "fish" ? WOOD : STRAW;
      // Subtracting 3.5 centres eight slats on z = 0. The outermost are at 0.2975 D, inside the
      // backing's half width of 0.345 D.
      for (int j = 0; j < 8; ++j)
        box(x2, 0.29f, (float(j) - 3.5f) * 0.085f * D, 0.047f, H - 0.38f, 0.045f, slat);
    } else if (trade == "goods") {
      box(x, 0.19f, 0.0f, 0.06f, H - 0.28f, 0.68f * D, WOOD);
      for (int j = 0; j < 6; ++j)
        box(x2, 0.19f, (float(j) - 2.5f) * 0.11f * D, 0.03f, H - 0.28f, 0.028f, TIMBER);
      // These rail heights do not scale with the house. The panel ends at H - 0.09, so H must be
      // at least 1.4 for the upper rail, which ends at 1.31, to stay on it.
      for (float y : {0.42f, 1.24f}) box(x3, y, 0.0f, 0.041f, 0.07f, 0.69f * D, TIMBER);
    }
  }
}

void TownBuildings::upper_shopfront(std::string_view trade, const HouseLook& look) {
  const float W = look.W, z = look.facade() + 0.15f;
  if (trade == "cloth") {
    box(0.0f, 1.61f, z, 0.84f * W, 0.046f, 0.1f, TIMBER);
    const glm::vec4 dyes[5] = {INDIGO, MADDER, RICE_STRAW, color_hex("749186"), INDIGO};
    // The cloths share a top at the pole's underside, 1.61, while their lower edges alternate
    // between 1.12 and 1.205. A step of 0.155 W against a width of 0.115 W leaves gaps between
    // them.
    for (int j = 0; j < 5; ++j)
      hanging_cloth(0.155f * W * float(j - 2), z, 0.115f * W, 0.037f,
                    1.12f + 0.085f * float(j % 2), 1.61f, dyes[j], 0.045f, 0.024f, 0.012f, 0.4f);
  } else if (trade == "goods") {
    box(0.0f, 1.01f, z, 0.47f * W, 0.59f, 0.035f, darken(TIMBER, 0.32f));
    for (float s : {-1.0f, 1.0f}) {
      // The shutters cover 0.205 W to 0.335 W on each side and so overlap the edges of the dark
      // opening, which ends at 0.235 W.
      box(s * 0.27f * W, 1.01f, z, 0.13f * W, 0.6f, 0.065f, WOOD);
      box(s * 0.27f * W, 1.39f, z, 0.13f * W + 0.01f, 0.04f, 0.075f, TIMBER);
    }
    box(0.0f, 1.0f, z, 0.5f * W, 0.07f, 0.4f, WOOD);
    // The hoist beam juts out from the wall far enough to carry the rope at z + 0.47.
    box(0.0f, 1.56f, z + 0.3f, 0.09f, 0.085f, 0.6f, TIMBER);
    // The rope ends at 1.14, inside the load whose top is at 1.20, so the two stay joined; change
    // its length together with the load's height.
    box(0.0f, 1.56f - 0.42f, z + 0.47f, 0.018f, 0.42f, 0.018f, RICE_STRAW);
    box(0.0f, 1.06f, z + 0.47f, 0.3f, 0.14f, 0.19f, lighten(WOOD, 0.22f));
  } else if (trade == "food") {
    box(0.0f, 1.02f, z, 0.83f * W, 0.06f, 0.24f, WOOD);
    box(0.0f, 1.26f, z, 0.83f * W, 0.047f, 0.046f, TIMBER);
    // Bars run from 1.06 to 1.28 and so are sunk 0.02 into both the sill and the top rail.
    for (int j = 0; j < 9; ++j)
      box(0.098f * W * float(j - 4), 1.06f, z, 0.037f, 0.22f, 0.037f, TIMBER);
  }
}

void TownBuildings::civic_bay(std::string_view id, float w, float d, const HouseLook& look) {
  const glm::vec4 T = look.roof;
  box(0.0f, 0.0f, 0.0f, w - 0.06f, 0.13f, d, STONE);
  box(0.0f, 0.13f, -0.4f * d, w - 0.1f, 0.94f, 0.16f * d, look.wall);
  for (float s : {-1.0f, 1.0f})
    box(s * (w / 2.0f - 0.09f), 0.12f, d / 2.0f - 0.07f, 0.083f, 0.96f, 0.083f, TIMBER);
  box(0.0f, 1.02f, d / 2.0f - 0.07f, w, 0.09f, 0.1f, WOOD);
  if (id == "clinic") {
    // This roof covers z from -0.5 d to 0.12 d, leaving the front of the bay open to the sky. The
    // branch for other ids roofs the whole depth.
    roof(w + 0.1f, 0.62f * d, 1.07f, 0.17f, T, -0.19f * d);
    // Taking the smaller limit keeps the baskets apart and on their counters at any proportion:
    // their centres are 0.43 w apart against a diameter of at most 0.4 w, and a counter is 0.17 d
    // deep on either side against 0.16 d.
    const float r = std::min(0.2f * w, 0.16f * d);
    const glm::vec4 herbs = color_hex("78835b");
    for (float z : {-0.21f * d, 0.21f * d}) {
      counter(0.0f, z, 0.84f * w, 0.34f * d, 0.33f);
      for (float x : {-0.215f * w, 0.215f * w}) {
        round_form({x, 0.35f, z}, 0.045f, 0.93f * r, r, RICE_STRAW, 12);
        for (int k = 0; k < 3; ++k)
          leaf_crown({x + 0.41f * r * float(k - 1), 0.4f, z}, 0.36f * r, herbs, float(k));
      }
    }
  } else {
    roof(w + 0.12f, d + 0.15f, 1.11f, 0.26f, T);
    // The back wall's front face is at -0.32 d, so the window sits just in front of it.
    window({0.0f, 0.63f, -0.31f * d}, 0.67f * w, 0.32f, 0.65f);
    counter(0.0f, 0.04f * d, 0.83f * w, 0.34f * d, 0.42f);
    for (float s : {-1.0f, 1.0f})
      box(s * 0.21f * w, 0.47f, 0.04f * d, 0.27f * w, 0.043f, 0.19f, INDIGO);
    box(0.0f, 0.19f, 0.34f * d, 0.77f * w, 0.065f, 0.15f, WOOD);
    // The legs start at 0.09, inside the 0.13 thick floor, and end at 0.19, where the seat begins.
    for (float s : {-1.0f, 1.0f})
      box(s * 0.3f * w, 0.09f, 0.34f * d, 0.075f, 0.1f, 0.14f, TIMBER);
  }
}

void TownBuildings::work_bay(std::string_view trade, float w, float d, const HouseLook& look) {
  const glm::vec4 T = look.roof;
  const float f = d / 2.0f;
  // Eaves height, on which the posts, back wall, front beam and roof all depend. Pottery needs the
  // taller one: jars on its upper shelf reach 0.69 + 0.06 + 0.31 = 1.06, above 0.99.
  const float E = trade == "timber" || trade == "pottery" ? 1.2f : 0.99f;
  box(0.0f, 0.0f, 0.0f, w - 0.05f, 0.1f, d, STONE);
  box(0.0f, 0.1f, -f + 0.08f, w - 0.12f, E - 0.1f, 0.12f, look.wall);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const float x = sx * (w / 2.0f - 0.075f), z = sz * (f - 0.075f);
      box(x, 0.0f, z, 0.12f, 0.13f, 0.12f, STONE);
      box(x, 0.1f, z, 0.073f, E - 0.1f, 0.073f, TIMBER);
    }
  }
  box(0.0f, E - 0.083f, f - 0.069f, w, 0.082f, 0.09f, WOOD);
  if (trade == "seeds" || trade == "fish" || trade == "pottery") {
    // A shallower roof is shifted by (depth - d) / 2 so that its back edge stays at -d / 2. For
    // seeds that is a centre at -0.205 d and a front edge at 0.09 d; the side rails run on over
    // the uncovered part.
    const float depth = (trade == "seeds" ? 0.59f : 0.74f) * d;
    roof(w + 0.14f, depth, E, 0.14f, trade == "pottery" ? T : RICE_STRAW, (depth - d) / 2.0f);
    for (float s : {-1.0f, 1.0f})
      box(s * (w / 2.0f - 0.075f), E - 0.065f, 0.0f, 0.065f, 0.065f, d, TIMBER);
  } else {
    roof(w + 0.14f, d + 0.14f, E, trade == "timber" ? 0.27f : 0.19f, T);
  }

  // From here on the trade decides the contents alone; a name without a branch leaves the bare
  // roofed shed.
  if (trade == "timber") {
    for (int j = 0; j < 4; ++j) {
      const float y = 0.18f + 0.13f * float(j);
      // Layers are 0.13 apart and 0.075 thick, so daylight shows between them. The length shrinks
      // by 0.027 a layer, and the shade changes so that neighbours differ.
      box(0.0f, y, 0.02f, 0.84f * w - 0.027f * float(j), 0.075f, 0.56f * d,
          lighten(WOOD, 0.05f * float(j % 3)));
      for (float s : {-1.0f, 1.0f})
        box(s * 0.29f * w, y - 0.05f, 0.02f, 0.045f, 0.05f, 0.48f * d, TIMBER);
    }
    box(0.0f, 0.83f, f - 0.09f, w, 0.08f, 0.11f, TIMBER);
    box(0.0f, 0.91f, f - 0.09f, 0.08f, 0.27f, 0.09f, TIMBER);
  } else if (trade == "smith") {
    const glm::vec4 brick = color_hex("966f5b");
    box(0.0f, 0.1f, 0.0f, 0.84f * w, 0.56f, 0.85f * d, brick);
    // The fire mouth stands proud of the forge's front, reaching back to it.
    const float front = 0.425f * d, mouth = 0.91f * f;
    // The box is centred on mouth, so doubling the distance to the forge's front brings its back
    // to that face, and the extra 0.02 sinks it 0.01 into the brick. With d = 1 it spans 0.415 to
    // 0.495 against a front at 0.425.
    const float mouth_deep = 2.0f * std::max(0.0f, mouth - front) + 0.02f;
    box(0.0f, 0.24f, mouth, 0.48f * w, 0.27f, mouth_deep, color_hex("423a37"));
    box(0.0f, 0.24f, mouth + mouth_deep / 2.0f + 0.01f, 0.36f * w, 0.064f, 0.02f,
        color_hex("c4834f"));
    // The stack starts at 0.64, inside the brickwork that ends at 0.66, and goes up past the eaves
    // to 1.43, where its cap begins.
    box(0.2f * w, 0.64f, -0.2f * d, 0.36f * w, 0.79f, 0.29f * d, darken(brick, 0.12f));
    box(0.2f * w, 1.43f, -0.2f * d, 0.41f * w, 0.085f, 0.34f * d, darken(STONE, 0.2f));
    box(0.2f * w, 1.515f, -0.2f * d, 0.22f * w, 0.008f, 0.18f * d, darken(TIMBER, 0.55f));
  } else if (trade == "fish") {
    counter(0.0f, 0.54f * f, 0.9f * w, 0.38f * d, 0.36f);
    for (int i = 0; i < 3; ++i) fish_at({0.22f * w * float(i - 1), 0.37f, 0.56f * f}, i);
    const float x = w / 2.0f - 0.08f;
    // Seven upright strands, crossed by the four long ones below, make a net along the shed's
    // side. The middle strand hangs lowest, at 0.46, and the outer ones end at 0.565, which gives
    // the sag.
    for (int j = 0; j < 7; ++j)
      box(x, 0.46f + 0.035f * float(std::abs(j - 3)), -f + 0.12f + 0.085f * d * float(j), 0.023f,
          0.44f, 0.019f, darken(RICE_STRAW, 0.22f));
    for (int j = 0; j < 4; ++j)
      box(x, 0.58f + 0.08f * float(j), -0.16f * d, 0.012f, 0.012f, 0.53f * d,
          darken(RICE_STRAW, 0.2f));
  } else if (trade == "pottery") {
    // The jars stand 0.31 w apart, so a radius of at most 0.138 w keeps them from touching in a
    // narrow shed.
    const float r = std::min(0.18f, 0.138f * w);
    const glm::vec4 glazes[3] = {EARTHENWARE, color_hex("768f7c"), color_hex("b2a38a")};
    const float shelves[2] = {0.23f, 0.69f};
    for (int j = 0; j < 2; ++j) {
      box(0.0f, shelves[j], 0.1f, 0.93f * w, 0.06f, 0.72f * d, WOOD);
      // Using i + j shifts both patterns by one on the upper shelf, so no jar stands above one of
      // the same glaze or height.
      for (int i = 0; i < 3; ++i)
        jar({0.31f * w * float(i - 1), shelves[j] + 0.06f, 0.5f * f}, r,
            0.23f + 0.08f * float((i + j) % 2), glazes[(i + j) % 3]);
    }
  } else if (trade == "cloth") {
    box(0.0f, 0.77f, f - 0.05f, 0.91f * w, 0.045f, 0.06f, WOOD);
    const glm::vec4 dyes[3] = {MADDER, INDIGO, color_hex("77948a")};
    for (int j = 0; j < 3; ++j) {
      // The 0.06 a cloth gains at the bottom is taken off its length, so all three tops come to
      // 0.19 + 0.58 = 0.77, the underside of the rail.
      const float bottom = 0.19f + 0.06f * float(j);
      hanging_cloth(0.28f * w * float(j - 1), f - 0.05f, 0.24f * w, 0.045f, bottom,
                    bottom + 0.58f - 0.06f * float(j), dyes[j], 0.06f, 0.022f, 0.014f, 0.3f);
    }
  } else if (trade == "seeds") {
    const float r = std::min(0.204f * w, 0.17f * d);
    for (int j = 0; j < 2; ++j) {
      // The second counter is higher, 0.39 against 0.25, and stands behind at -0.79 f, so its
      // baskets show over the front row.
      const float h = 0.25f + 0.14f * float(j), z = f * (0.46f - 1.25f * float(j));
      counter(0.0f, z, 0.81f * w, 0.38f * d, h);
      for (float x : {-0.21f * w, 0.21f * w}) {
        round_form({x, h, z}, 0.073f, 0.82f * r, r, RICE_STRAW, 12);
        round_form({x, h + 0.073f, z}, 0.025f, 0.87f * r, 0.57f * r, color_hex("ab8047"), 12);
      }
    }
  } else if (trade == "kitchen") {
    box(0.0f, 0.1f, 0.0f, 0.86f * w, 0.34f, 0.79f * d, STONE);
    // Tiers start on the stove's top at 0.44 and rise by 0.095; the lid's 0.725 is where a fourth
    // would begin, so it has to move if the number of tiers changes.
    for (int j = 0; j < 3; ++j)
      round_form({0.0f, 0.44f + 0.095f * float(j), 0.04f}, 0.088f, 0.29f * w, 0.29f * w,
                 j == 1 ? darken(RICE_STRAW, 0.1f) : RICE_STRAW);
    round_form({0.0f, 0.725f, 0.04f}, 0.065f, 0.3f * w, 0.19f * w, WOOD);
  } else if (trade == "dining") {
    counter(0.0f, 0.04f, 0.66f * w, 0.43f * d, 0.36f);
    for (float s : {-1.0f, 1.0f})
      box(s * 0.39f * w, 0.19f, 0.0f, 0.14f * w, 0.075f, 0.57f * d, WOOD);
    for (float s : {-1.0f, 1.0f})
      round_form({s * 0.14f * w, 0.37f, 0.04f}, 0.062f, 0.048f, 0.082f, PLASTER, 9);
  } else if (trade == "goods") {
    for (int i = 0; i < 3; ++i) {
      const float x = 0.29f * w * float(i - 1), h = 0.28f + 0.12f * float(i % 2);
      box(x, 0.1f, 0.31f * f, 0.26f * w, h, 0.48f * d, lighten(WOOD, 0.07f * float(i)));
      // The strap is 0.01 larger than the crate in both directions, which keeps its faces off the
      // crate's own.
      box(x, 0.28f, 0.31f * f, 0.26f * w + 0.01f, 0.028f, 0.48f * d + 0.01f, TIMBER);
    }
    // The height is tied to the right-hand crate, a low one with its top at 0.1 + 0.28 = 0.38; a
    // change to h or the crate order has to be carried over here.
    jar({0.27f * w, 0.39f, 0.31f * f}, 0.105f * w, 0.24f, EARTHENWARE);
  }
}

}  // namespace vellmar
