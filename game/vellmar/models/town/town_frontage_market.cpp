// The market square's and the well court's pieces: the notice pavilion and its weekly plaques,
// the tree planter, banners, stall crates, the well apron, the water yoke, the wash trough and
// the street lantern.
#include "game/vellmar/models/town/town_frontage.hpp"

namespace vellmar {

// Each method builds one prop. begin_piece() opens it, the box, jar, round_form and roof calls add
// coloured solids to the builder's own state, and commit() returns the mesh, so one piece has to
// be finished before the next is begun. A box is given by the centre of its footprint and by its
// underside, so stacked parts meet where y plus height of one equals y of the next. Many footings
// start just below zero, which sinks them into ground lying at height 0.
Mesh TownFrontage::notice_pavilion() {
  begin_piece();
  box(0.0f, -0.02f, 0.0f, 1.12f, 0.12f, 0.72f, STONE);
  box(0.0f, 0.1f, 0.0f, 0.98f, 0.03f, 0.58f, lighten(STONE, 0.09f));
  for (float x : {-0.44f, 0.44f}) {
    for (float z : {-0.22f, 0.22f}) {
      box(x, 0.12f, z, 0.068f, 0.98f, 0.068f, TIMBER);
      box(x, 0.09f, z, 0.11f, 0.06f, 0.11f, lighten(STONE, 0.06f));
    }
  }
  box(0.0f, 0.12f, 0.0f, 0.9f, 0.28f, 0.11f, PLASTER);
  box(0.0f, 0.4f, 0.0f, 0.94f, 0.048f, 0.14f, TIMBER);
  box(0.0f, 0.44f, 0.0f, 0.84f, 0.46f, 0.07f, color_hex("332d29"));
  const glm::vec4 paper = lighten(PLASTER, 0.06f), seal = color_hex("9a493b");
  const glm::vec4 ink = darken(TIMBER, 0.15f);
  // Both faces carry two sheets. The layers step outwards so that their faces don't share a plane:
  // the board ends at 0.035, the paper runs from there to 0.047, and the seal and the ink from
  // 0.047 to 0.051.
  for (float s : {-1.0f, 1.0f}) {
    for (float x : {-0.2f, 0.2f}) {
      box(x, 0.48f, 0.041f * s, 0.28f, 0.33f, 0.012f, paper);
      box(x + 0.07f, 0.53f, 0.049f * s, 0.05f, 0.05f, 0.004f, seal);
      for (int k = 0; k < 3; ++k)
        box(x - 0.02f, 0.6f + 0.07f * float(k), 0.049f * s, 0.19f, 0.016f, 0.004f, ink);
    }
  }
  box(0.0f, 1.02f, 0.0f, 0.98f, 0.075f, 0.54f, WOOD);
  // The end tiles added next depend on these numbers: they sit at half the roof's width, 1.28 / 2
  // = 0.64, and near the ridge at 1.08 + 0.26 = 1.34.
  roof(1.28f, 0.88f, 1.08f, 0.26f, TILE);
  for (float s : {-1.0f, 1.0f})
    box(s * 0.64f, 1.32f, 0.0f, 0.075f, 0.095f, 0.085f, darken(TILE, 0.16f));
  return commit();
}

// Sized to cover the pavilion's notices when both meshes share an origin: each panel, 0.87 by 0.5,
// is a little larger than the 0.84 by 0.46 board, and its front at 0.081 lies outside the old ink
// at 0.051.
Mesh TownFrontage::weekly_plaques() {
  begin_piece();
  for (float s : {-1.0f, 1.0f}) {
    box(0.0f, 0.42f, 0.065f * s, 0.87f, 0.5f, 0.032f, MADDER);
    for (float x : {-0.21f, 0.21f}) {
      box(x, 0.46f, 0.086f * s, 0.35f, 0.4f, 0.012f, PLASTER);
      for (int k = 0; k < 3; ++k)
        box(x, 0.51f + 0.09f * float(k), 0.095f * s, 0.23f, 0.019f, 0.006f, TIMBER);
    }
  }
  return commit();
}

Mesh TownFrontage::tree_planter() {
  begin_piece();
  box(0.0f, -0.02f, 0.0f, 0.78f, 0.18f, 0.78f, STONE);
  // The rim frames the soil: a border 0.1 wide round a 0.62 opening.
  const glm::vec4 rim = lighten(STONE, 0.12f);
  for (float s : {-1.0f, 1.0f}) {
    box(0.0f, 0.155f, s * 0.36f, 0.82f, 0.04f, 0.1f, rim);
    // These two sides are only as long as the opening, so they stop at the inner edges of the
    // other two, 0.36 - 0.05 = 0.31, and don't overlap them at the corners.
    box(s * 0.36f, 0.155f, 0.0f, 0.1f, 0.04f, 0.62f, rim);
  }
  for (float x : {-0.33f, 0.33f})
    for (float z : {-0.33f, 0.33f}) box(x, -0.02f, z, 0.14f, 0.23f, 0.14f, lighten(STONE, 0.08f));
  // The stone base is a solid block up to 0.16, so the soil has to end higher, at 0.17, to be
  // seen. It still lies below the rim's top at 0.195.
  box(0.0f, 0.03f, 0.0f, 0.62f, 0.14f, 0.62f, color_hex("6a5843"));
  return commit();
}

Mesh TownFrontage::market_banner(glm::vec4 dye) {
  begin_piece();
  box(0.0f, -0.02f, 0.0f, 0.22f, 0.19f, 0.22f, STONE);
  box(0.0f, 0.16f, 0.0f, 0.048f, 1.94f, 0.048f, TIMBER);
  box(0.15f, 1.94f, 0.0f, 0.36f, 0.038f, 0.038f, WOOD);
  // The cloth is 0.018 thick and the two straw bands 0.022 and 0.02, so the bands stand out on
  // both faces instead of sharing a plane with the cloth.
  box(0.22f, 1.14f, 0.0f, 0.26f, 0.78f, 0.018f, dye);
  box(0.22f, 1.9f, 0.0f, 0.26f, 0.045f, 0.022f, RICE_STRAW);
  box(0.22f, 1.09f, 0.0f, 0.26f, 0.065f, 0.02f, lighten(RICE_STRAW, 0.08f));
  return commit();
}

// The shade follows the variant's remainder by 3 and the wares follow whether it is even, so the
// looks repeat after six values.
Mesh TownFrontage::stall_crates(int variant) {
  begin_piece();
  // A C++ remainder keeps the sign of the dividend: -1 % 3 is -1, and adding 3 before reducing
  // again gives 2. The shade thus stays within 0 to 2 for negative variants too.
  const int shade = ((variant % 3) + 3) % 3;
  box(-0.18f, 0.0f, 0.04f, 0.34f, 0.24f, 0.28f, lighten(WOOD, 0.05f * float(shade)));
  box(-0.18f, 0.22f, 0.04f, 0.36f, 0.035f, 0.3f, TIMBER);
  round_form({0.17f, 0.0f, -0.06f}, 0.2f, 0.14f, 0.16f, RICE_STRAW, 9);
  if (variant % 2 == 0) {
    round_form({0.17f, 0.18f, -0.06f}, 0.07f, 0.12f, 0.06f, color_hex("5c874e"));
    round_form({0.02f, 0.0f, 0.18f}, 0.27f, 0.13f, 0.07f, color_hex("cbb88e"));
    box(0.02f, 0.21f, 0.18f, 0.12f, 0.022f, 0.12f, darken(RICE_STRAW, 0.15f));
  } else {
    jar({0.17f, 0.16f, -0.06f}, 0.11f, 0.19f, EARTHENWARE);
    jar({0.03f, 0.0f, 0.19f}, 0.13f, 0.24f, lighten(EARTHENWARE, 0.08f));
  }
  return commit();
}

Mesh TownFrontage::well_apron() {
  begin_piece();
  box(0.0f, -0.012f, 0.0f, 2.1f, 0.044f, 1.75f, lighten(STONE, 0.07f));
  const glm::vec4 kerb = darken(STONE, 0.06f);
  for (float s : {-1.0f, 1.0f}) {
    // The kerb ends at 0.052 and the slab at 0.032, which leaves a lip of 0.02 round the paving.
    box(0.0f, 0.0f, s * 0.84f, 2.16f, 0.052f, 0.11f, kerb);
    box(s * 1.02f, 0.0f, 0.0f, 0.11f, 0.052f, 1.76f, kerb);
  }
  return commit();
}

Mesh TownFrontage::water_yoke() {
  begin_piece();
  const glm::vec4 water = color_hex("4d736e");
  for (float x : {-0.24f, 0.24f}) {
    round_form({x, 0.0f, 0.0f}, 0.23f, 0.11f, 0.13f, WOOD, 9);
    round_form({x, 0.06f, 0.0f}, 0.022f, 0.12f, 0.12f, TIMBER, 9);
    // The bucket widens from 0.11 to 0.13, so the upper hoop needs a larger radius than the lower
    // one to stay outside the wood.
    round_form({x, 0.17f, 0.0f}, 0.022f, 0.13f, 0.13f, TIMBER, 9);
    round_form({x, 0.21f, 0.0f}, 0.008f, 0.105f, 0.105f, water, 9);
    box(x, 0.23f, 0.0f, 0.018f, 0.07f, 0.018f, RICE_STRAW);
  }
  box(0.0f, 0.28f, 0.0f, 0.72f, 0.038f, 0.055f, lighten(WOOD, 0.08f));
  return commit();
}

Mesh TownFrontage::wash_trough() {
  begin_piece();
  box(0.0f, -0.02f, 0.0f, 0.92f, 0.22f, 0.46f, STONE);
  const glm::vec4 rim = lighten(STONE, 0.06f);
  for (float s : {-1.0f, 1.0f}) {
    box(0.0f, 0.2f, s * 0.19f, 0.92f, 0.14f, 0.08f, rim);
    box(s * 0.42f, 0.2f, 0.0f, 0.08f, 0.14f, 0.46f, rim);
  }
  // The water fills the opening between the rims exactly: 0.76 is twice 0.42 - 0.04, and 0.3 is
  // twice 0.19 - 0.04. Moving a rim means resizing it.
  box(0.0f, 0.28f, 0.0f, 0.76f, 0.012f, 0.3f, color_hex("4d736e"));
  box(-0.16f, 0.24f, 0.04f, 0.24f, 0.09f, 0.18f, WOOD);
  for (int k = 0; k < 4; ++k)
    box(-0.22f + 0.04f * float(k), 0.3f, 0.04f, 0.018f, 0.018f, 0.16f, TIMBER);
  box(0.2f, 0.29f, 0.0f, 0.22f, 0.06f, 0.18f, lighten(INDIGO, 0.12f));
  box(0.22f, 0.35f, 0.0f, 0.16f, 0.035f, 0.14f, PLASTER);
  return commit();
}

Mesh TownFrontage::street_lantern() {
  begin_piece();
  const glm::vec4 iron = color_hex("4a3328");
  box(0.0f, -0.02f, 0.0f, 0.18f, 0.15f, 0.18f, STONE);
  box(0.0f, 0.13f, 0.0f, 0.065f, 1.02f, 0.065f, TIMBER);
  box(0.11f, 1.09f, 0.0f, 0.26f, 0.048f, 0.048f, WOOD);
  // From here on the parts hang at x = 0.21, under the arm's outer end. The cord ends at the arm's
  // underside, 0.98 + 0.11 = 1.09, and the light fills the space from 0.818 to 0.96 between the
  // lower and upper plates, so these heights have to move together.
  box(0.21f, 0.98f, 0.0f, 0.018f, 0.11f, 0.018f, RICE_STRAW);
  box(0.21f, 0.96f, 0.0f, 0.17f, 0.035f, 0.17f, iron);
  box(0.21f, 0.995f, 0.0f, 0.09f, 0.025f, 0.09f, lighten(iron, 0.08f));
  box(0.21f, 0.79f, 0.0f, 0.15f, 0.028f, 0.15f, iron);
  box(0.21f, 0.818f, 0.0f, 0.13f, 0.142f, 0.13f, glow_color(color_hex("f1c987")));
  return commit();
}

}  // namespace vellmar
