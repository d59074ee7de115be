// The building dispatch and the one-cell models: the dwelling, the kiln and the academy.
#include <algorithm>

#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/buildings/occupational_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;
}  // namespace

// Any kind without a branch here ends as a dwelling, so a misspelt kind still draws something.
// Kiln, academy and manor take no level and look the same at every level.
void house(VillageMesh& kit, std::string_view kind, int level) {
  level = std::clamp(level, 1, 3);
  if (kind == "mine" || kind == "quarry") {
    OccupationalModels::stone_yard(kit, kind, level);
  } else if (kind == "kiln") {
    kiln(kit);
  } else if (kind == "academy") {
    academy(kit);
  } else if (kind == "manor") {
    magistrates_house(kit);
  } else if (kind == "market") {
    dock(kit, level);
  } else if (kind == "smith") {
    smithy(kit, level);
  } else if (kind == "farm" || kind == "pasture") {
    field(kit, kind, level);
  } else if (kind == "armory" || kind == "warehouse" || kind == "workshop" || kind == "timber" ||
             kind == "freight" || kind == "weaver" || kind == "clinic" || kind == "inn" ||
             kind == "canteen" || kind == "restaurant") {
    // The kinds listed in this condition must match the branches of make(), which adds nothing for
    // a kind it does not know: one listed only here would leave the lot empty.
    OccupationalModels::make(kit, kind, level);
  } else {
    dwelling(kit, level);
  }
}

void dwelling(VillageMesh& kit, int level) {
  level = std::clamp(level, 1, 3);
  // Wall height above the pad. The storey beam at 0.573 and the upper windows at 0.67 need the
  // taller walls, since at level 1 the wall already ends at 0.065 + 0.56 = 0.625.
  const float h = level == 1 ? 0.56f : level == 2 ? 0.86f : 1.03f;
  kit.stone_pad(0.94f, 0.92f, 0.065f);
  kit.box(0, 0.065f, -0.07f, 0.81f, h, 0.68f, K::PLASTER);
  kit.box(-0.18f, 0.067f, 0.283f, 0.2f, 0.43f, 0.035f, K::TIMBER);
  kit.window({0.16f, 0.28f, 0.283f}, 0.19f, 0.19f);
  // The side window on the +x wall: a frame and three bars.
  kit.box(0.413f, 0.3f, -0.08f, 0.029f, 0.23f, 0.26f, K::TIMBER);
  for (int j = 0; j < 3; ++j) {
    kit.box(0.432f, 0.31f, -0.18f + 0.1f * float(j), 0.017f, 0.2f, 0.018f, K::WOOD);
  }
  for (float s : {-1.0f, 1.0f}) kit.box(s * 0.37f, 0.064f, 0.281f, 0.043f, h, 0.046f, K::TIMBER);
  if (level >= 2) {
    kit.box(0, 0.573f, 0.284f, 0.83f, 0.05f, 0.045f, K::TIMBER);
    for (float x : {-0.22f, 0.18f}) kit.window({x, 0.67f, 0.289f}, 0.18f, 0.14f);
  }
  if (level == 3) {
    kit.box(0, 0.59f, 0.34f, 0.8f, 0.048f, 0.16f, K::WOOD);
    kit.box(0, 0.779f, 0.408f, 0.8f, 0.03f, 0.032f, K::TIMBER);
    // Posts stand at x -0.38, -0.19, 0, 0.19 and 0.38. They start inside the balcony floor (top
    // 0.638) and end at 0.78, just inside the rail, so no gap shows at either end.
    for (int j = 0; j < 5; ++j) {
      kit.box(-0.38f + 0.19f * float(j), 0.62f, 0.408f, 0.028f, 0.16f, 0.028f, K::WOOD);
    }
  }
  // The eave follows the wall height but sits 0.001 below the wall top at h + 0.065, which closes
  // the joint.
  kit.roof(0.97f, 0.92f, h + 0.064f, level == 1 ? 0.23f : 0.3f, K::TILE, -0.055f);
  kit.round_form({0.28f, 0.065f, 0.377f}, 0.13f, 0.054f, 0.075f, color_hex("987b60"));
}

void kiln(VillageMesh& kit) {
  kit.stone_pad(0.96f, 0.94f, 0.062f);
  // The stack of drums starts just inside the pad so that its top rim reaches 0.805.
  struct Drum {
    // Height, bottom radius and top radius. A top smaller than r makes the drum taper, as in the
    // dome from 0.39 to 0.21.
    float h, r, top;
    int sides;
    glm::vec4 color;
  };
  const Drum stack[] = {
      {0.24f, 0.42f, 0.4f, 14, color_hex("99725c")},                 // body
      {0.04f, 0.41f, 0.41f, 14, darken(K::STONE, 0.14f)},           // band
      {0.36f, 0.39f, 0.21f, 14, color_hex("b38668")},                // dome
      {0.12f, 0.2f, 0.16f, 12, color_hex("5f5246")},                 // neck
      {0.035f, 0.21f, 0.19f, 14, darken(K::STONE, 0.2f)},           // rim
  };
  float y = 0.805f;
  // The heights add up to 0.795, so y drops from 0.805 to 0.01. Changing one height therefore
  // moves the foot, not the rim. The next loop climbs back through 0.25, 0.29, 0.65 and 0.77.
  for (const Drum& d : stack) y -= d.h;
  for (const Drum& d : stack) {
    kit.round_form({0, y, -0.06f}, d.h, d.r, d.top, d.color, d.sides);
    y += d.h;
  }
  // The fire door on the front of the body.
  kit.box(0, 0.062f, 0.32f, 0.26f, 0.23f, 0.1f, darken(K::STONE, 0.15f));
  kit.box(0, 0.292f, 0.32f, 0.3f, 0.045f, 0.11f, darken(K::STONE, 0.05f));
  // The dark opening reaches z 0.373, just proud of the surround's face at 0.37, and the glow
  // reaches 0.376. Without these small steps the layers would share a plane or vanish inside each
  // other.
  kit.box(0, 0.062f, 0.37f, 0.16f, 0.16f, 0.006f, color_hex("413530"));
  kit.box(0, 0.062f, 0.374f, 0.12f, 0.07f, 0.004f, color_hex("df7436"));
  // Firewood: two layers of three logs lying along z.
  for (int layer = 0; layer < 2; ++layer) {
    for (int column = 0; column < 3; ++column) {
      kit.box(-0.34f + 0.055f * float(column - 1), 0.062f + 0.048f * float(layer), 0.32f, 0.048f,
              0.048f, 0.22f, darken(K::WOOD, 0.14f + 0.04f * float(column)));
    }
  }
  kit.round_form({0.33f, 0.06f, 0.24f}, 0.13f, 0.095f, 0.085f, darken(K::WOOD, 0.18f), 10);
  // A thin dark disc on the tub's top at 0.06 + 0.13 = 0.19, a little narrower than the 0.085 rim
  // so that an edge of wood stays visible.
  kit.round_form({0.33f, 0.19f, 0.24f}, 0.004f, 0.08f, 0.08f, color_hex("383431"), 10);
}

void academy(VillageMesh& kit) {
  kit.stone_pad(0.98f, 0.96f, 0.062f);
  OccupationalModels::shelter(kit, 0.0f, -0.08f, 0.96f, 0.74f, 0.62f, K::TILE, true);
  // The board's back at z 0.2275 sinks slightly into the shed's front beam, whose face lies at
  // -0.08 + 0.38 x 0.74 + 0.0275 = 0.2287.
  kit.box(0, 0.53f, 0.24f, 0.28f, 0.085f, 0.025f, color_hex("4c3c2f"));  // name board
  // The writing desk with a sheet and an ink stone.
  kit.box(0.06f, 0.15f, 0.36f, 0.44f, 0.045f, 0.2f, K::WOOD);
  for (float s : {-1.0f, 1.0f}) {
    // Legs run from the pad at 0.062 up to 0.15, the underside of the desk top.
    kit.box(0.06f + s * 0.19f, 0.062f, 0.36f, 0.03f, 0.088f, 0.16f, K::TIMBER);
  }
  kit.box(0.0f, 0.195f, 0.36f, 0.15f, 0.004f, 0.11f, K::PLASTER);
  kit.box(0.2f, 0.195f, 0.36f, 0.06f, 0.015f, 0.05f, color_hex("3b3733"));
}

}  // namespace vellmar
