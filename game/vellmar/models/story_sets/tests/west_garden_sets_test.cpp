// The five court sets read from their built vertices: the bridge's hump, the gate over the
// forecourt, the walk's steps and the open hall door, glows on what they light, the mirrored
// censers, the same mesh every time, materials, and unknown kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "game/vellmar/models/story_sets/tests/set_probe.hpp"
#include "game/vellmar/models/story_sets/west_garden_sets.hpp"

namespace vellmar {
namespace {

using testing::Bounds;
using testing::bounds_of;
using testing::pieces_of;
using testing::pieces_sized;
using testing::ray_down;
using testing::same_color;
using Sets = WestGardenSets;

const std::vector<MeshVertex>& built(std::string_view kind) {
  static std::map<std::string, Mesh, std::less<>> cache;
  auto it = cache.find(kind);
  if (it == cache.end()) {
    Sets sets;
    it = cache.emplace(std::string(kind), sets.build(kind)).first;
  }
  static const std::vector<MeshVertex> none;
  return it->second.surfaces.empty() ? none : it->second.surfaces[0].vertices;
}

TEST(PalaceSets, BridgeDeckHumpsOverTheStream) {
  const auto& garden = built("fengshui_garden");
  // On the middle lane and on an outer lane, clear of the parapets.
  for (float x : {0.2f, -0.8f}) {
    for (const auto& [z, deck] : std::array{std::pair{1.2001f, 0.038f}, std::pair{3.0999f, 0.038f},
                                            std::pair{2.15f, 0.136f}}) {
      const auto y = ray_down(garden, x, 1.0f, z);
      ASSERT_TRUE(y.has_value()) << x << " " << z;
      EXPECT_NEAR(*y, deck, 2e-4f) << x << " " << z;
    }
    // Rising steadily to the crown and falling again, along the walk's own curve.
    float last = 0.0f;
    for (float z = 1.25f; z < 3.1f; z += 0.1f) {
      const float y = *ray_down(garden, x, 1.0f, z);
      EXPECT_NEAR(y, Sets::bridge_deck(z), 2e-3f) << z;
      if (z < 2.1f) {
        EXPECT_GT(y, last) << z;
      } else if (z > 2.2f) {
        EXPECT_LT(y, last) << z;
      }
      last = y;
    }
  }
  EXPECT_NEAR(Sets::bridge_deck(1.675f), 0.087f, 1e-5f);
  // The parapet rail rides 0.22 over the deck between its posts.
  EXPECT_NEAR(*ray_down(garden, 1.2f, 1.0f, 1.8f), Sets::bridge_deck(1.8f) + 0.22f, 2e-3f);
}

TEST(PalaceSets, GateLeavesOpenNorthOfTheGateLineOverTheForecourtEdge) {
  const auto& gate = built("palace_gate");
  const auto& hall = built("palace_hall");
  const std::vector<Bounds> leaves =
      pieces_sized(gate, Sets::LACQUER_RED, {0.055f, 1.02f, 0.42f});
  ASSERT_EQ(leaves.size(), 2u);
  const std::vector<Bounds> forecourt =
      pieces_sized(hall, Sets::MARBLE_SHADE, {8.9f, 0.186f, 1.32f});
  ASSERT_EQ(forecourt.size(), 1u);
  for (const Bounds& leaf : leaves) {
    EXPECT_NEAR(std::fabs(leaf.centre().x), 0.5f, 1e-4f);
    EXPECT_LT(leaf.hi.z, Sets::GATE_LINE);
    // The forecourt's south edge passes under the leaf.
    EXPECT_LT(leaf.lo.z, forecourt[0].hi.z);
    EXPECT_GT(leaf.hi.z, forecourt[0].hi.z);
    // Studs on the face toward the passage.
    const Bounds studs = bounds_of(gate, [&](const MeshVertex& v) {
      return same_color(v.color, Sets::GILT) && v.position.y < 1.0f &&
             std::fabs(v.position.z - leaf.centre().z) < 0.25f &&
             std::fabs(std::fabs(v.position.x) - 0.468f) < 0.01f;
    });
    EXPECT_GT(studs.vertices, 0);
  }
  // Between the leaves the passage is open.
  EXPECT_NEAR(leaves[0].lo.x + leaves[1].lo.x + leaves[0].hi.x + leaves[1].hi.x, 0.0f, 1e-4f);
  EXPECT_NEAR(std::min(std::fabs(leaves[0].hi.x), std::fabs(leaves[0].lo.x)), 0.4725f, 1e-4f);
}

TEST(PalaceSets, WalkRisesUpTheStepsToTheOpenHallDoor) {
  const auto& hall = built("palace_hall");
  // The gate terrace steps to 0.186.
  for (const auto& [z, top] : std::array{std::pair{-3.4f, 0.08775f}, std::pair{-3.56f, 0.1205f},
                                         std::pair{-3.72f, 0.15325f}, std::pair{-3.88f, 0.186f}}) {
    const auto y = ray_down(hall, 0.3f, 1.0f, z);
    ASSERT_TRUE(y.has_value()) << z;
    EXPECT_NEAR(*y, top, 1e-4f) << z;
  }
  // Five stairs from z -4.84 to -5.44 up to the terrace's 0.468 (paving slabs cover the top).
  for (int k = 0; k < 5; ++k) {
    const float top = 0.23f + 0.238f * float(k + 1) / 5.0f;
    const glm::vec4 c = k % 2 == 1 ? darken(Sets::MARBLE, 0.025f) : Sets::MARBLE;
    const std::vector<Bounds> step = pieces_sized(hall, c, {1.92f, top - 0.18f, 0.17f});
    ASSERT_EQ(step.size(), 1u) << k;
    EXPECT_NEAR(step[0].centre().z, -4.84f - 0.15f * float(k), 1e-4f);
    EXPECT_NEAR(step[0].hi.y, top, 1e-5f);
  }
  EXPECT_NEAR(*ray_down(hall, 0.6f, 1.0f, -4.84f), 0.2776f, 1e-4f);
  EXPECT_NEAR(*ray_down(hall, 1.2f, 1.0f, -5.6f), 0.468f, 1e-4f);  // between the slabs
  // The two door leaves stand in the door line with the middle open onto the dark hall.
  const std::vector<Bounds> leaves = pieces_sized(hall, Sets::LACQUER_RED, {0.28f, 0.98f, 0.055f});
  ASSERT_EQ(leaves.size(), 2u);
  for (const Bounds& leaf : leaves) {
    EXPECT_NEAR(leaf.centre().z, Sets::HALL_DOOR_LINE, 1e-4f);
    EXPECT_NEAR(std::min(std::fabs(leaf.lo.x), std::fabs(leaf.hi.x)), 0.32f, 1e-4f);
    EXPECT_NEAR(leaf.lo.y, Sets::HALL_FLOOR + 0.08f, 1e-4f);
  }
  // Nothing stands in the doorway between the leaves, down to the interior.
  const glm::vec3 lo(-0.31f, Sets::HALL_FLOOR + 0.1f, -5.88f), hi(0.31f, Sets::HALL_FLOOR + 1.0f, -5.3f);
  int blocking = 0;
  for (std::size_t i = 0; i + 2 < hall.size(); i += 3) {
    glm::vec3 a = hall[i].position, b = a;
    for (std::size_t k = 1; k < 3; ++k) {
      a = glm::min(a, hall[i + k].position);
      b = glm::max(b, hall[i + k].position);
    }
    blocking += glm::all(glm::lessThan(a, hi)) && glm::all(glm::greaterThan(b, lo));
  }
  EXPECT_EQ(blocking, 0);
  // The upper storey stands on U.
  EXPECT_EQ(pieces_sized(hall, darken(Sets::PALACE_RED, 0.06f), {4.32f, 0.46f, 1.62f}).size(), 1u);
  const Bounds upper = pieces_sized(hall, darken(Sets::PALACE_RED, 0.06f), {4.32f, 0.46f, 1.62f})[0];
  EXPECT_NEAR(upper.lo.y, Sets::UPPER_STOREY, 1e-5f);
}

TEST(PalaceSets, CourtAnchorsStandWhereTheWalkExpectsThem) {
  const auto& garden = built("fengshui_garden");
  const auto& wings = built("courtyard_wings");
  // The furnace's fire faces the path at z 1.27 in front of its door.
  const std::vector<Bounds> door =
      pieces_sized(garden, Sets::BRONZE_SOOT, {0.14f, 0.11f, 0.06f});
  ASSERT_EQ(door.size(), 1u);
  EXPECT_NEAR(door[0].hi.z, 1.27f, 1e-4f);
  EXPECT_NEAR(door[0].centre().x, -1.72f, 1e-4f);
  // The east censer's embers 0.534 above its foot.
  const std::vector<Bounds> embers = pieces_of(garden, Sets::EMBER);
  int censer_embers = 0;
  for (const Bounds& e : embers) {
    if (std::fabs(e.centre().z + 2.0f) < 1e-3f) {
      EXPECT_NEAR(e.lo.y, 0.02f + 0.534f, 1e-5f);
      EXPECT_NEAR(std::fabs(e.centre().x), 1.76f, 0.02f);
      ++censer_embers;
    }
  }
  EXPECT_EQ(censer_embers, 2);
  // The east wing's door.
  const std::vector<Bounds> wing_door = pieces_sized(wings, Sets::LACQUER_RED, {0.06f, 0.84f, 0.44f});
  ASSERT_EQ(wing_door.size(), 1u);
  EXPECT_NEAR(wing_door[0].centre().x, 2.73f, 1e-4f);
  EXPECT_NEAR(wing_door[0].centre().z, -0.35f, 1e-4f);
  // The kerbs keep the path: nothing of the garden stands on |x| < 1.4 south of the bridge.
  const Bounds on_path = bounds_of(garden, [](const MeshVertex& v) {
    return std::fabs(v.position.x) < 1.4f && v.position.z > 3.3f && v.position.y > 0.02f;
  });
  EXPECT_TRUE(on_path.empty());
}

TEST(PalaceSets, EveryGlowLiesOnThePartItLights) {
  const auto& glows = built("lantern_glows");
  // What glows light: lantern paper and light chambers (lit themselves, for the glows inside
  // them cannot be seen), window paper, the dark doorway, fire.
  const std::array<glm::vec4, 4> lit = {Sets::LANTERN_LIT, color_hex("e9c77f"),
                                        color_hex("6b4124"), Sets::EMBER};
  std::vector<Bounds> parts;
  for (std::string_view kind : {"palace_gate", "palace_hall", "courtyard_wings", "fengshui_garden"}) {
    for (glm::vec4 c : lit) {
      for (const Bounds& b : pieces_of(built(kind), c)) parts.push_back(b);
    }
  }
  const std::array<glm::vec4, 6> colors = {color_hex("ffe39a"), color_hex("ffd87c"),
                                           color_hex("ffd67a"), color_hex("d4924b"),
                                           color_hex("ff8a3d"), color_hex("ee7c34")};
  std::vector<Bounds> shapes;
  for (glm::vec4 c : colors) {
    for (const Bounds& b : pieces_of(glows, c)) shapes.push_back(b);
  }
  EXPECT_EQ(shapes.size(), 16u);
  int vertices = 0;
  for (const Bounds& glow : shapes) {
    vertices += glow.vertices;
    const bool on_part = std::any_of(parts.begin(), parts.end(), [&](const Bounds& part) {
      return part.holds(glow, 0.02f + 1e-4f);
    });
    EXPECT_TRUE(on_part) << glow.centre().x << " " << glow.centre().y << " " << glow.centre().z;
  }
  EXPECT_EQ(vertices, int(glows.size()));  // every glow vertex is in one of the shapes
  // The gate's two lanterns stay dark.
  const std::vector<Bounds> gate_lanterns = pieces_of(built("palace_gate"), Sets::LANTERN_WARM);
  ASSERT_EQ(gate_lanterns.size(), 2u);
  for (const Bounds& lantern : gate_lanterns) {
    for (const Bounds& glow : shapes) EXPECT_FALSE(lantern.holds(glow, 0.05f));
  }
  EXPECT_TRUE(pieces_of(built("palace_gate"), Sets::LANTERN_LIT).empty());
  // Every other lantern burns: the hall door's two, the east wing's, the west pavilion's and the
  // six stone lanterns, their paper and chambers lit and nothing of them left unlit.
  std::vector<Bounds> burning;
  for (std::string_view kind : {"palace_hall", "courtyard_wings", "fengshui_garden"}) {
    for (const Bounds& b : pieces_of(built(kind), Sets::LANTERN_LIT)) burning.push_back(b);
    EXPECT_TRUE(pieces_of(built(kind), Sets::LANTERN_WARM).empty()) << kind;
  }
  EXPECT_EQ(burning.size(), 10u);
  EXPECT_LT(Sets::LANTERN_LIT.a, 1.0f) << "a glowing colour";
  EXPECT_EQ(glm::vec3(Sets::LANTERN_LIT), glm::vec3(Sets::LANTERN_WARM)) << "the same paper";
}

TEST(PalaceSets, CensersMirrorEachOtherButTheirCranes) {
  const auto& garden = built("fengshui_garden");
  // Everything of a censer with its crane, in a window that holds nothing else of the garden.
  auto censer = [&](float s) {
    return bounds_of(garden, [&](const MeshVertex& v) {
      return std::fabs(v.position.x - s * 1.76f) < 0.56f && v.position.z > -2.5f &&
             v.position.z < -1.35f;
    });
  };
  const Bounds east = censer(1.0f), west = censer(-1.0f);
  EXPECT_NEAR(east.lo.x, -west.hi.x, 0.01f);
  EXPECT_NEAR(east.hi.x, -west.lo.x, 0.01f);
  for (int a : {1, 2}) {
    EXPECT_NEAR(east.lo[a], west.lo[a], 0.01f);
    EXPECT_NEAR(east.hi[a], west.hi[a], 0.01f);
  }
  // The crane stands mirror vertex for vertex.
  auto stand = [&](float s) {
    const glm::vec2 at(s * (1.76f - 0.38f), -2.0f + 0.32f);
    std::vector<glm::vec3> out;
    for (const MeshVertex& v : garden) {
      const bool marble = same_color(v.color, Sets::MARBLE_SHADE) ||
                          same_color(v.color, lighten(Sets::MARBLE, 0.04f));
      if (!marble || v.position.y > 0.02f + 0.09f + 1e-4f ||
          glm::distance(glm::vec2(v.position.x, v.position.z), at) > 0.17f)
        continue;
      out.push_back({s * v.position.x, v.position.y, v.position.z});
    }
    return out;
  };
  const auto east_stand = stand(1.0f);
  auto west_stand = stand(-1.0f);
  EXPECT_GT(east_stand.size(), 100u);
  ASSERT_EQ(east_stand.size(), west_stand.size());
  for (glm::vec3 p : east_stand) {
    const auto match = std::find_if(west_stand.begin(), west_stand.end(),
                                    [&](glm::vec3 q) { return glm::distance(p, q) < 1e-4f; });
    ASSERT_NE(match, west_stand.end()) << p.x << " " << p.y << " " << p.z;
    west_stand.erase(match);
  }
  // East sooted, west plain bronze with its red crest and gilt beak.
  // Above the censer's own gilt, around the crane's head.
  auto in = [&](float s, glm::vec4 c) {
    return bounds_of(garden, [&](const MeshVertex& v) {
      return same_color(v.color, c) && std::fabs(v.position.x - s * 1.4f) < 0.3f &&
             std::fabs(v.position.z + 1.68f) < 0.3f && v.position.y > 0.63f;
    });
  };
  EXPECT_TRUE(in(1.0f, color_hex("9a3d30")).empty());
  EXPECT_FALSE(in(-1.0f, color_hex("9a3d30")).empty());
  EXPECT_FALSE(in(-1.0f, Sets::GILT).empty());
  EXPECT_FALSE(in(1.0f, lighten(Sets::BRONZE_SOOT, 0.2f)).empty());
  // Both face outward and south: the beak lies out from the crane's neck.
  const Bounds west_beak = in(-1.0f, Sets::GILT);
  EXPECT_LT(west_beak.centre().x, -1.38f);
  EXPECT_GT(west_beak.centre().z, -1.68f);
}

TEST(PalaceSets, KindsAreTheSameEveryTimeAndUnknownKindsEmpty) {
  Sets reused;
  for (std::string_view kind : Sets::KINDS) {
    Sets fresh;
    const Mesh a = fresh.build(kind);
    const Mesh b = reused.build(kind);
    const Mesh c = reused.build(kind);
    ASSERT_EQ(a.surfaces.size(), 1u) << kind;
    EXPECT_GT(a.triangle_count(), 100u) << kind;
    for (const Mesh* other : {&b, &c}) {
      ASSERT_EQ(other->surfaces.size(), 1u);
      const auto& x = a.surfaces[0].vertices;
      const auto& y = other->surfaces[0].vertices;
      ASSERT_EQ(x.size(), y.size()) << kind;
      EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), [](const MeshVertex& p, const MeshVertex& q) {
        return p.position == q.position && p.normal == q.normal && p.color == q.color;
      })) << kind;
    }
    EXPECT_EQ(reused.origin, glm::vec3(0.0f)) << kind;
    const MaterialDescription& m = a.surfaces[0].material;
    if (kind == "lantern_glows") {
      EXPECT_EQ(m, Sets::glow_material());
      EXPECT_FALSE(m.shared);  // a material of its own
      EXPECT_TRUE(m.both_faces);
      EXPECT_NE(m.shader, architecture_material().shader);
    } else {
      EXPECT_EQ(m, architecture_material()) << kind;
    }
  }
  // A builder left moved by the caller still builds from a zero origin.
  Sets moved;
  moved.origin = glm::vec3(3.0f, 1.0f, -2.0f);
  const Mesh gate = moved.build("palace_gate");
  Sets fresh;
  EXPECT_EQ(gate.surfaces[0].vertices.size(), fresh.build("palace_gate").surfaces[0].vertices.size());
  EXPECT_NEAR(bounds_of(gate.surfaces[0].vertices, [](const MeshVertex&) { return true; }).centre().x,
              0.0f, 1e-4f);
  for (std::string_view kind : {"", "palace", "Palace_Gate", "audience_chamber"}) {
    Sets sets;
    EXPECT_EQ(sets.build(kind).triangle_count(), 0u) << kind;
  }
}

}  // namespace
}  // namespace vellmar
