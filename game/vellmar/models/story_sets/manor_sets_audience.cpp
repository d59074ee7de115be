// The audience chamber: a cut-away throne hall of two walls with a gold-brick floor, the red
// carpet and kneeling cushion, the dais with its screen and throne, columns, railings, lantern
// stands and the beam the drape hangs from. Its origin is the middle of the floor.
#include <cmath>

#include "game/vellmar/models/story_sets/audience_palette.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"

namespace vellmar {

namespace {
using namespace audience_palette;

// The inner faces of the two walls, and how far along them the other wall leaves room.
constexpr float LEFT_FACE = -2.29f;   // x of the left wall's inner face
constexpr float BACK_FACE = -1.99f;   // z of the back wall's inner face
constexpr float LEFT_END = 2.13f;     // the left wall's open end (+z)
constexpr float BACK_END = 2.43f;     // the back wall's open end (+x)
}  // namespace

void ManorSets::audience() {
  audience_floor();
  audience_walls();
  audience_wall_dress();
  audience_side_desk();
  audience_dais();
  audience_screen();
  audience_throne();
  // The side table beside the throne: a blue cloth, a sheet and a seal.
  table(-0.92f, -1.18f, 0.42f, 0.32f, 0.34f);
  const glm::vec4 cloth = color_hex("34556e");
  box(-0.92f, 0.34f, -1.18f, 0.44f, 0.006f, 0.3f, cloth);
  box(-0.92f, 0.25f, -1.027f, 0.44f, 0.096f, 0.006f, cloth);
  box(-0.96f, 0.346f, -1.19f, 0.16f, 0.004f, 0.12f, PAPER);
  box(-0.8f, 0.346f, -1.22f, 0.04f, 0.05f, 0.04f, lighten(JADE, 0.1f));
  audience_columns();
  audience_railings();
  // The lantern stands on the dais, each with its floor lantern.
  for (float s : {-1.0f, 1.0f}) {
    table(s * 1.42f, -1.24f, 0.54f, 0.34f, 0.36f);
    audience_floor_lantern({s * 1.42f, 0.36f, -1.24f});
  }
  audience_front_beam();
  audience_drape();
  for (float s : {-1.0f, 1.0f}) audience_hanging_lantern({s * 1.16f, 1.18f, -0.76f});
  for (float s : {-1.0f, 1.0f}) audience_bronze_censer({s * 0.92f, 0.015f, -0.5f}, s);
}

// The floor slab and its tiles, the carpet with its gilt lines and medallions, the cushion.
void ManorSets::audience_floor() {
  box(0.0f, -0.12f, 0.0f, 4.92f, 0.12f, 4.32f, color_hex("494d4f"));
  box(0.0f, 0.0f, 0.0f, 4.84f, 0.01f, 4.24f, color_hex("424648"));
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 12; ++col) {
      const bool border = row == 0 || row == 9 || col == 0 || col == 11;
      const glm::vec4 color =
          border ? darken(DARK_MARBLE, 0.06f * float((col + row) % 2))
                 : lighten(GOLD_BRICK, 0.028f * float((3 * col + 5 * row) % 4));
      box((float(col) - 5.5f) * 0.39f, 0.004f, (float(row) - 4.5f) * 0.4f, 0.378f, 0.014f, 0.388f,
          color);
    }
  }
  // The carpet runs from the cushion to the drape along x 0, from z -0.7 to 1.58.
  box(0.0f, 0.018f, 0.44f, 1.14f, 0.009f, 2.48f, darken(GILT, 0.16f));
  box(0.0f, 0.022f, 0.44f, 1.06f, 0.01f, 2.38f, color_hex("73201c"));
  constexpr float LINE = 0.006f;  // the lines' thickness above the field
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.47f, 0.028f, 0.44f, 0.03f, LINE, 2.3f, GILT);
    box(s * 0.41f, 0.028f, 0.44f, 0.012f, LINE, 2.22f, darken(GILT, 0.12f));
  }
  for (float z : {-0.7f, 1.58f}) box(0.0f, 0.028f, z, 0.96f, LINE, 0.03f, GILT);
  for (float z : {-0.24f, 0.44f, 1.12f}) {
    round_form({0.0f, 0.031f, z}, 0.004f, 0.16f, 0.16f, color_hex("a37c3b"), 10);
    round_form({0.0f, 0.033f, z}, 0.004f, 0.13f, 0.13f, color_hex("852820"), 10);
    round_form({0.0f, 0.035f, z}, 0.004f, 0.055f, 0.055f, color_hex("b68d46"), 8);
  }
  // The kneeling cushion: three layers on four gilt feet.
  const float cx = -0.24f, cz = 0.75f;
  box(cx, 0.024f, cz, 0.4f, 0.026f, 0.34f, color_hex("962d24"));
  box(cx, 0.05f, cz, 0.36f, 0.012f, 0.3f, darken(GILT, 0.08f));
  box(cx, 0.062f, cz, 0.31f, 0.012f, 0.25f, color_hex("ab392d"));
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) box(cx + sx * 0.18f, 0.024f, cz + sz * 0.15f, 0.034f, 0.024f, 0.034f, GILT);
  }
}

// The two plastered walls with their caps, skirting, dado and rail.
void ManorSets::audience_walls() {
  box(-2.36f, 0.0f, 0.0f, 0.14f, 1.88f, 4.26f, WALL_PLASTER);
  box(0.0f, 0.0f, -2.06f, 4.86f, 1.88f, 0.14f, WALL_PLASTER);
  box(-2.36f, 1.88f, 0.0f, 0.18f, 0.05f, 4.3f, DARK_WOOD);
  box(0.0f, 1.88f, -2.06f, 4.9f, 0.05f, 0.18f, DARK_WOOD);
  // A band standing `proud` out of both walls' inner faces, from height y, h tall.
  auto band = [this](float y, float h, float proud, glm::vec4 color) {
    box(LEFT_FACE + proud / 2, y, (BACK_FACE + LEFT_END) / 2, proud, h, LEFT_END - BACK_FACE, color);
    box((LEFT_FACE + BACK_END) / 2, y, BACK_FACE + proud / 2, BACK_END - LEFT_FACE, h, proud, color);
  };
  band(0.0f, 0.11f, 0.025f, DARK_MARBLE);
  band(0.11f, 0.42f, 0.015f, LACQUER);
  band(0.52f, 0.04f, 0.03f, DARK_WOOD);
  // The frieze: blue and green bands with a gilt line, and a cinnabar band under the cap.
  band(1.54f, 0.1f, 0.075f, PAINTED_BLUE);
  band(1.64f, 0.09f, 0.085f, PAINTED_GREEN);
  band(1.62f, 0.012f, 0.08f, GILT);
  band(1.73f, 0.13f, 0.07f, CINNABAR);
}

// What stands on the walls: pillars, the dado's panels, the frieze's brackets, the window and
// the two hanging scrolls.
void ManorSets::audience_wall_dress() {
  // Pillars set into the walls, each with a lacquer face.
  for (int i = 0; i < 6; ++i) {
    const float z = -1.9f + 0.76f * float(i), x = -2.26f + 0.9f * float(i);
    box(LEFT_FACE + 0.005f, 0.0f, z, 0.11f, 1.88f, 0.1f, DARK_WOOD);
    box(LEFT_FACE + 0.063f, 0.06f, z, 0.006f, 1.72f, 0.07f, LACQUER);
    box(x, 0.0f, BACK_FACE + 0.005f, 0.1f, 1.88f, 0.11f, DARK_WOOD);
    box(x, 0.06f, BACK_FACE + 0.063f, 0.07f, 1.72f, 0.006f, LACQUER);
  }
  // Five sunk panels in the left wall's dado, three layers each.
  for (int i = 0; i < 5; ++i) {
    const float z = -1.52f + 0.76f * float(i);
    box(LEFT_FACE + 0.0105f, 0.18f, z, 0.021f, 0.28f, 0.58f, CINNABAR);
    box(LEFT_FACE + 0.0135f, 0.21f, z, 0.027f, 0.22f, 0.52f, darken(GILT, 0.22f));
    box(LEFT_FACE + 0.0165f, 0.23f, z, 0.033f, 0.18f, 0.48f, LACQUER);
  }
  // Bracket blocks with gilt caps under the cinnabar band.
  const glm::vec4 bracket = lighten(PAINTED_GREEN, 0.08f);
  for (int i = 0; i < 12; ++i) {
    const float z = -1.78f + 0.33f * float(i);
    box(LEFT_FACE + 0.065f, 1.66f, z, 0.13f, 0.075f, 0.07f, bracket);
    box(LEFT_FACE + 0.0725f, 1.73f, z, 0.145f, 0.038f, 0.09f, GILT);
  }
  for (int i = 0; i < 14; ++i) {
    const float x = -2.12f + 0.33f * float(i);
    box(x, 1.66f, BACK_FACE + 0.065f, 0.07f, 0.075f, 0.13f, bracket);
    box(x, 1.73f, BACK_FACE + 0.0725f, 0.09f, 0.038f, 0.145f, GILT);
  }
  // The window in the left wall: a pale pane behind a lacquer lattice.
  box(LEFT_FACE + 0.006f, 0.55f, 0.39f, 0.012f, 0.94f, 1.38f, color_hex("c7cfc9"));
  for (int i = 0; i < 9; ++i) {
    box(LEFT_FACE + 0.014f, 0.55f, -0.28f + 0.168f * float(i), 0.028f, 0.94f, 0.022f, LACQUER);
  }
  for (int j = 0; j < 5; ++j) {
    box(LEFT_FACE + 0.014f, 0.56f + 0.228f * float(j), 0.39f, 0.028f, 0.022f, 1.38f, LACQUER);
  }
  // Two hanging scrolls of mountains, in front of the pillars.
  const glm::vec4 mount = darken(SILK, 0.1f);
  const struct {
    float dz, half, peak;
    const char* color;
  } PEAKS[3] = {{-0.06f, 0.1f, 1.06f, "6d8078"}, {0.03f, 0.12f, 1.14f, "4e655e"},
                {0.09f, 0.075f, 0.94f, "3d534b"}};
  for (float z : {-1.14f, 1.52f}) {
    box(LEFT_FACE + 0.07f, 0.64f, z, 0.008f, 0.84f, 0.44f, mount);
    box(LEFT_FACE + 0.077f, 0.74f, z, 0.008f, 0.62f, 0.34f, color_hex("e4dac0"));
    for (int k = 0; k < 3; ++k) {
      const float x = LEFT_FACE + 0.082f + 0.001f * float(k);
      const float zc = z + PEAKS[k].dz;
      facing_triangle({x, 0.76f, zc - PEAKS[k].half}, {x, 0.76f, zc + PEAKS[k].half},
                      {x, PEAKS[k].peak, zc}, color_hex(PEAKS[k].color), {1, 0, 0});
    }
    box(LEFT_FACE + 0.083f, 1.27f, z + 0.12f, 0.004f, 0.03f, 0.03f, color_hex("b94b39"));
    for (float y : {0.62f, 1.48f}) {
      const glm::vec3 was = origin;
      origin += glm::vec3(0.0f, y, 0.0f);
      pole_section(LEFT_FACE + 0.074f, z - 0.25f, 0.5f, 0.014f, DARK_WOOD);
      origin = was;
    }
  }
}

// The side desk against the left wall: a plaque on its stand, a vase with a branch, books.
void ManorSets::audience_side_desk() {
  table(-2.02f, 0.4f, 0.38f, 1.36f, 0.42f);
  box(-1.826f, 0.345f, 0.4f, 0.008f, 0.07f, 1.3f, LACQUER);
  box(-2.02f, 0.42f, 0.08f, 0.1f, 0.03f, 0.24f, DARK_WOOD);
  for (float s : {-1.0f, 1.0f}) box(-2.02f, 0.45f, 0.08f + s * 0.09f, 0.025f, 0.3f, 0.025f, LACQUER);
  box(-2.02f, 0.74f, 0.08f, 0.035f, 0.025f, 0.24f, GILT);
  box(-2.02f, 0.5f, 0.08f, 0.012f, 0.2f, 0.14f, lighten(JADE, 0.08f));
  const glm::vec4 white = color_hex("dedcd4"), blue = color_hex("416382");
  round_form({-2.02f, 0.42f, 0.8f}, 0.03f, 0.04f, 0.045f, white, 10);
  round_form({-2.02f, 0.45f, 0.8f}, 0.09f, 0.05f, 0.08f, blue, 10);
  round_form({-2.02f, 0.54f, 0.8f}, 0.06f, 0.08f, 0.035f, blue, 10);
  round_form({-2.02f, 0.6f, 0.8f}, 0.06f, 0.024f, 0.034f, white, 10);
  round_form({-2.02f, 0.64f, 0.8f}, 0.22f, 0.006f, 0.003f, TIMBER, 5, {0.05f, 0.04f});
  leaf_crown({-1.97f, 0.87f, 0.84f}, 0.07f, color_hex("3a6d56"), 0.0f);
  for (int k = 0; k < 3; ++k) {
    const float y = 0.425f + 0.028f * float(k);
    box(-2.02f, y, 0.45f, 0.17f, 0.028f, 0.22f, lighten(color_hex("314d63"), 0.05f * float(k)));
    box(-1.933f, y + 0.007f, 0.45f, 0.004f, 0.014f, 0.05f, PAPER);
  }
}

// Three dark steps with gilt lips, and the footstool before them.
void ManorSets::audience_dais() {
  for (int k = 0; k < 3; ++k) {
    const float w = 3.56f - 0.16f * float(k), d = 0.76f - 0.12f * float(k);
    const float bottom = 0.018f + 0.048f * float(k), z = -1.46f - 0.09f * float(k);
    box(0.0f, bottom, z, w, 0.048f, d, DARK_WOOD);
    // Just under the step's top, so the top stays dark wood and the lip rings its edge.
    box(0.0f, bottom + 0.048f - 0.013f, z, w + 0.02f, 0.012f, d + 0.02f, darken(GILT, 0.12f));
  }
  box(-0.2f, 0.02f, -1.04f, 0.76f, 0.042f, 0.18f, LACQUER);
  box(-0.2f, 0.062f, -1.04f, 0.72f, 0.006f, 0.15f, GILT);
}

// The five-panel screen behind the throne: lacquer boards with gilt frames, red fields and
// gilt mountains.
void ManorSets::audience_screen() {
  const struct {
    float x, z, w, h;
  } PANELS[5] = {{-1.34f, -1.56f, 0.54f, 1.18f},
                 {-0.72f, -1.66f, 0.64f, 1.38f},
                 {0.0f, -1.7f, 0.78f, 1.54f},
                 {0.72f, -1.66f, 0.64f, 1.38f},
                 {1.34f, -1.56f, 0.54f, 1.18f}};
  const glm::vec4 field = color_hex("8f3225");
  for (const auto& p : PANELS) {
    box(p.x, 0.16f, p.z, p.w, 0.09f, 0.1f, DARK_WOOD);
    box(p.x, 0.25f, p.z, p.w, p.h, 0.055f, LACQUER);
    const float front = p.z + 0.0275f;
    box(p.x, 0.32f, front + 0.003f, p.w - 0.1f, p.h - 0.18f, 0.006f, GILT);
    box(p.x, 0.36f, front + 0.009f, p.w - 0.16f, p.h - 0.26f, 0.006f, field);
    box(p.x, 0.42f, front + 0.015f, p.w - 0.22f, 0.16f, 0.006f, GILT);
    box(p.x, p.h - 0.04f, front + 0.015f, p.w - 0.2f, 0.055f, 0.006f, GILT);
    const float z = front + 0.0125f;
    const float left = p.x - 0.12f * p.w, right = p.x + 0.14f * p.w;
    facing_triangle({left - 0.17f * p.w, 0.56f, z}, {left + 0.17f * p.w, 0.56f, z},
                    {left, 0.74f, z}, GILT, {0, 0, 1});
    facing_triangle({right - 0.14f * p.w, 0.52f, z + 0.0005f}, {right + 0.14f * p.w, 0.52f, z + 0.0005f},
                    {right, 0.66f, z + 0.0005f}, GILT, {0, 0, 1});
    box(p.x, p.h + 0.24f, p.z, p.w + 0.03f, 0.055f, 0.07f, GILT);
  }
}

// The throne on the dais: seat, cushion, apron, footrest, a layered back with its crest, arms.
void ManorSets::audience_throne() {
  const float x = -0.31f;
  table(x, -1.37f, 0.6f, 0.36f, 0.27f);
  box(x, 0.27f, -1.37f, 0.54f, 0.035f, 0.34f, lighten(SILK, 0.08f));
  box(x, 0.17f, -1.185f, 0.6f, 0.09f, 0.012f, LACQUER);
  box(x, 0.2f, -1.177f, 0.56f, 0.014f, 0.006f, GILT);
  box(x, 0.16f, -1.07f, 0.38f, 0.032f, 0.18f, LACQUER);
  box(x, 0.27f, -1.56f, 0.6f, 0.66f, 0.05f, LACQUER);
  box(x, 0.34f, -1.532f, 0.46f, 0.52f, 0.008f, GILT);
  box(x, 0.38f, -1.526f, 0.38f, 0.44f, 0.008f, CINNABAR);
  box(x, 0.92f, -1.56f, 0.68f, 0.075f, 0.06f, GILT);
  for (float s : {-1.0f, 1.0f}) {
    box(x + s * 0.29f, 0.27f, -1.37f, 0.04f, 0.17f, 0.34f, LACQUER);
    box(x + s * 0.29f, 0.43f, -1.37f, 0.05f, 0.016f, 0.36f, GILT);
    round_form({x + s * 0.29f, 0.446f, -1.19f}, 0.04f, 0.018f, 0.008f, GILT);
  }
}

// Four lacquer columns on marble bases with gilt rings, and the painted beam above the dais.
void ManorSets::audience_columns() {
  for (float x : {-1.72f, 1.72f}) {
    for (float z : {-1.48f, -0.45f}) {
      round_form({x, 0.015f, z}, 0.1f, 0.145f, 0.118f, MARBLE, 12);
      round_form({x, 0.115f, z}, 1.82f, 0.086f, 0.08f, LACQUER, 12);
      for (float y : {0.24f, 1.66f}) round_form({x, y, z}, 0.03f, 0.092f, 0.092f, GILT, 12);
    }
  }
  box(0.0f, 1.62f, -1.62f, 3.92f, 0.16f, 0.24f, PAINTED_BLUE);
  box(0.0f, 1.74f, -1.62f, 3.98f, 0.14f, 0.28f, CINNABAR);
  for (int i = 0; i < 15; ++i) {
    const float x = float(i - 7) * 0.25f;
    box(x, 1.54f, -1.5f, 0.07f, 0.09f, 0.1f, lighten(PAINTED_GREEN, 0.08f));
    box(x, 1.63f, -1.49f, 0.09f, 0.038f, 0.12f, GILT);
  }
}

// The railings along both sides of the dais.
void ManorSets::audience_railings() {
  constexpr float Z0 = -1.87f, Z1 = -0.01f;
  const float z = (Z0 + Z1) / 2, length = Z1 - Z0;
  for (float s : {-1.0f, 1.0f}) {
    box(s * 1.94f, 0.0f, z, 0.1f, 0.22f, length, DARK_WOOD);
    box(s * 1.94f, 0.22f, z, 0.12f, 0.05f, length + 0.02f, LACQUER);
    box(s * 1.9f, 0.82f, z, 0.05f, 0.045f, length, LACQUER);
    box(s * 1.9f, 0.54f, z, 0.035f, 0.03f, length, GILT);
    for (int i = 0; i < 9; ++i) {
      const float bz = -1.74f + 0.2f * float(i);
      box(s * 1.9f, 0.27f, bz, 0.035f, 0.55f, 0.035f, LACQUER);
      if (i % 4 == 0) round_form({s * 1.9f, 0.865f, bz}, 0.06f, 0.028f, 0.008f, GILT);
    }
  }
}

// The lacquer beam over the drape with its gilt line and a valance of cinnabar tabs.
void ManorSets::audience_front_beam() {
  box(0.0f, 1.62f, -0.92f, 3.54f, 0.12f, 0.16f, LACQUER);
  box(0.0f, 1.67f, -0.837f, 3.54f, 0.016f, 0.006f, GILT);
  for (int i = 0; i < 19; ++i) {
    const float x = float(i - 9) * 0.18f;
    const float hang = 0.14f + 0.04f * float(i % 2);
    box(x, 1.62f - hang, -0.845f, 0.172f, hang, 0.02f, CINNABAR);
    box(x, 1.62f - hang, -0.845f, 0.176f, 0.018f, 0.024f, GILT);
  }
}

}  // namespace vellmar
