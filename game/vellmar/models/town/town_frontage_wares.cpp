// What stands at a building's door and behind it: the door frame with each trade's wares, and the
// work yards of the kitchen, the dyers, the potters and the timber merchant.
#include <cmath>

#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/foliage/foliage_mesh.hpp"
#include "game/vellmar/models/town/town_frontage.hpp"

namespace vellmar {

// Dresses a building by trade name: this method adds the door frame and then the wares beside it,
// leaving the middle free, while yard() builds the work place on its own. Both compare the name
// against a chain of strings while one piece is open, and the leaf and shelter helpers add to that
// same piece because they are handed the builder itself. An unknown name is no error: here it
// gives the bare frame, in yard() an empty mesh.
Mesh TownFrontage::frontage(std::string_view kind) {
  begin_piece();
  jambs();
  if (kind == "seeds") {
    counter(-0.57f, 0.21f, 0.62f, 0.32f, 0.28f);
    const glm::vec4 leaf_green = color_hex("78a558");
    for (int i = 0; i < 3; ++i) {
      const float x = -0.3f - 0.205f * float(i);
      jar({x, 0.26f, 0.23f}, 0.092f, 0.1f, RICE_STRAW);
      for (int k = 0; k < 4; ++k) {
        // 1.57 is about a quarter turn, so four leaves spread round each pot, and 0.9 per pot
        // turns the bunches against one another. The second pot's leaves point at 0.9, 2.47, 4.04
        // and 5.61.
        const float a = 0.9f * float(i) + 1.57f * float(k);
        foliage_mesh::leaf(*this, {x, 0.35f, 0.23f}, {std::cos(a), 0.0f, std::sin(a)}, 0.112f,
                           0.044f, 0.085f, leaf_green);
      }
    }
  } else if (kind == "fish") {
    counter(-0.57f, 0.21f, 0.64f, 0.4f, 0.29f);
    for (int i = 0; i < 3; ++i) fish_at({-0.36f - 0.21f * float(i), 0.292f, 0.2f}, i);
    jar({0.71f, 0.0f, 0.26f}, 0.135f, 0.16f, color_hex("9d8057"));
  } else if (kind == "cloth") {
    box(-0.61f, 0.73f, 0.17f, 0.67f, 0.036f, 0.035f, TIMBER);
    const glm::vec4 dyes[3] = {MADDER, INDIGO, color_hex("698575")};
    for (int i = 0; i < 3; ++i) {
      const float x = -0.38f - 0.21f * float(i), bottom = 0.36f + 0.06f * float(i);
      // The height is taken from the hem, so the tops stay at the rail's underside, 0.73, while
      // the hems climb: the third cloth starts at 0.48 and is 0.25 high.
      box(x, bottom, 0.177f, 0.178f, 0.73f - bottom, 0.024f, dyes[i]);
      box(x, bottom + 0.042f, 0.194f, 0.178f, 0.024f, 0.016f, lighten(dyes[i], 0.23f));
    }
    counter(-0.63f, 0.24f, 0.64f, 0.31f, 0.24f);
  } else if (kind == "smith") {
    box(-0.61f, 0.0f, 0.25f, 0.33f, 0.19f, 0.3f, TIMBER);
    box(-0.61f, 0.18f, 0.25f, 0.22f, 0.075f, 0.2f, color_hex("626f73"));
    box(-0.61f, 0.25f, 0.25f, 0.39f, 0.054f, 0.17f, color_hex("4d5559"));
    box(-0.78f, 0.277f, 0.23f, 0.17f, 0.027f, 0.085f, color_hex("9b7552"));
    for (int i = 0; i < 3; ++i) {
      const float x = 0.55f + 0.083f * float(i);
      box(x, 0.0f, 0.28f, 0.035f, 0.43f, 0.04f, TIMBER);
      box(x, 0.37f, 0.27f, 0.095f, 0.058f, 0.085f, color_hex("737c81"));
    }
  } else if (kind == "pottery") {
    for (int i = 0; i < 4; ++i) {
      const float f = float(i);
      // Away from the door the jars get smaller and lighter, and every second one stands 0.13
      // further back. The fourth has radius 0.075 and height 0.128. The row can't grow freely, as
      // an eighth jar would have a negative height.
      jar({-0.4f - 0.19f * f, 0.0f, 0.25f - 0.13f * float(i % 2)}, 0.105f - 0.01f * f,
          0.23f - 0.034f * f, lighten(EARTHENWARE, 0.08f * f));
    }
  } else if (kind == "food") {
    counter(-0.6f, 0.21f, 0.69f, 0.37f, 0.29f);
    for (int i = 0; i < 3; ++i)
      jar({-0.38f - 0.2f * float(i), 0.29f, 0.22f}, 0.105f, 0.06f,
          lighten(RICE_STRAW, 0.12f * float(i)));
    for (int i = 0; i < 2; ++i)
      jar({0.64f, 0.074f * float(i), 0.23f}, 0.145f, 0.075f, lighten(WOOD, 0.21f));
    box(-0.58f, 0.65f, 0.17f, 0.64f, 0.11f, 0.025f, MADDER);
  } else if (kind == "timber") {
    for (int i = 0; i < 4; ++i) {
      // The remainder picks the column and the integer division the layer: i = 3 gives x = -0.69
      // and y = 0.134.
      const float x = -0.5f - 0.19f * float(i % 2), y = 0.05f + 0.084f * float(i / 2);
      box(x, y, 0.18f, 0.16f, 0.074f, 0.43f, lighten(WOOD, 0.08f * float(i)));
      box(x, y + 0.006f, 0.404f, 0.15f, 0.066f, 0.023f, RICE_STRAW);
    }
    counter(0.69f, 0.18f, 0.29f, 0.35f, 0.21f);
  } else if (kind == "goods") {
    for (int i = 0; i < 3; ++i) {
      const float x = -0.47f - 0.21f * float(i);
      box(x, 0.0f, 0.24f, 0.19f, 0.15f, 0.25f, lighten(WOOD, 0.08f * float(i)));
      box(x, 0.12f, 0.374f, 0.19f, 0.023f, 0.018f, TIMBER);
    }
    // Stands on the crates, whose tops are at 0.15.
    jar({-0.53f, 0.15f, 0.25f}, 0.105f, 0.16f, EARTHENWARE);
  }
  return commit();
}

Mesh TownFrontage::yard(std::string_view kind) {
  begin_piece();
  if (kind == "food") {
    OccupationalModels::shelter(*this, 0.0f, 0.0f, 1.86f, 1.13f, 0.84f, MADDER);
    for (float z : {-0.28f, 0.3f}) {
      counter(0.0f, z, 0.96f, 0.31f, 0.29f);
      for (float x : {-0.3f, 0.0f, 0.3f}) jar({x, 0.3f, z}, 0.08f, 0.052f, RICE_STRAW);
    }
    for (float s : {-1.0f, 1.0f}) box(s * 0.68f, 0.1f, 0.0f, 0.19f, 0.05f, 1.02f, WOOD);
  } else if (kind == "cloth") {
    for (float s : {-1.0f, 1.0f}) box(s * 0.76f, 0.0f, 0.0f, 0.063f, 0.84f, 0.075f, TIMBER);
    box(0.0f, 0.8f, 0.0f, 1.58f, 0.036f, 0.038f, TIMBER);
    const glm::vec4 dyes[4] = {MADDER, INDIGO, color_hex("758468"), color_hex("b3945e")};
    for (int i = 0; i < 4; ++i) {
      const float f = float(i);
      // What the hem gains the height loses, so each cloth hangs from 0.8, the rail's underside:
      // the fourth starts at 0.485 and is 0.315 high.
      box(-0.54f + 0.36f * f, 0.38f + 0.035f * f, 0.014f, 0.28f, 0.42f - 0.035f * f, 0.031f,
          dyes[i]);
    }
  } else if (kind == "pottery") {
    for (int i = 0; i < 5; ++i) {
      const float f = float(i), odd = float(i % 2);
      // Place and width alternate in twos while the height runs in threes, 0.23, 0.288, 0.346 and
      // again from the start, so no two of the five jars are alike in both.
      jar({-0.65f + 0.33f * f, 0.0f, 0.24f - 0.18f * odd}, 0.134f + 0.012f * odd,
          0.23f + 0.058f * float(i % 3), lighten(EARTHENWARE, 0.048f * f));
    }
  } else if (kind == "timber") {
    for (int r = 0; r < 3; ++r) {
      // The rows hold 4, 3 and 2 beams. Each row is shifted by 0.11, about half the 0.23 spacing,
      // so its beams lie over the gaps below: the first row starts at x = -0.345, the second at
      // -0.235.
      for (int s = 0; s < 4 - r; ++s) {
        const float x = (float(s) - 1.5f) * 0.23f + 0.11f * float(r);
        box(x, 0.05f + 0.15f * float(r), 0.0f, 0.176f, 0.13f, 0.94f,
            lighten(WOOD, 0.075f * float(s)));
        // The pale end plate starts at the beam's front, 0.47, and stands 0.016 out from it.
        box(x, 0.06f + 0.15f * float(r), 0.478f, 0.158f, 0.11f, 0.016f, RICE_STRAW);
      }
    }
  } else {
    // Trades that have wares but no yard, such as "seeds" or "smith", also end here and get a
    // default mesh instead of a committed piece.
    return Mesh{};
  }
  return commit();
}

}  // namespace vellmar
