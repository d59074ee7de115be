// The canteen: a kitchen hall with its stove, steamers and serving counter in the west, and the
// dining hall with its veranda and the layout's tables in the east.
#include <algorithm>

#include "game/vellmar/models/buildings/occupational_models.hpp"
#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::OccupationalModels {

using K = VillageMesh;

namespace {

// Assembles the canteen from two halves that share one palette and stand on a pad whose top is at
// 0.065. canteen settles the level, roof colour and eave heights, then _kitchen builds the west
// side and _dining the east. Table, bench and counter heights come from the layout header, as do
// the table centres, so the model agrees with the seats and dishes the dining rules use. Both
// halves move the kit's origin for their roofs and must put it back, since later parts are
// measured from it.
struct CanteenPalette {
  glm::vec4 wall = color_hex("e8dec8");
  glm::vec4 brick = color_hex("8b6656");
  glm::vec4 iron = color_hex("394046");
  glm::vec4 lantern = glow_color(color_hex("f4c268"), 0.85f);
  glm::vec4 ember = glow_color(color_hex("eb7c34"), 0.88f);
};

// A glowing lantern hanging from (x, top, z) with its bottom at `y`.
void _lantern(VillageMesh& kit, const CanteenPalette& p, float x, float y, float z, float top) {
  // The cord fills the gap between the cap and the hanging point. The kitchen lanterns leave 0.16
  // - 0.13 = 0.03; the max keeps a lantern hung closer than that from getting a negative height.
  kit.box(x, y + 0.13f, z, 0.008f, std::max(0.0f, top - y - 0.13f), 0.008f, K::TIMBER);
  kit.box(x, y + 0.12f, z, 0.07f, 0.014f, 0.07f, darken(K::TIMBER, 0.2f));
  kit.round_form({x, y, z}, 0.12f, 0.045f, 0.045f, p.lantern, 8);
  kit.box(x, y - 0.014f, z, 0.06f, 0.014f, 0.06f, darken(K::TIMBER, 0.2f));
}

// A box's y is its underside, so parts standing on the pad subtract 0.065 from their height to end
// at the eave. The level must already be within 1 to 3.
void _kitchen(VillageMesh& kit, const CanteenPalette& p, int lv, float keave, glm::vec4 roof) {
  // Back and west walls, the west one on a brick plinth; four posts and the eave beams.
  kit.box(-0.88f, 0.065f, -0.82f, 1.08f, keave - 0.065f, 0.06f, p.wall);
  kit.box(-1.38f, 0.065f, -0.14f, 0.06f, keave - 0.065f, 1.38f, p.wall);
  // Slightly thicker and longer than the wall it overlaps, so the brick faces stand proud of the
  // plaster instead of sharing a plane with it.
  kit.box(-1.38f, 0.065f, -0.14f, 0.075f, 0.22f, 1.4f, darken(p.brick, 0.1f));
  for (float x : {-1.36f, -0.36f}) {
    for (float z : {-0.8f, 0.54f}) {
      kit.box(x, 0.065f, z, 0.09f, 0.05f, 0.09f, K::STONE);
      kit.box(x, 0.115f, z, 0.056f, keave - 0.115f, 0.056f, K::TIMBER);
    }
  }
  kit.box(-0.86f, keave - 0.06f, 0.54f, 1.06f, 0.06f, 0.06f, K::TIMBER);
  kit.box(-0.36f, keave - 0.06f, -0.13f, 0.06f, 0.06f, 1.4f, K::TIMBER);
  // The roof call is given an offset along z only, so the shift along x goes through the origin
  // and is undone right after.
  kit.origin.x -= 0.86f;
  kit.roof(1.24f, 1.56f, keave, lv == 1 ? 0.3f : 0.36f, roof, -0.14f);
  kit.origin.x += 0.86f;
  // The chimney through the roof.
  const float ch = keave + 0.44f;
  // ch is a height and not a top: the shaft ends at keave + 0.505, clear of the ridge at keave +
  // 0.3 or 0.36.
  kit.box(-1.12f, 0.065f, -0.58f, 0.24f, ch, 0.24f, p.brick);
  kit.box(-1.12f, 0.065f + ch, -0.58f, 0.29f, 0.04f, 0.29f, darken(K::STONE, 0.14f));
  kit.box(-1.12f, 0.105f + ch, -0.58f, 0.16f, 0.012f, 0.16f, color_hex("3a373a"));
  // The stove with two fire mouths, the steamer stack and the wok.
  const float top = 0.065f + 0.3f;
  kit.box(-0.92f, 0.065f, -0.44f, 0.72f, 0.3f, 0.48f, lighten(p.brick, 0.06f));
  kit.box(-0.92f, top, -0.44f, 0.74f, 0.025f, 0.5f, K::STONE);
  for (float x : {-1.09f, -0.75f}) {
    // The stove's front face is at z = -0.2. The mouth stands 0.005 proud of it and the ember
    // 0.01, so neither is buried in the brick.
    kit.box(x, 0.1f, -0.2f, 0.14f, 0.12f, 0.01f, color_hex("352c28"));
    kit.box(x, 0.11f, -0.193f, 0.1f, 0.06f, 0.006f, p.ember);
  }
  const float st = top + 0.025f;
  kit.round_form({-1.09f, st, -0.44f}, 0.07f, 0.1f, 0.115f, p.iron, 12);
  float y = st + 0.07f;
  // Two baskets at level 1, four at level 3. y climbs with each one and ends where the lid goes,
  // so the lid must come after the loop.
  for (int i = 0; i < 1 + lv; ++i) {
    const glm::vec4 c = i % 2 == 1 ? darken(K::STRAW, 0.12f) : K::STRAW;
    kit.round_form({-1.09f, y, -0.44f}, 0.056f, 0.11f, 0.11f, c, 12);
    kit.round_form({-1.09f, y + 0.046f, -0.44f}, 0.01f, 0.114f, 0.114f, K::TIMBER, 12);
    y += 0.062f;
  }
  kit.round_form({-1.09f, y, -0.44f}, 0.04f, 0.11f, 0.03f, lighten(K::STRAW, 0.06f), 12);
  kit.round_form({-0.75f, st, -0.44f}, 0.06f, 0.07f, 0.13f, p.iron, 12);
  kit.round_form({-0.75f, st + 0.045f, -0.44f}, 0.012f, 0.11f, 0.06f, color_hex("e8d9b2"), 12);
  // The water vat with a ladle, and two rows of three firewood logs.
  kit.round_form({-0.98f, 0.065f, 0.26f}, 0.22f, 0.11f, 0.12f, darken(K::WOOD, 0.15f), 12);
  kit.round_form({-0.98f, 0.27f, 0.26f}, 0.01f, 0.112f, 0.112f, color_hex("5e9aa6"), 12);
  parts::bar(kit, {-0.98f, 0.27f, 0.26f}, {-0.9f, 0.4f, 0.3f}, 0.014f, 0.014f, {1, 0, 0},
             color_hex("b6c0c4"));
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 3; ++i) {
      // The upper row is shifted by 0.035, about half the 0.075 spacing, so its logs lie over the
      // gaps of the lower row.
      _h_log(kit, {-1.26f, 0.1f + 0.07f * float(row), 0.02f + 0.075f * float(i) + 0.035f * row},
             0.3f, 0.035f, K::TIMBER, color_hex("c59b6b"), false, 7);
    }
  }
  // The serving counter: its body and the top board ending at the counter height.
  const float board = 0.032f, body_top = float(CANTEEN_COUNTER_Y) - board;
  // The body stops at 0.263 so that the 0.032 board ends at 0.295, the height of
  // canteen_counter_slots. Those slots also fix x = -0.34, so the counter can't be moved here
  // alone.
  kit.box(-0.34f, 0.065f, 0.0f, 0.24f, body_top - 0.065f, 0.96f, darken(K::WOOD, 0.1f));
  kit.box(-0.34f, body_top, 0.0f, 0.29f, board, 1.02f, K::WOOD);
  // The madder name board under the front eave and two lanterns.
  kit.box(-0.86f, keave - 0.2f, 0.585f, 0.5f, 0.14f, 0.025f, MADDER);
  kit.box(-0.86f, keave - 0.185f, 0.6f, 0.42f, 0.11f, 0.008f, color_hex("3a2a24"));
  for (float x : {-0.95f, -0.77f}) {
    kit.box(x, keave - 0.17f, 0.605f, 0.07f, 0.08f, 0.004f, lighten(GRAIN, 0.3f));
  }
  for (float x : {-1.24f, -0.46f}) _lantern(kit, p, x, keave - 0.22f, 0.56f, keave - 0.06f);
}

void _dining(VillageMesh& kit, const CanteenPalette& p, int lv, float deave, glm::vec4 roof) {
  kit.box(0.59f, 0.065f, -0.82f, 1.66f, 0.34f, 0.06f, p.wall);
  kit.box(0.59f, 0.405f, -0.82f, 1.7f, 0.035f, 0.08f, K::TIMBER);
  for (float x : {0.16f, 0.98f}) {
    kit.box(x, 0.44f, -0.82f, 0.44f, 0.03f, 0.05f, K::TIMBER);
    kit.box(x, 0.76f, -0.82f, 0.44f, 0.03f, 0.05f, K::TIMBER);
    kit.window({x, 0.52f, -0.8f}, 0.38f, 0.24f, lv >= 2 ? 0.35f : 0.0f);
  }
  for (float x : {-0.2f, 0.6f, 1.38f}) {
    for (float z : {-0.8f, -0.26f})
      kit.box(x, 0.065f, z, 0.056f, deave - 0.065f, 0.056f, K::TIMBER);
  }
  kit.box(0.59f, deave - 0.06f, -0.26f, 1.64f, 0.06f, 0.06f, K::TIMBER);
  kit.origin.x += 0.59f;
  // The roof covers z from -0.9 to -0.18 only, so the front tables at z = 0.44 stand in the open.
  kit.roof(1.74f, 0.72f, deave, 0.21f, lighten(roof, 0.05f), -0.54f);
  kit.origin.x -= 0.59f;
  // Lantern posts at the east corners of the hall.
  for (float z : {-0.26f, 0.84f}) {
    kit.box(1.38f, 0.065f, z, 0.05f, 0.62f - 0.065f, 0.05f, K::TIMBER);
    kit.box(1.38f, 0.62f, z, 0.07f, 0.02f, 0.07f, darken(K::TIMBER, 0.2f));
    kit.round_form({1.38f, 0.64f, z}, 0.08f, 0.04f, 0.04f, p.lantern, 8);
    kit.box(1.38f, 0.72f, z, 0.07f, 0.02f, 0.07f, darken(K::TIMBER, 0.2f));
  }
  if (lv >= 2) {
    // The rail's underside is at 0.305, exactly where the three short posts below it end.
    kit.box(1.38f, 0.065f + 0.24f, 0.29f, 0.03f, 0.03f, 0.7f, K::TIMBER);
    for (float z : {-0.04f, 0.29f, 0.62f}) {
      kit.box(1.38f, 0.065f, z, 0.035f, 0.24f, 0.035f, K::TIMBER);
    }
  }
  if (lv == 3) {
    for (float x : {0.22f, 1.0f}) _lantern(kit, p, x, deave - 0.26f, -0.22f, deave - 0.03f);
    parts::banner(kit, 1.38f, 0.065f, 0.84f, 0.96f, 0.16f, 0.24f, MADDER);
  }
  // A MapPoint's y is the model's z here. Level 1 fills the front row, and levels 2 and 3 each add
  // a table at the back.
  for (const MapPoint t : canteen_tables(lv)) _dining_table(kit, {float(t.x), float(t.y)});
}

}  // namespace

void canteen(VillageMesh& kit, int level, bool commercial) {
  // The helpers compare with exact levels such as lv == 3, so a level of 0 must become 1 and a
  // level of 5 must become 3 before they run.
  const int lv = std::clamp(level, 1, 3);
  const CanteenPalette p;
  // The commercial colour wins at any level; otherwise the roof changes to tile from level 2.
  const glm::vec4 roof = commercial ? color_hex("924737") : lv >= 2 ? K::TILE : color_hex("6e7e7a");
  const float keave = lv == 1 ? 0.82f : lv == 2 ? 0.94f : 1.06f;
  const float deave = lv == 1 ? 0.78f : lv == 2 ? 0.86f : 0.96f;
  kit.stone_pad(2.9f, 1.9f, 0.065f);
  kit.box(0.56f, 0.065f, 0.04f, 1.66f, 0.01f, 1.72f, color_hex("c7baa1"));
  _kitchen(kit, p, lv, keave, roof);
  _dining(kit, p, lv, deave, roof);
}

void _dining_table(VillageMesh& kit, glm::vec2 c) {
  const float ty = float(CANTEEN_TABLE_Y), by = float(CANTEEN_BENCH_Y);
  const float top = 0.032f, seat = 0.024f;
  // Thickness is taken off the height so that the top face lies at CANTEEN_TABLE_Y, where
  // canteen_seats puts the bowls. They sit 0.075 from the centre, inside the half depth of 0.15.
  kit.box(c.x, ty - top, c.y, 0.46f, top, 0.3f, darken(K::WOOD, 0.06f));
  kit.box(c.x, ty - top - 0.04f, c.y, 0.4f, 0.04f, 0.24f, K::TIMBER);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // The legs pass through the apron up to the underside of the top: 0.285 - 0.032 - 0.065 =
      // 0.188 tall.
      kit.box(c.x + sx * 0.18f, 0.065f, c.y + sz * 0.11f, 0.036f, ty - top - 0.065f, 0.036f,
              K::TIMBER);
    }
  }
  for (float sz : {-1.0f, 1.0f}) {
    // Each bench reaches from 0.1825 to 0.3075 off the table's centre, which keeps the seat
    // positions at 0.255 on the board. Changing either offset alone could leave diners sitting on
    // air.
    const float z = c.y + sz * 0.245f;
    kit.box(c.x, by - seat, z, 0.42f, seat, 0.125f, lighten(K::WOOD, 0.04f));
    for (float sx : {-1.0f, 1.0f}) {
      kit.box(c.x + sx * 0.15f, 0.065f, z, 0.03f, by - seat - 0.065f, 0.09f, K::TIMBER);
    }
  }
}

}  // namespace vellmar::OccupationalModels
