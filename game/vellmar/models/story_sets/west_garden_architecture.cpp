// The palace's architecture pieces: imperial roofs and gable fills, painted cornices, columns,
// hanging lanterns, balustrades, palace walls, lattice panels, side roofs, covered corridors and
// square pavilions.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {

// Assembles the palace's parts from coloured boxes, turned forms and flat faces. A box is placed
// by the centre of its base in x and z and its underside in y, so heights stack upward. Larger
// parts call smaller ones: corridor and pavilion stand palace_column under their beams, and the
// corridor takes its roof from side_building_roof. The state shared here is origin, which
// imperial_pavilion sets while it builds and clears when done. imperial_roof and
// imperial_gable_fill take no x position, so a caller moves them sideways through origin.
void WestGardenSets::imperial_roof(float w, float d, float eave, float rise, glm::vec4 color,
                                   float center_z, glm::vec4 trim, bool beasts) {
  roof(w, d, eave, rise, color, center_z);
  for (float s : {-1.0f, 1.0f}) {
    box(0.0f, eave - 0.022f, center_z + s * 0.495f * d, w + 0.04f, 0.042f, 0.085f, trim);
  }
  const float ridge = eave + rise - 0.008f;
  box(0.0f, ridge, center_z, w + 0.06f, 0.052f, 0.072f, lighten(color, 0.14f));
  // The rest is ornament, two ridge-end beasts and four small figures at the eave corners; plainer
  // roofs such as the west pavilion's pass false to leave it out.
  if (!beasts) return;
  const glm::vec4 head = lighten(IMPERIAL_GOLD, 0.15f);
  for (float s : {-1.0f, 1.0f}) {
    // The ridge-end beasts look inward along the ridge.
    const float x = s * 0.48f * w;
    box(x, ridge + 0.02f, center_z, 0.09f, 0.14f, 0.08f, GILT);
    box(x - s * 0.02f, ridge + 0.11f, center_z, 0.07f, 0.07f, 0.06f, head);
    for (float t : {-1.0f, 1.0f}) {
      box(s * 0.49f * w, eave + 0.04f, center_z + t * 0.47f * d, 0.055f, 0.075f, 0.055f, GILT);
    }
  }
}

// Closes both roof ends with one triangle each, set in 0.045 from the ends and 0.02 under the
// ridge. Both triangles list their corners in the same order, so the last argument has to tell
// which way each one looks.
void WestGardenSets::imperial_gable_fill(float w, float d, float eave, float rise,
                                         float center_z, glm::vec4 wall) {
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * (w / 2.0f - 0.045f);
    facing_triangle({x, eave, center_z + 0.46f * d}, {x, eave + rise - 0.02f, center_z},
                    {x, eave, center_z - 0.46f * d}, wall, {s, 0.0f, 0.0f});
  }
}

// The tiers widen upward from blue to green to red. The gilt line and the brackets go on the +z
// side only, so that side has to be the one in view.
void WestGardenSets::hexi_eave(float cx, float y, float cz, float w, float d, int brackets) {
  const float front = cz + d / 2.0f;
  box(cx, y, cz, w, 0.075f, d, ARCH_BLUE);
  box(cx, y + 0.075f, cz, w + 0.03f, 0.065f, d + 0.03f, ARCH_GREEN);
  box(cx, y + 0.068f, front + 0.005f, w - 0.06f, 0.016f, 0.012f, GILT);
  box(cx, y + 0.135f, cz, w + 0.06f, 0.048f, d + 0.05f, darken(PALACE_RED, 0.08f));
  const glm::vec4 block = lighten(ARCH_GREEN, 0.06f);
  for (int i = 0; i < brackets; ++i) {
    // The outermost brackets stand 0.12 in from the ends: for w 2.24 and five brackets they fall
    // at -1, -0.5, 0, 0.5 and 1 from cx. The max keeps a single bracket from dividing by zero.
    const float x =
        cx + (float(i) / float(std::max(1, brackets - 1)) - 0.5f) * (w - 0.24f);
    box(x, y + 0.11f, front + 0.035f, 0.075f, 0.065f, 0.095f, block);
    box(x, y + 0.155f, front + 0.05f, 0.105f, 0.035f, 0.11f, GILT);
  }
}

// h is the whole height with the marble base included, so the shaft ends at foot.y + h. Callers
// let that end sink into a beam: the corridor's columns reach 0.18 + 0.96 = 1.14, inside a beam
// from 1.08 to 1.16.
void WestGardenSets::palace_column(glm::vec3 foot, float h, float r) {
  round_form(foot, 0.07f, 1.65f * r, 1.38f * r, MARBLE, 10);
  round_form(foot + glm::vec3(0.0f, 0.07f, 0.0f), h - 0.07f, r, 0.94f * r, LACQUER_RED, 10);
  round_form(foot + glm::vec3(0.0f, h - 0.14f, 0.0f), 0.035f, 1.06f * r, 1.06f * r, GILT, 10);
}

// p lies within the lantern, not at its foot or its hook: at s = 1 it reaches from 0.055 below p
// to 0.32 above. burning changes only the paper's colour, and the tests tell lit lanterns from
// dark ones by that colour.
void WestGardenSets::palace_lantern(glm::vec3 p, float s, bool burning) {
  const glm::vec3 up(0.0f, s, 0.0f);
  box(p.x, p.y + 0.18f * s, p.z, 0.016f * s, 0.14f * s, 0.016f * s, BRONZE_SOOT);
  round_form(p + 0.15f * up, 0.035f * s, 0.085f * s, 0.042f * s, PALACE_RED, 6);
  round_form(p + 0.04f * up, 0.11f * s, 0.074f * s, 0.082f * s,
             burning ? LANTERN_LIT : LANTERN_WARM, 6);
  round_form(p + 0.015f * up, 0.028f * s, 0.052f * s, 0.074f * s, GILT, 6);
  round_form(p - 0.055f * up, 0.07f * s, 0.014f * s, 0.022f * s, PALACE_RED, 6);
}

// a and b are the feet of the end posts. The rails are axis-aligned boxes at a.y, so the run has
// to be level and lie along x or z. A run shorter than 0.05 builds nothing.
void WestGardenSets::marble_balustrade(glm::vec3 a, glm::vec3 b, int posts) {
  const float length = glm::distance(a, b);
  if (length < 0.05f) return;
  const bool along_x = std::fabs(b.x - a.x) >= std::fabs(b.z - a.z);
  const glm::vec3 m = (a + b) / 2.0f;
  // A run of `along` by `h` by `across`, turned to the balustrade's direction.
  auto run = [&](float y, float along, float h, float across, glm::vec4 color) {
    if (along_x) {
      box(m.x, y, m.z, along, h, across, color);
    } else {
      box(m.x, y, m.z, across, h, along, color);
    }
  };
  run(a.y, length, 0.055f, 0.09f, MARBLE_SHADE);
  run(a.y + 0.055f, length - 0.06f, 0.14f, 0.045f, MARBLE);
  run(a.y + 0.195f, length + 0.02f, 0.038f, 0.078f, lighten(MARBLE, 0.04f));
  for (int i = 0; i < posts; ++i) {
    const glm::vec3 p = a + (b - a) * (float(i) / float(std::max(1, posts - 1)));
    box(p.x, p.y, p.z, 0.092f, 0.275f, 0.092f, MARBLE);
    box(p.x, p.y + 0.245f, p.z, 0.105f, 0.022f, 0.105f, MARBLE_SHADE);
    round_form(p + glm::vec3(0.0f, 0.275f, 0.0f), 0.055f, 0.042f, 0.02f, lighten(MARBLE, 0.06f));
  }
}

// w and d are the extents in x and z whichever way the wall runs; along_x only tells which of them
// is the length, so that each layer's overhang goes to the right sides. The red body ends at h and
// the coping adds 0.205 above it.
void WestGardenSets::palace_wall_segment(float cx, float cz, float w, float d, float h,
                                         bool along_x) {
  // A layer `along` and `across` wider than the wall itself.
  auto layer = [&](float y, float h_layer, float along, float across, glm::vec4 color) {
    if (along_x) {
      box(cx, y, cz, w + along, h_layer, d + across, color);
    } else {
      box(cx, y, cz, w + across, h_layer, d + along, color);
    }
  };
  layer(0.0f, 0.16f, 0.0f, 0.06f, MARBLE_SHADE);
  layer(0.16f, h - 0.16f, 0.0f, 0.0f, PALACE_RED);
  layer(h - 0.06f, 0.055f, 0.0f, 0.04f, ARCH_GREEN);
  // The extra width is shared by both sides: on a wall 0.3 thick the tiles are 0.54 across and
  // reach 0.12 past each face.
  layer(h, 0.065f, 0.12f, 0.24f, JADE_TILE);
  layer(h + 0.065f, 0.095f, 0.06f, 0.18f, IMPERIAL_GOLD);
  layer(h + 0.16f, 0.045f, 0.1f, 0.06f, lighten(IMPERIAL_GOLD, 0.12f));
}

// The front looks to +z when along_x is set and to -x otherwise, because part then subtracts out.
// The east wing uses the second case to face the path.
void WestGardenSets::lattice_panel(float cx, float y, float cz, float w, float h, bool along_x,
                                   bool warm) {
  // The glow test finds lit windows by exactly e9c77f, so a new warm tone has to be changed there
  // too.
  const glm::vec4 paper = warm ? color_hex("e9c77f") : color_hex("b6b8ab");
  // A block `along` the panel, `across` thick, `out` in front of the pane, at `at` along it.
  auto part = [&](float at, float bottom, float along, float height, float across, float out,
                  glm::vec4 color) {
    if (along_x) {
      box(cx + at, bottom, cz + out, along, height, across, color);
    } else {
      box(cx - out, bottom, cz + at, across, height, along, color);
    }
  };
  part(0.0f, y, w, h, 0.045f, 0.0f, paper);
  // The offsets keep pane, bottom board and bars out of one plane: their fronts lie 0.0225, 0.033
  // and 0.035 from the panel's centre.
  part(0.0f, y, w, 0.28f * h, 0.03f, 0.018f, LACQUER_RED);
  for (int i = 0; i < 5; ++i) {
    part((float(i) / 4.0f - 0.5f) * w, y, 0.022f, h, 0.026f, 0.022f, LACQUER_RED);
  }
  for (int j = 0; j < 4; ++j) {
    part(0.0f, y + float(j) * h / 3.0f, w, 0.02f, 0.026f, 0.022f, LACQUER_RED);
  }
}

// The ridge runs along z here, while imperial_roof's runs along x: w spans the two slopes and d is
// the length of the ridge.
void WestGardenSets::side_building_roof(float cx, float cz, float w, float d, float eave,
                                        float rise, glm::vec4 color, glm::vec4 trim) {
  const int bays = std::max(7, nint(5.0 * d));
  // t goes from 0 at the ridge to 1 at the eave. The power 1.38 makes the slope steep above and
  // flatter below: with rise 0.44, a third of the way down is 0.25 over the eave, where a straight
  // slope would give 0.29. lift turns up the eave's corners by 0.045; it is under 0.003 halfway to
  // them and zero along the ridge.
  auto point = [&](float side, float t, float z) {
    const float lift = 0.045f * std::pow(std::fabs(2.0f * (z - cz) / d), 4.0f) * t * t;
    return glm::vec3(cx + side * (w / 2.0f) * t, eave + rise * std::pow(1.0f - t, 1.38f) + lift,
                     z);
  };
  const glm::vec3 drip(0.0f, 0.038f, 0.0f);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 out(side, 1.0f, 0.0f);
    for (int i = 0; i < bays; ++i) {
      const float z0 = cz + d * (float(i) / float(bays) - 0.5f), z1 = z0 + d / float(bays);
      const glm::vec4 tile = lighten(color, 0.032f * float(i % 3));
      for (int j = 0; j < 3; ++j) {
        const float t0 = float(j) / 3.0f, t1 = float(j + 1) / 3.0f;
        const glm::vec3 a = point(side, t0, z0), b = point(side, t0, z1);
        const glm::vec3 c = point(side, t1, z1), f = point(side, t1, z0);
        facing_quad(a, b, c, f, tile, out);
        // Only the lowest row borders the eave, so only it gets the hanging trim, which follows
        // the lifted edge.
        if (j == 2) facing_quad(f, c, c - drip, f - drip, trim, {side, 0.0f, 0.0f});
      }
    }
  }
  box(cx, eave + rise - 0.015f, cz, 0.072f, 0.052f, d + 0.05f, lighten(color, 0.12f));
  const glm::vec4 gable = darken(PALACE_RED, 0.08f);
  for (float s : {-1.0f, 1.0f}) {
    const float z = cz + s * (d / 2.0f - 0.04f);
    facing_triangle({cx - 0.47f * w, eave, z}, {cx + 0.47f * w, eave, z},
                    {cx, eave + rise - 0.02f, z}, gable, {0.0f, 0.0f, s});
  }
}

// q is 1 or -1 and picks the side of the solid wall; the columns take the other. The east corridor
// at 3.12 with q = 1 has its wall at 3.5 and its columns at 2.82, open to the court.
void WestGardenSets::corridor_north_south(float cx, float cz, float length, float q) {
  box(cx, 0.0f, cz, 0.94f, 0.18f, length, MARBLE_SHADE);
  box(cx + 0.38f * q, 0.18f, cz, 0.16f, 0.92f, length, PALACE_RED);
  // Posts come about 0.72 apart with one at each end: length 2.85 gives 5, spaced 0.7125. The
  // minimum of three also keeps posts - 1 above zero.
  const int posts = std::max(3, nint(length / 0.72) + 1);
  const float open = cx - 0.3f * q;
  for (int k = 0; k < posts; ++k) {
    const float z = cz - length / 2.0f + length * float(k) / float(posts - 1);
    palace_column({open, 0.18f, z}, 0.96f, 0.045f);
  }
  box(open, 0.38f, cz, 0.055f, 0.045f, length - 0.1f, LACQUER_RED);
  box(open, 1.08f, cz, 0.09f, 0.08f, length, ARCH_GREEN);
  side_building_roof(cx, cz, 1.22f, length + 0.14f, 1.16f, 0.22f,
                     mix(SLATE_TILE, JADE_TILE, 0.25f), JADE_TILE);
}

// foot replaces whatever origin was set, and zero is put back at the end, not the former value.
// Everything between is built around (0, 0), which the roof's corner arithmetic relies on.
void WestGardenSets::imperial_pavilion(glm::vec3 foot, float width) {
  origin = foot;
  box(0.0f, 0.0f, 0.0f, 1.15f * width, 0.24f, 1.15f * width, MARBLE_SHADE);
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      palace_column({x * 0.42f * width, 0.24f, z * 0.42f * width}, 1.08f, 0.052f);
    }
  }
  // The beam frame: four beams whose outer edges make a square 0.96 W across.
  const float frame = 0.96f * width, beam = 0.08f;
  for (float s : {-1.0f, 1.0f}) {
    box(0.0f, 1.22f, s * (frame - beam) / 2.0f, frame, 0.12f, beam, ARCH_GREEN);
    // This pair is shortened by two beam widths to fit between the other two, so the beams do not
    // overlap at the corners.
    box(s * (frame - beam) / 2.0f, 1.22f, 0.0f, beam, 0.12f, frame - 2.0f * beam, ARCH_GREEN);
  }
  const float eave = 1.34f, half = 0.74f * width;
  const glm::vec3 peak(0.0f, eave + 0.52f * width, 0.0f);
  const glm::vec3 corners[4] = {
      {-half, eave, half}, {half, eave, half}, {half, eave, -half}, {-half, eave, -half}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 a = corners[i], b = corners[(i + 1) % 4];
    const glm::vec3 out = glm::normalize(glm::vec3(a.x + b.x, 0.0f, a.z + b.z));
    // The slope is split 0.46 of the way to the peak only to colour it in two bands; both pieces
    // lie in the same plane.
    const glm::vec3 ma = a + 0.46f * (peak - a), mb = b + 0.46f * (peak - b);
    const glm::vec4 band = darken(IMPERIAL_GOLD, 0.05f * float(i % 2));
    facing_quad(a, b, mb, ma, band, out + glm::vec3(0.0f, 1.0f, 0.0f));
    facing_triangle(ma, mb, peak, lighten(band, 0.08f), out + glm::vec3(0.0f, 1.0f, 0.0f));
    // The soffit rises from the eave to a square half as wide. At width 2 its inner edge is at
    // 1.738, while the roof above it is at 1.86, so the two do not cross.
    const float soffit_y = ma.y - 0.08f;
    const glm::vec3 ia(a.x / 2.0f, soffit_y, a.z / 2.0f), ib(b.x / 2.0f, soffit_y, b.z / 2.0f);
    facing_quad(a, b, ib, ia, JADE_TILE, out - glm::vec3(0.0f, 1.0f, 0.0f));
  }
  round_form(peak - glm::vec3(0.0f, 0.03f, 0.0f), 0.16f, 0.08f, 0.035f, GILT, 10);
  round_form(peak + glm::vec3(0.0f, 0.13f, 0.0f), 0.12f, 0.05f, 0.005f, lighten(GILT, 0.12f), 10);
  origin = glm::vec3(0.0f);
}

}  // namespace vellmar
