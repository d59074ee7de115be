// The mesh kit's curved roofs and the paved and planked pads buildings stand on.
#include <algorithm>
#include <cmath>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// `t` runs from 0 at the ridge to 1 at the eave, and `side` (-1 or 1) picks the slope. At t = 0
// both sides give the same point, so the slopes meet without a gap. The power 1.4 makes the roof
// steep near the ridge and flat at the eave.
glm::vec3 VillageMesh::roof_point(float x, float t, float side, float w, float d, float eave,
                                  float rise, float z) {
  // The corners of the eave turn up by 0.052.
  const float lift = 0.052f * std::pow(std::fabs(2.0f * x / w), 4.0f) * t * t;
  return {x, eave + rise * std::pow(1.0f - t, 1.4f) + lift, z + side * (d / 2.0f) * t};
}

void VillageMesh::roof(float w, float d, float eave, float rise, glm::vec4 color,
                       float center_z) {
  // For example w = 1.5 gives 13.5, rounded to 14 bays; w = 0.62 gives 6, raised to 7.
  const int bays = std::max(7, nint(9.0 * w));
  // The comparison is exact, so STRAW darkened even slightly gets ribs.
  const bool ribbed = color != STRAW;  // thatch is smooth; any other colour is tiled
  const glm::vec3 k(0.013f, 0.012f, 0.0f), rib_width(0.026f, 0.0f, 0.0f);
  const glm::vec3 drop(0.0f, 0.035f, 0.0f);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < bays; ++i) {
      const float x0 = w * (float(i) / float(bays) - 0.5f), x1 = x0 + w / float(bays);
      for (int j = 0; j < 3; ++j) {
        const float t0 = float(j) / 3.0f, t1 = float(j + 1) / 3.0f;
        const glm::vec3 a = roof_point(x0, t0, side, w, d, eave, rise, center_z);
        const glm::vec3 b = roof_point(x1, t0, side, w, d, eave, rise, center_z);
        const glm::vec3 c = roof_point(x1, t1, side, w, d, eave, rise, center_z);
        const glm::vec3 f = roof_point(x0, t1, side, w, d, eave, rise, center_z);
        const glm::vec4 tile = lighten(color, 0.035f * float(i % 3));
        // The two slopes mirror each other, so the corner order is reversed on one of them to keep
        // both facing up.
        if (side > 0.0f) {
          quad(f, c, b, a, tile);
        } else {
          quad(a, b, c, f, tile);
        }
        if (ribbed) {
          // Two narrow strips form a rib along the bay's left edge, 0.026 wide and 0.012 high at
          // its middle.
          quad(a, f, f + k, a + k, lighten(color, 0.11f));
          quad(a + k, f + k, f + rib_width, a + rib_width, darken(color, 0.09f));
        }
        if (j == 2) quad(f, c, c - drop, f - drop, darken(color, 0.22f));
      }
    }
  }
  // The ridge box reaches from 0.018 below the ridge line to 0.025 above it and so covers the seam
  // of the slopes.
  box(0.0f, eave + rise - 0.018f, center_z, w + 0.045f, 0.043f, 0.061f, lighten(color, 0.08f));
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * (w / 2.0f - 0.042f);
    triangle({x, eave, center_z + 0.47f * d}, {x, eave + rise - 0.022f, center_z},
             {x, eave, center_z - 0.47f * d}, PLASTER);
  }
}

void VillageMesh::stone_pad(float w, float d, float h, float cx, float cz) {
  // The bed ends at 0.68 h while the slabs start at 0.64 h, so no gap shows between them. The
  // slabs' tops lie at 1.02 h.
  box(cx, 0.0f, cz, w, 0.68f * h, d, darken(STONE, 0.22f));
  const int cols = std::max(3, nint(w / 0.25)), rows = std::max(3, nint(d / 0.25));
  const float tw = (w - 0.04f) / float(cols), td = (d - 0.04f) / float(rows);
  const float pw = tw - 0.018f;
  for (int r = 0; r < rows; ++r) {
    const float z = cz - (d - 0.04f) / 2.0f + td * (float(r) + 0.5f);
    for (int c = 0; c < cols; ++c) {
      float x = cx - (w - 0.04f) / 2.0f + tw * (float(c) + 0.5f);
      float width = pw;
      if (r % 2 == 1) {  // running bond
        const float s = 0.32f * tw;
        if (c < cols - 1) {
          x += s;
        } else {
          // The last slab is shortened instead, since a shift could carry it over the pad's edge.
          width -= s;
        }
        if (c == 0) {
          x -= s / 2.0f;
          width += s / 2.0f;
        }
      }
      // The shade is a fixed pattern of five steps from -0.064 to 0.064, without the generator: c
      // = 1, r = 1 gives 20 % 5 - 2 = -2, a slab darkened by 0.064.
      const float shade = float(((7 * c + 13 * r) % 5) - 2) * 0.032f;
      const glm::vec4 color = shade >= 0.0f ? lighten(STONE, shade) : darken(STONE, -shade);
      box(x, 0.64f * h, z, std::max(0.06f, width), 0.38f * h, td - 0.018f, color);
    }
  }
}

void VillageMesh::plank_pad(float w, float d, float h, float cx, float cz) {
  for (float off : {-0.34f, 0.0f, 0.34f}) {
    box(cx, 0.0f, cz + off * d, w - 0.04f, 0.45f * h, 0.075f, TIMBER);
  }
  // For example w = 0.56 gives 4.67, rounded to 5 planks.
  const int count = std::max(5, nint(w / 0.12));
  const float p = (w - 0.02f) / float(count);
  for (int j = 0; j < count; ++j) {
    const float x = cx - (w - 0.02f) / 2.0f + p * (float(j) + 0.5f);
    box(x, 0.42f * h, cz, p - 0.012f, 0.58f * h, d, darken(WOOD, 0.032f * float(j % 4)));
  }
}

}  // namespace vellmar
