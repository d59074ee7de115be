// The palace hall's set: the gate terrace steps, the forecourt, the hall terrace with its stairs
// and balustrades, the double-eaved hall, the side galleries and side halls, the back wall and
// the two pavilions beyond it.
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {

// Builds the hall out of boxes and kit pieces at fixed set coordinates, from the gate northward
// and from the ground up. Heights are stacked by hand: the forecourt slab ends at 0.186, the
// terrace at 0.468, and the hall's own parts are offsets from HALL_FLOOR and UPPER_STOREY.
// Mirrored parts come from loops or helpers run with s at -1 and +1. The pieces count on a zero
// origin, so one that moves it must put it back before the next is placed.
void WestGardenSets::palace_hall() {
  // Four steps up from the gate to the forecourt.
  for (int k = 0; k < 4; ++k) {
    // The last step ends flush with the forecourt slab: k = 3 gives 0.055 + 0.131 = 0.186. Steps
    // are 0.18 deep at a pitch of 0.16, so neighbours overlap and leave no gap.
    const float top = 0.055f + 0.131f * float(k + 1) / 4.0f;
    box(0.0f, 0.0f, -3.4f - 0.16f * float(k), 1.02f, top, 0.18f,
        k % 2 == 1 ? darken(MARBLE, 0.03f) : MARBLE);
  }
  box(0.0f, 0.0f, -4.52f, 8.9f, 0.186f, 1.32f, MARBLE_SHADE);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 14; ++col) {
      // Tiles are 0.02 smaller than their pitch, which makes the joints. They start at 0.182,
      // inside the slab, so their undersides never coincide with its top.
      box((float(col) - 6.5f) * 0.61f, 0.182f, -4.08f - 0.41f * float(row), 0.59f, 0.012f, 0.39f,
          darken(MARBLE, 0.05f + 0.03f * float((col + row) % 3)));
    }
  }
  // The hall terrace in three courses.
  box(0.0f, 0.186f, -6.55f, 7.6f, 0.08f, 3.15f, MARBLE_SHADE);
  box(0.0f, 0.266f, -6.55f, 7.42f, 0.12f, 2.98f, darken(MARBLE, 0.1f));
  box(0.0f, 0.386f, -6.55f, 7.65f, 0.082f, 3.2f, MARBLE);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 12; ++col) {
      box((float(col) - 5.5f) * 0.6f, 0.464f, -5.32f - 0.56f * float(row), 0.58f, 0.01f, 0.54f,
          darken(MARBLE, 0.04f * float((col + row) % 3)));
    }
  }
  // The main stairs, the carved slab over their middle and its relief bars.
  for (int k = 0; k < 5; ++k) {
    // The fifth step reaches 0.23 + 0.238 = 0.468, level with the terrace. The blocks start at
    // 0.18, hence the height top - 0.18.
    const float top = 0.23f + 0.238f * float(k + 1) / 5.0f;
    box(0.0f, 0.18f, -4.84f - 0.15f * float(k), 1.92f, top - 0.18f, 0.17f,
        k % 2 == 1 ? darken(MARBLE, 0.025f) : MARBLE);
  }
  bridge_prism(-0.28f, 0.28f, 0.472f, 0.472f, 0.03f, -5.14f, 0.76f, lighten(MARBLE, 0.05f));
  for (int r = 0; r < 4; ++r) {
    box(0.0f, 0.24f + 0.062f * float(r), -4.9f - 0.15f * float(r), 0.44f, 0.024f, 0.11f,
        MARBLE_SHADE);
  }
  for (float s : {-1.0f, 1.0f}) {
    for (int k = 0; k < 3; ++k) {
      box(s * 1.02f, 0.186f, -4.92f - 0.19f * float(k), 0.14f, 0.18f + 0.1f * float(k), 0.22f,
          MARBLE);
    }
    round_form({s * 1.02f, 0.37f, -4.85f}, 0.08f, 0.065f, 0.035f, lighten(MARBLE, 0.06f));
    marble_balustrade({s * 1.08f, 0.468f, -5.02f}, {s * 3.74f, 0.468f, -5.02f}, 5);
    marble_balustrade({s * 3.74f, 0.468f, -5.02f}, {s * 3.74f, 0.468f, -7.88f}, 5);
  }
  hall_front();
  hall_upper_storey();
  for (float s : {-1.0f, 1.0f}) {
    side_gallery(s);
    side_hall(s);
  }
  palace_wall_segment(0.0f, -8.35f, 19.2f, 0.34f, 1.22f, true);
  imperial_pavilion({-5.8f, 0.12f, -9.4f}, 1.65f);
  imperial_pavilion({6.2f, 0.12f, -9.1f}, 1.55f);
}

// The front wall pieces run from x 0.64 to 2.74 on each side, leaving an opening 1.28 wide.
// Threshold, lintel and inner panel repeat that width, so a wider door means changing them all.
void WestGardenSets::hall_front() {
  const float f = HALL_FLOOR, door = HALL_DOOR_LINE;
  box(0.0f, f, -7.58f, 5.52f, 1.24f, 0.22f, PALACE_RED);
  for (float s : {-1.0f, 1.0f}) {
    box(s * 2.74f, f, -6.68f, 0.22f, 1.24f, 1.94f, PALACE_RED);
    box(s * 1.69f, f, -5.78f, 2.14f, 0.18f, 0.24f, MARBLE_SHADE);
    box(s * 1.69f, f, -5.78f, 2.1f, 1.24f, 0.2f, PALACE_RED);
  }
  // The doorway: the dark hall behind, the threshold, the frame in the wall line and the two
  // leaves opened to either side of the door plane.
  box(0.0f, f + 0.04f, -6.02f, 1.36f, 1.18f, 0.12f, color_hex("3b2318"));
  box(0.0f, f + 0.04f, -5.92f, 1.28f, 1.1f, 0.06f, color_hex("6b4124"));
  box(0.0f, f, -5.64f, 1.28f, 0.09f, 0.24f, MARBLE);
  for (float s : {-1.0f, 1.0f}) box(s * 0.58f, f + 0.06f, -5.78f, 0.12f, 1.02f, 0.22f, LACQUER_RED);
  box(0.0f, f + 1.06f, -5.78f, 1.28f, 0.12f, 0.22f, LACQUER_RED);
  box(0.0f, f + 1.04f, -5.67f + 0.004f, 1.28f, 0.02f, 0.016f, GILT);
  // Half the leaf's thickness of 0.055 gives its front face. A stud 0.016 deep, centred 0.008
  // ahead of it, has its back exactly on the leaf.
  const float leaf_front = door + 0.0275f;
  for (float s : {-1.0f, 1.0f}) {
    box(s * 0.46f, f + 0.08f, door, 0.28f, 0.98f, 0.055f, LACQUER_RED);
    for (float y : {f + 0.1f, f + 1.0f}) {
      box(s * 0.46f, y, leaf_front + 0.005f, 0.28f, 0.035f, 0.012f, GILT);
    }
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 3; ++c) {
        box(s * (0.36f + 0.085f * float(c)), f + 0.24f + 0.17f * float(r), leaf_front + 0.008f,
            0.022f, 0.022f, 0.016f, GILT);
      }
    }
    upright_disc({s * 0.38f, f + 0.54f, leaf_front + 0.014f}, 0.034f, 0.022f, 0.01f,
                 lighten(GILT, 0.12f), 1.0f, 10);
    // lantern_glows repeats this place by hand as 0.92, 1.46, -5.34, so the two must move together
    // or the light leaves its lantern.
    palace_lantern({s * 0.92f, f + 0.96f, -5.34f}, 1.05f);
  }
  for (float x : {0.68f, 1.78f, 2.78f}) {
    for (float s : {-1.0f, 1.0f}) {
      palace_column({s * x, f, -5.44f}, 1.24f, 0.068f);
      palace_column({s * x, f, -7.62f}, 1.24f, 0.062f);
    }
  }
  // Each panel is centred in a bay between front columns, for example (0.68 + 1.78) / 2 = 1.23.
  for (float x : {1.23f, 2.28f}) {
    for (float s : {-1.0f, 1.0f}) lattice_panel(s * x, f + 0.2f, -5.64f, 0.82f, 0.86f, true, true);
  }
  hexi_eave(0.0f, f + 1.14f, -5.44f, 6.02f, 0.28f, 13);
  hexi_eave(0.0f, f + 1.14f, -7.62f, 6.02f, 0.28f, 11);
  imperial_roof(6.62f, 3.22f, f + 1.34f, 0.52f, IMPERIAL_GOLD, -6.68f, JADE_TILE, true);
  // Width, depth, eave, rise and centre must equal the roof's, or the triangles no longer fit its
  // gables.
  imperial_gable_fill(6.62f, 3.22f, f + 1.34f, 0.52f, -6.68f, darken(PALACE_RED, 0.1f));
}

void WestGardenSets::hall_upper_storey() {
  const float u = UPPER_STOREY;
  box(0.0f, u, -6.68f, 4.32f, 0.46f, 1.62f, darken(PALACE_RED, 0.06f));
  hexi_eave(0.0f, u + 0.28f, -5.88f, 4.52f, 0.22f, 11);
  // The hall's name board under the upper eaves, its frame and field centred on the characters.
  const float z = -5.7f;
  box(0.0f, u + 0.1f, z, 0.66f, 0.34f, 0.05f, darken(ARCH_BLUE, 0.26f));
  // Frame, field and characters share the mid-height u + 0.25, and each is centred 0.005 further
  // forward so that no two front faces coincide.
  box(0.0f, u + 0.105f, z + 0.03f, 0.6f, 0.29f, 0.01f, GILT);
  box(0.0f, u + 0.135f, z + 0.035f, 0.5f, 0.23f, 0.01f, darken(ARCH_BLUE, 0.35f));
  for (float x : {-0.13f, 0.0f, 0.13f}) box(x, u + 0.2f, z + 0.04f, 0.055f, 0.1f, 0.01f, GILT);
  imperial_roof(5.26f, 2.38f, u + 0.48f, 0.66f, IMPERIAL_GOLD, -6.68f, JADE_TILE, true);
  imperial_gable_fill(5.26f, 2.38f, u + 0.48f, 0.66f, -6.68f, darken(PALACE_RED, 0.14f));
}

void WestGardenSets::side_gallery(float s) {
  const float cx = s * 4.28f, cz = -4.55f, length = 2.05f;
  box(cx, 0.186f, cz, 0.96f, 0.12f, length, MARBLE_SHADE);
  box(s * 4.68f, 0.28f, cz, 0.16f, 0.92f, length, PALACE_RED);
  for (int k = 0; k < 4; ++k) palace_column({s * 3.96f, 0.3f, -3.72f - 0.56f * float(k)}, 0.96f, 0.048f);
  // A low wall between the columns with the rail along its top.
  box(s * 3.96f, 0.36f, cz, 0.06f, 0.14f, 1.85f, darken(PALACE_RED, 0.15f));
  box(s * 3.96f, 0.5f, cz, 0.07f, 0.045f, 1.85f, LACQUER_RED);
  const glm::vec4 tile = mix(SLATE_TILE, JADE_TILE, 0.35f);
  for (int k = 0; k < 5; ++k) {
    const float z0 = -3.48f - 0.44f * float(k), z1 = z0 - 0.44f;
    // Multiplying x by s reverses the corner order on one side, so the winding is left to
    // facing_quad. The slope climbs 0.28 over 1.14, about 0.25, which makes the last argument
    // roughly its upward normal.
    facing_quad({s * 4.84f, 1.54f, z0}, {s * 4.84f, 1.54f, z1}, {s * 3.7f, 1.26f, z1},
                {s * 3.7f, 1.26f, z0}, k % 2 == 1 ? lighten(tile, 0.03f) : tile,
                {-s * 0.25f, 1.0f, 0.0f});
  }
  box(s * 3.7f, 1.23f, -4.58f, 0.09f, 0.045f, 2.24f, JADE_TILE);
}

void WestGardenSets::side_hall(float s) {
  const float cx = s * 4.86f, cz = -6.55f;
  box(cx, 0.0f, cz, 2.18f, 0.28f, 2.38f, MARBLE_SHADE);
  box(cx, 0.28f, cz, 1.96f, 1.04f, 2.04f, PALACE_RED);
  lattice_panel(cx, 0.46f, -5.52f, 1.15f, 0.64f, true, false);
  hexi_eave(cx, 1.24f, -5.5f, 2.08f, 0.2f, 5);
  // imperial_roof has no x parameter and sets its ridge over x = 0, so the origin carries the roof
  // to cx. The boxes above already use cx and must stay ahead of this line.
  origin = glm::vec3(cx, 0.0f, 0.0f);
  imperial_roof(2.42f, 2.48f, 1.42f, 0.42f, mix(SLATE_TILE, JADE_TILE, 0.35f), cz, JADE_TILE,
                false);
  origin = glm::vec3(0.0f);
}

}  // namespace vellmar
