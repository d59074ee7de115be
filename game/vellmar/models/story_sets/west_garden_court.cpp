// The court around the garden path: the east wing, its corridors and the west pavilion, the court
// walls, entrance piers, marble pillars and screen wall; and the garden itself with its arched
// bridge, kerbs, lanterns, rockeries, lotus, furnace and censers.
#include <cmath>

#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {

// Sets out the court at fixed positions, x growing to the east and z to the south, with the path
// along x = 0. courtyard_wings and fengshui_garden are the two roots, and each calls its parts in
// turn. west_pavilion and screen_wall move origin for their roofs and set it back to zero, or
// whatever is built next would be shifted. The tests read several of these positions from the
// built vertices, so moving a part can mean changing what they expect.
void WestGardenSets::courtyard_wings() {
  east_wing();
  corridor_north_south(3.12f, -2.75f, 1.65f, 1.0f);
  corridor_north_south(-2.95f, -2.15f, 2.85f, -1.0f);
  west_pavilion();
  court_walls();
  screen_wall();
}

void WestGardenSets::east_wing() {
  box(3.55f, 0.0f, -0.3f, 2.05f, 0.2f, 3.35f, MARBLE_SHADE);
  // The steps go down toward the path. Each block starts at the ground and overlaps the next by
  // 0.04, so no gap shows between them.
  const float step_x[3] = {2.46f, 2.36f, 2.26f}, step_top[3] = {0.18f, 0.125f, 0.07f};
  for (int k = 0; k < 3; ++k) {
    box(step_x[k], 0.0f, -0.15f, 0.14f, step_top[k], 0.92f, darken(MARBLE, 0.03f * float(k + 1)));
  }
  box(3.67f, 0.2f, -0.3f, 1.56f, 1.06f, 2.86f, color_hex("e2d7be"));
  // The painted base is 0.02 larger on each side than the body it wraps, which keeps their faces
  // apart.
  box(3.67f, 0.2f, -0.3f, 1.6f, 0.36f, 2.9f, darken(PALACE_RED, 0.05f));
  for (float z : {-1.75f, -0.8f, 0.15f, 1.1f}) palace_column({2.66f, 0.2f, z}, 1.04f, 0.052f);
  // The windows leave z from -0.58 to -0.12 free, and the door below fills -0.57 to -0.13, so
  // widening either one makes them collide.
  for (float z : {-0.95f, 0.25f}) lattice_panel(2.74f, 0.44f, z, 0.74f, 0.62f, false, true);
  box(2.73f, 0.22f, -0.35f, 0.06f, 0.84f, 0.44f, LACQUER_RED);
  // The glows are built as a separate mesh, and the test wants each within about 0.02 of a lit
  // part, so a glow placed on this lantern has to move with it.
  palace_lantern({2.56f, 0.96f, -0.35f}, 0.88f);
  box(2.66f, 1.18f, -0.3f, 0.14f, 0.1f, 3.16f, ARCH_GREEN);
  box(2.66f, 1.25f, -0.3f, 0.16f, 0.06f, 3.2f, PALACE_RED);
  side_building_roof(3.6f, -0.3f, 2.38f, 3.62f, 1.32f, 0.44f, SLATE_TILE, JADE_TILE);
}

void WestGardenSets::west_pavilion() {
  const float cx = -3.35f, cz = -0.45f;
  // The base starts below ground level and its top, -0.18 + 0.34 = 0.16, is where the columns
  // stand.
  box(cx, -0.18f, cz, 1.48f, 0.34f, 1.42f, MARBLE_SHADE);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) palace_column({cx + sx * 0.54f, 0.16f, cz + sz * 0.52f}, 1.04f, 0.048f);
  }
  // Rails close the west and south sides only, in line with the columns at cx - 0.54 and cz +
  // 0.52.
  box(-3.89f, 0.34f, cz, 0.05f, 0.18f, 1.04f, LACQUER_RED);
  box(cx, 0.34f, 0.07f, 1.08f, 0.18f, 0.05f, LACQUER_RED);
  palace_lantern({-2.83f, 0.94f, 0.05f}, 0.85f);
  // Only x goes into origin, since imperial_roof takes its z as an argument; putting cz in both
  // would count it twice.
  origin = glm::vec3(cx, 0.0f, 0.0f);
  imperial_roof(1.78f, 1.72f, 1.22f, 0.38f, mix(SLATE_TILE, JADE_TILE, 0.35f), cz, JADE_TILE,
                false);
  origin = glm::vec3(0.0f);
}

void WestGardenSets::court_walls() {
  for (float s : {-1.0f, 1.0f}) {
    // The walls meet at the corners: this one spans 2.15 to 8.35 in x, ending at the side wall's
    // outer face, and the side wall reaches z 5.6, this wall's outer face. Its inner end lies at
    // the centre of the entrance pier.
    palace_wall_segment(s * 5.25f, 5.45f, 6.2f, 0.3f, 1.05f, true);
    palace_wall_segment(s * 8.2f, -1.5f, 0.3f, 14.2f, 1.1f, false);
    // The entrance piers.
    const float x = s * 2.15f, z = 5.45f;
    box(x, 0.0f, z, 0.46f, 0.22f, 0.48f, MARBLE_SHADE);
    box(x, 0.22f, z, 0.38f, 1.04f, 0.4f, PALACE_RED);
    box(x, 1.26f, z, 0.54f, 0.08f, 0.56f, JADE_TILE);
    box(x, 1.34f, z, 0.48f, 0.12f, 0.5f, IMPERIAL_GOLD);
    round_form({x, 1.46f, z}, 0.14f, 0.1f, 0.02f, GILT);
    // The marble pillars inside the entrance.
    const glm::vec3 p(s * 1.82f, 0.0f, 4.45f);
    round_form(p + glm::vec3(0.0f, 0.02f, 0.0f), 0.12f, 0.22f, 0.18f, MARBLE_SHADE);
    round_form(p + glm::vec3(0.0f, 0.14f, 0.0f), 0.88f, 0.085f, 0.072f, MARBLE, 10);
    box(p.x, 0.86f, p.z, 0.34f, 0.055f, 0.048f, lighten(MARBLE, 0.06f));
    round_form(p + glm::vec3(0.0f, 1.02f, 0.0f), 0.055f, 0.13f, 0.13f, MARBLE_SHADE, 10);
    round_form(p + glm::vec3(0.0f, 1.075f, 0.0f), 0.12f, 0.065f, 0.025f, lighten(MARBLE, 0.08f));
  }
}

void WestGardenSets::screen_wall() {
  const float cx = 3.35f, cz = 4.75f;
  box(cx, 0.0f, cz, 1.95f, 0.18f, 0.36f, MARBLE_SHADE);
  box(cx, 0.18f, cz, 1.82f, 0.88f, 0.26f, PALACE_RED);
  // The framed panel on the north face, each layer proud of the one behind.
  const float face = cz - 0.13f;
  // The three layers are equally thick and each is centred 0.006 further north, so their fronts
  // lie 0.012, 0.018 and 0.024 off the wall.
  box(cx, 0.32f, face - 0.006f, 1.18f, 0.58f, 0.012f, JADE_TILE);
  box(cx, 0.37f, face - 0.012f, 1.04f, 0.48f, 0.012f, IMPERIAL_GOLD);
  box(cx, 0.43f, face - 0.018f, 0.82f, 0.36f, 0.012f, lighten(PALACE_RED, 0.06f));
  upright_disc({cx, 0.61f, face - 0.044f}, 0.14f, 0.0f, 0.02f, GILT, -1.0f, 16);
  origin = glm::vec3(cx, 0.0f, 0.0f);
  // The eave height 1.06 is the top of the wall below, 0.18 + 0.88, so the two have to change
  // together.
  imperial_roof(2.12f, 0.56f, 1.06f, 0.2f, IMPERIAL_GOLD, cz, JADE_TILE, false);
  origin = glm::vec3(0.0f);
}

void WestGardenSets::fengshui_garden() {
  bridge();
  for (float s : {-1.0f, 1.0f}) {
    // Each pair is a z range, lower end first, as the length is r[1] - r[0]. The gaps leave room
    // for the bridge, from 1.14 to 3.06, and for the censers, from -2.58 to -1.1.
    const float runs[3][2] = {{3.06f, 4.78f}, {-1.1f, 1.14f}, {-3.14f, -2.58f}};
    for (const auto& r : runs) {
      box(s * 1.56f, 0.01f, (r[0] + r[1]) / 2.0f, 0.12f, 0.062f, r[1] - r[0], MARBLE_SHADE);
    }
    stone_garden_lantern({s * 1.72f, 0.02f, 3.22f});
    stone_garden_lantern({s * 1.72f, 0.02f, 1.08f});
    stone_garden_lantern({s * 1.66f, 0.02f, -3.14f});
  }
  // Retaining walls along the stream banks and the ponds' edges.
  const glm::vec4 wall = darken(STONE, 0.1f);
  for (float s : {-1.0f, 1.0f}) {
    for (float z : {1.44f, 2.74f}) box(s * 2.4f, -0.36f, z, 1.65f, 0.38f, 0.18f, wall);
  }
  box(-2.48f, -0.36f, -0.45f, 0.18f, 0.38f, 3.85f, wall);
  box(2.55f, -0.36f, 3.55f, 0.18f, 0.38f, 1.85f, wall);
  struct Rock {
    glm::vec3 foot;
    float scale;
    int tint;
  };
  static constexpr Rock ROCKS[7] = {
      {{-3.65f, -0.28f, 1.05f}, 1.15f, 0}, {{-4.75f, -0.26f, -0.55f}, 1.35f, 1},
      {{-3.25f, -0.22f, 3.15f}, 0.92f, 2}, {{3.85f, -0.26f, 2.85f}, 1.18f, 3},
      {{5.05f, -0.24f, 3.55f}, 1.05f, 4},  {{-2.55f, 0.0f, 3.85f}, 0.78f, 5},
      {{2.45f, 0.0f, 3.72f}, 0.72f, 6}};
  for (const Rock& r : ROCKS) taihu_rockery(r.foot, r.scale, r.tint);
  static constexpr float LOTUS[8][2] = {{-2.75f, 2.05f}, {-3.95f, 2.45f}, {-4.25f, 0.25f},
                                        {-5.1f, 1.75f},  {2.65f, 2.08f},  {3.65f, 1.88f},
                                        {4.55f, 2.55f},  {3.45f, 3.65f}};
  for (const auto& p : LOTUS) lotus_cluster({p[0], -0.175f, p[1]});
  // The court test expects the furnace door at x -1.72 with its front at z 1.27, so this foot is
  // tied to it.
  alchemy_furnace({-1.72f, 0.02f, 1.0f});
  // The two feet differ only in the sign of x, because the tests require the censers to mirror
  // each other within 0.01. The cranes differ on purpose: sooted in the east, plain bronze with a
  // red crest in the west.
  imperial_censer_and_crane({1.76f, 0.02f, -2.0f}, true, -1.0f);
  imperial_censer_and_crane({-1.76f, 0.02f, -2.0f}, false, 1.0f);
}

void WestGardenSets::bridge() {
  // An even count puts a seam at mid-length, z 2.15, so the deck reaches its crown of 0.136 there.
  // With an odd count a flat segment would cut the crown off.
  constexpr int SEGMENTS = 14;
  const float length = BRIDGE_SOUTH - BRIDGE_NORTH;
  // Gives the depth of the side faces under the deck, 0.12 at the centre and 0.3 at the ends where
  // u is 1, which draws the arch.
  auto hang = [](float z) {
    const float u = std::fabs(z - BRIDGE_CENTRE) / 0.95f;
    return 0.12f + 0.18f * u * u;
  };
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int j = 0; j < SEGMENTS; ++j) {
    const float z0 = BRIDGE_NORTH + length * float(j) / float(SEGMENTS);
    const float z1 = BRIDGE_NORTH + length * float(j + 1) / float(SEGMENTS);
    // Both ends take their height from bridge_deck, the curve the tests compare the deck with. One
    // segment's z1 is the next one's z0, so the segments join without cracks.
    const float h0 = bridge_deck(z0), h1 = bridge_deck(z1);
    auto deck = [&](float xa, float xb, glm::vec4 color) {
      facing_quad({xa, h0, z0}, {xb, h0, z0}, {xb, h1, z1}, {xa, h1, z1}, color, up);
    };
    const glm::vec4 outer = lighten(STONE, 0.05f * float(j % 2));
    deck(-1.24f, -0.42f, outer);
    deck(-0.42f, 0.42f, darken(MARBLE, j % 2 == 0 ? 0.045f : 0.015f));
    deck(0.42f, 1.24f, outer);
    for (float s : {-1.0f, 1.0f}) {
      const float x = s * 1.24f;
      facing_quad({x, h0, z0}, {x, h1, z1}, {x, h1 - hang(z1), z1}, {x, h0 - hang(z0), z0},
                  MARBLE_SHADE, {s, 0.0f, 0.0f});
      const float px = s * 1.2f;
      // The rail's top lies 0.22 over the deck and follows its slope. The side panels below run
      // from 0.03 to 0.2, leaving a slot under them and another under the rail.
      facing_quad({px - 0.038f, h0 + 0.22f, z0}, {px + 0.038f, h0 + 0.22f, z0},
                  {px + 0.038f, h1 + 0.22f, z1}, {px - 0.038f, h1 + 0.22f, z1},
                  lighten(MARBLE, 0.05f), up);
      for (float t : {-1.0f, 1.0f}) {
        const float fx = px + t * 0.032f;
        facing_quad({fx, h0 + 0.03f, z0}, {fx, h1 + 0.03f, z1}, {fx, h1 + 0.2f, z1},
                    {fx, h0 + 0.2f, z0}, t > 0.0f ? MARBLE : MARBLE_SHADE, {t, 0.0f, 0.0f});
      }
    }
  }
  for (float s : {-1.0f, 1.0f}) {
    for (int i = 0; i < 5; ++i) {
      // The posts stand at 1.24, 1.695, 2.15, 2.605 and 3.06, and rise 0.09 above the rail. The
      // test measures the rail at z 1.8, which has to stay clear of them.
      const float z = 1.24f + 1.82f * float(i) / 4.0f, h = bridge_deck(z);
      box(s * 1.2f, h, z, 0.11f, 0.31f, 0.11f, MARBLE);
      round_form({s * 1.2f, h + 0.31f, z}, 0.065f, 0.048f, 0.022f, lighten(MARBLE, 0.08f));
    }
    for (float z : {1.3f, 3.0f}) box(s * 1.26f, -0.46f, z, 0.28f, 0.52f, 0.32f, darken(STONE, 0.12f));
  }
}

}  // namespace vellmar
