// The town's landmarks: the market stall of each trade, the stone well, the east gate tower and
// the pieces of the town wall.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/vellmar/models/town/town_buildings.hpp"

namespace vellmar {

namespace {
// Builds the larger models, each opened by begin_piece() and returned by commit(). Boxes make up
// the straight parts; single quads are used where a surface slopes or runs round, as in the
// stall's canopy and the well's curb, and each is given the direction it should face. The stall
// varies with the trade's name, and the wall with its length, from which merlon_count() derives
// the number of merlons. The well and the gate take no arguments, so their numbers are tied only
// to one another.
constexpr float TAU = 6.28318530717958647692f;
}  // namespace

Mesh TownBuildings::market_stall(std::string_view trade) {
  begin_piece();
  for (float x : {-0.91f, 0.91f}) {
    for (float z : {-0.44f, 0.44f}) box(x, 0.0f, z, 0.065f, 1.18f, 0.065f, TIMBER);
    box(x, 1.12f, 0.0f, 0.07f, 0.07f, 1.05f, WOOD);
  }
  // The canopy: strips across the stall, each falling both ways from the ridge to the eaves.
  const int strips = trade == "pottery" ? 4 : 9;
  const float ridge = trade == "seeds" ? 1.43f : 1.54f, eave = 1.25f, reach = 0.65f;
  // The strip width follows from the count, so the canopy stays 2.08 wide: nine strips of about
  // 0.231 or four of 0.52.
  const float half = 2.08f / 2.0f, width = 2.08f / float(strips);
  const glm::vec4 ink = shop_ink(trade);
  for (int i = 0; i < strips; ++i) {
    const float x0 = -half + width * float(i), x1 = x0 + width;
    const glm::vec4 tint = i % 2 == 1 ? lighten(ink, 0.08f) : ink;
    const glm::vec4 valance = darken(tint, 0.1f);
    for (float s : {-1.0f, 1.0f}) {
      const float z = s * reach;
      // The same order of corners winds the opposite way when s is -1, so the wanted direction, up
      // and outwards, is passed along with them.
      facing_quad({x0, ridge, 0.0f}, {x1, ridge, 0.0f}, {x1, eave, z}, {x0, eave, z},
                  {0.0f, 1.0f, s}, tint);
      facing_quad({x0, eave, z}, {x1, eave, z}, {x1, eave - 0.09f, z}, {x0, eave - 0.09f, z},
                  {0.0f, 0.0f, s}, valance);
    }
  }
  counter(0.0f, 0.16f, 1.84f, 0.49f, 0.42f);
  if (trade == "cloth") {
    box(0.0f, 1.04f, -0.32f, 1.93f, 0.04f, 0.04f, TIMBER);
    const glm::vec4 dyes[4] = {MADDER, INDIGO, RICE_STRAW, PLASTER};
    // The cloths end at 0.62 + 0.42 = 1.04, the underside of the rail they hang from.
    for (int j = 0; j < 4; ++j)
      box(-0.63f + 0.42f * float(j), 0.62f, -0.32f, 0.32f, 0.42f, 0.026f, dyes[j]);
  }
  // Six wares along the counter top.
  constexpr float TOP = 0.43f;
  // The wares run from x = -0.72 to 0.68. TOP lies just above the 0.42 given to counter(), so the
  // two have to change together.
  for (int j = 0; j < 6; ++j) {
    const float x = -0.72f + 0.28f * float(j);
    if (trade == "fish") {
      fish_at({x, TOP, 0.24f}, j % 3);
      fish_at({x + 0.06f, TOP, 0.11f}, j % 3);
    } else if (trade == "cloth") {
      const glm::vec4 dyes[3] = {MADDER, INDIGO, RICE_STRAW};
      // Dye and thickness both follow j % 3, so bolts of one colour are equally thick: 0.07, 0.103
      // and 0.136.
      box(x, TOP, 0.13f, 0.25f, 0.07f + 0.033f * float(j % 3), 0.4f, dyes[j % 3]);
    } else if (trade == "seeds") {
      jar({x, TOP, 0.16f}, 0.14f, 0.14f, RICE_STRAW);
      // The heap starts 0.02 below the jar's top, 0.43 + 0.14 = 0.57, and rises to 0.608.
      round_form({x, 0.55f, 0.16f}, 0.058f, 0.105f, 0.034f, color_hex("b69358"));
    } else {
      // Pottery and any trade not named above end up here. The radius alternates and the height
      // runs in threes, so the six jars all differ.
      jar({x, TOP, 0.14f}, 0.115f + 0.016f * float(j % 2), 0.16f + 0.05f * float(j % 3),
          EARTHENWARE);
    }
  }
  // The stock behind the counter.
  jar({0.76f, 0.0f, -0.18f}, 0.19f, 0.35f, EARTHENWARE);
  box(-0.68f, 0.0f, -0.29f, 0.34f, 0.24f, 0.25f, lighten(WOOD, 0.04f));
  box(-0.68f, 0.24f, -0.29f, 0.36f, 0.032f, 0.27f, TIMBER);
  round_form({-0.22f, 0.0f, -0.31f}, 0.21f, 0.14f, 0.16f, RICE_STRAW);
  round_form({0.24f, 0.0f, -0.3f}, 0.25f, 0.14f, 0.08f, color_hex("cbb88e"));
  return commit();
}

Mesh TownBuildings::stone_well() {
  begin_piece();
  // The octagonal curb: outer faces shaded side by side, dark inner faces, a light top ring.
  constexpr float OUTER = 0.5f, INNER = 0.34f, TOP = 0.41f;
  const auto ring = [](int i, float r, float y) {
    // The remainder turns corner 8 into corner 0, so the last side ends on exactly the first
    // side's points, without a rounding gap.
    const float a = TAU * float(i % 8) / 8.0f;
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int i = 0; i < 8; ++i) {
    // The sum of two neighbouring unit corners points straight out of the side between them; for
    // side 0 it is about (1.707, 0, 0.707). Negated, it faces into the shaft.
    const glm::vec3 mid = ring(i, 1.0f, 0.0f) + ring(i + 1, 1.0f, 0.0f);
    // The shades run 0, 1, 2, 0, 1, 2, 0, 1, so the last side also differs from the first where
    // the ring closes. With seven sides those two would match.
    facing_quad(ring(i, OUTER, 0.0f), ring(i + 1, OUTER, 0.0f), ring(i + 1, OUTER, TOP),
                ring(i, OUTER, TOP), mid, lighten(STONE, 0.035f * float(i % 3)));
    facing_quad(ring(i, INNER, 0.0f), ring(i + 1, INNER, 0.0f), ring(i + 1, INNER, TOP),
                ring(i, INNER, TOP), -mid, darken(STONE, 0.32f));
    facing_quad(ring(i, INNER, TOP), ring(i + 1, INNER, TOP), ring(i + 1, OUTER, TOP),
                ring(i, OUTER, TOP), {0.0f, 1.0f, 0.0f}, lighten(STONE, 0.17f));
  }
  round_form({0.0f, 0.05f, 0.0f}, 0.01f, 0.34f, 0.34f, color_hex("47635d"));
  // The posts' inner faces, at 0.55 - 0.0425 = 0.5075, just clear the curb's corners at 0.5.
  for (float x : {-0.55f, 0.55f}) box(x, 0.0f, 0.0f, 0.085f, 1.02f, 0.085f, TIMBER);
  box(0.0f, 0.94f, 0.0f, 1.25f, 0.09f, 0.09f, WOOD);
  box(0.14f, 0.12f, 0.0f, 0.019f, 0.82f, 0.018f, RICE_STRAW);
  jar({0.7f, 0.0f, 0.22f}, 0.15f, 0.21f, WOOD);
  return commit();
}

Mesh TownBuildings::east_gate() {
  begin_piece();
  const glm::vec4 vermilion = color_hex("9a5142"), slate = color_hex("485c66");
  const glm::vec4 gold = color_hex("dbb771");
  // Two stone piers of four courses, three merlons on each.
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * 2.58f;
    // The courses stack without gaps, at 0.22, 0.66, 1.08 and 1.19, where the merlons begin.
    // Changing one height shifts everything above it.
    box(x, -0.05f, 0.0f, 2.14f, 0.27f, 1.34f, darken(STONE, 0.14f));
    box(x, 0.22f, 0.0f, 2.1f, 0.44f, 1.28f, STONE);
    box(x, 0.66f, 0.0f, 2.08f, 0.42f, 1.26f, lighten(STONE, 0.05f));
    box(x, 1.08f, 0.0f, 2.16f, 0.11f, 1.34f, lighten(STONE, 0.1f));
    for (int m = 0; m < 3; ++m)
      box(s * (1.74f + 0.82f * float(m)), 1.19f, 0.52f, 0.38f, 0.16f, 0.18f,
          lighten(STONE, 0.05f));
  }
  // The gateway: door posts, the open leaves with their studs, the lintel and the name plaque.
  for (float s : {-1.0f, 1.0f}) {
    for (float z : {-0.54f, 0.54f}) box(s * 1.48f, -0.03f, z, 0.16f, 1.22f, 0.16f, vermilion);
    // The leaf is 0.09 across and 0.74 along the passage, which is how it stands open. With the
    // studs, whose faces are at 1.3, the way through is 2.6 wide.
    box(s * 1.36f, 0.02f, 0.0f, 0.09f, 1.08f, 0.74f, darken(vermilion, 0.08f));
    for (float z : {-0.22f, 0.22f})
      for (float y : {0.24f, 0.56f, 0.86f})
        box(s * 1.31f, y, z, 0.02f, 0.04f, 0.04f, color_hex("d8af66"));
  }
  box(0.0f, 1.14f, 0.0f, 3.24f, 0.16f, 1.28f, TIMBER);
  box(0.0f, 1.24f, 0.67f, 0.92f, 0.24f, 0.05f, color_hex("314d4b"));
  // The gilding is stepped to stay in front of the plaque, which ends at 0.695: these bars reach
  // 0.7 and the marks after them 0.702.
  for (float s : {-1.0f, 1.0f}) box(s * 0.45f, 1.24f, 0.675f, 0.03f, 0.24f, 0.05f, gold);
  for (float x : {-0.18f, 0.0f, 0.18f}) box(x, 1.28f, 0.698f, 0.05f, 0.15f, 0.008f, gold);
  // The lower roof and the gatehouse over it.
  roof(5.65f, 1.7f, 1.26f, 0.22f, slate);
  box(0.0f, 1.26f, 0.0f, 4.9f, 0.22f, 1.16f, TIMBER);
  box(0.0f, 1.38f, 0.0f, 4.3f, 0.82f, 0.82f, PLASTER);
  // Subtracting 1.5 centres the four columns, at x = -1.86, -0.62, 0.62 and 1.86, and the windows
  // at -1.35, 0 and 1.35 fall between them.
  for (int j = 0; j < 4; ++j)
    for (float z : {-0.52f, 0.52f})
      box(1.24f * (float(j) - 1.5f), 1.28f, z, 0.095f, 0.92f, 0.095f, vermilion);
  const glm::vec4 pane = glow_color(color_hex("786e58"), 0.65f);
  for (float x : {-1.35f, 0.0f, 1.35f}) {
    // Set on the front wall's face, half of the house's depth of 0.82.
    window({x, 1.62f, 0.41f}, 0.54f, 0.38f, 0.65f);
    // The back window: its pane and three mullions on the outer side.
    box(x, 1.62f, -0.415f, 0.54f, 0.38f, 0.025f, pane);
    for (int n = 0; n < 3; ++n)
      box(x + float(n - 1) * 0.33f * 0.54f, 1.62f, -0.432f, 0.015f, 0.38f, 0.013f, TIMBER);
  }
  roof(5.2f, 1.44f, 2.16f, 0.56f, slate);
  // The end tiles sit at half the upper roof's width, 5.2 / 2, close to its ridge at 2.16 + 0.56 =
  // 2.72.
  for (float s : {-1.0f, 1.0f}) box(s * 2.6f, 2.7f, 0.0f, 0.11f, 0.13f, 0.11f, darken(slate, 0.16f));
  // Four lanterns under the lower roof.
  const glm::vec4 lamp = glow_color(color_hex("f1c987"));
  for (float x : {-1.66f, 1.66f}) {
    // At this distance the inner edge of a lantern, 0.74 - 0.085 = 0.655, clears the face of the
    // pier's upper course at 0.63.
    for (float z : {-0.74f, 0.74f}) {
      box(x, 1.08f, z, 0.024f, 0.1f, 0.024f, RICE_STRAW);
      box(x, 1.04f, z, 0.17f, 0.035f, 0.17f, TIMBER);
      box(x, 0.86f, z, 0.17f, 0.03f, 0.17f, TIMBER);
      box(x, 0.89f, z, 0.14f, 0.15f, 0.14f, lamp);
    }
  }
  return commit();
}

// About one merlon for each 0.85 of wall and none below 0.5: a length of 2.0 gives 2.35 and so 2,
// and 0.5 gives 0.59 and so 1.
int TownBuildings::merlon_count(double length) {
  if (length < 0.5) return 0;
  return std::max(1, nint(length / 0.85));
}

// The wall runs along x, centred on its origin, so its ends lie at plus and minus half the length.
Mesh TownBuildings::wall_segment(double length, bool start_pier, bool end_pier, bool merlons) {
  begin_piece();
  const float L = float(length);
  box(0.0f, -0.05f, 0.0f, L, 0.39f, 0.46f, STONE);
  box(0.0f, 0.34f, 0.0f, L, 0.38f, 0.38f, mix(PLASTER, STONE, 0.25f));
  box(0.0f, 0.72f, 0.0f, L + 0.02f, 0.075f, 0.46f, TILE);
  const int count = merlons ? merlon_count(length) : 0;
  for (int i = 0; i < count; ++i) {
    // Each merlon stands in the middle of an equal share of the length, which leaves half a
    // spacing at both ends: a length of 3.4 has four, at -1.275, -0.425, 0.425 and 1.275. A count
    // of 0 skips the loop, so it never divides by zero.
    const double x = -length / 2.0 + (double(i) + 0.5) * length / double(count);
    box(float(x), 0.795f, 0.14f, 0.34f, 0.12f, 0.14f, STONE);
  }
  // A pier is centred on the wall's end, so half of it, 0.28, stands out beyond the length. At a
  // join one segment's pier covers both ends; asking for it on both sides would put two in the
  // same place.
  for (auto [here, x] : {std::pair{start_pier, -L / 2.0f}, std::pair{end_pier, L / 2.0f}}) {
    if (!here) continue;
    box(x, -0.05f, 0.0f, 0.56f, 1.02f, 0.56f, lighten(STONE, 0.04f));
    box(x, 0.97f, 0.0f, 0.62f, 0.07f, 0.62f, TILE);
  }
  return commit();
}

}  // namespace vellmar
