// Hand-held models: which model key an item shows and what each model is built from.
#include "game/vellmar/models/equipment/hand_tools.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <set>

#include "engine/render/primitives.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

// Checks the hand-held models from the outside: carry_key turns an item id into a model key, and
// make turns a key into a ModelGroup whose parts are then looked up by name, measured and compared
// by colour. Each test opens a VillageScope first and holds it to its end. The part library set
// through use_part_library outlasts the call that sets it, so the hat test clears it again; the
// key and size tables expect hats with no library present.
TEST(HandToolsTest, CarryKeys) {
  testing::VillageScope config;
  struct Case {
    const char* item;
    const char* key;
  };
  const Case cases[] = {
      {"", ""},
      {"wood_axe", "wood_axe"},
      {"steel_hoe", "steel_hoe"},
      {"hoe", "hoe"},
      {"scythe", "scythe"},
      {"iron_pick", "iron_pick"},
      {"bronze_blade", "bronze_blade"},
      {"bow", "bow"},
      {"watering_can", "watering_can"},
      {"fishing_rod", "fishing_rod"},
      {"hammer", "hammer"},
      {"armor", "armor"},
      // No part library here: a hat falls through to a hafted tool with the plain blade.
      {"cap", "cap"},
      {"crest_helm", "crest_helm"},
      {"coal", "coal"},
      {"brick", "brick"},
      {"wood", "wood"},    // packed as timber
      {"hay", "hay"},      // packed as a bale
      {"paddy", "pouch"},  // packed as a sack
      {"jade_pendant", "pouch"},
      {"no_such_item", "pouch"},
  };
  // The item id is streamed into each check because the loop would otherwise not show which row
  // failed. EXPECT lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(HandTools::carry_key(c.item), c.key) << c.item;
}

// Returns a reference into `g`, so the group must be a named local that outlives it. A missing
// name is reported as a failure and answered with a static empty part, which lets the test go on
// without following a null pointer.
const ModelPart& part(const ModelGroup& g, const char* name) {
  const ModelPart* p = g.find(name);
  EXPECT_NE(p, nullptr) << g.name << " has no " << name;
  static const ModelPart none;
  return p ? *p : none;
}

// A part with no material override reads as black, so comparing it with a tint fails as an
// ordinary mismatch.
engine::Color albedo(const ModelPart& p) {
  return p.node.material_override ? p.node.material_override->albedo : engine::BLACK;
}

// The model's parts' bounds after their transforms, and its vertices.
engine::Aabb bounds(const ModelGroup& g, std::size_t* vertices) {
  // Each vertex is transformed before it joins the box. Transforming only the corners of the
  // mesh's own box would give too large a result for turned parts. Parts without a mesh add
  // nothing, and `vertices` must point to a real counter, which is reset here.
  engine::Aabb box;
  *vertices = 0;
  for (const ModelPart& p : g.parts) {
    if (!p.node.mesh) continue;
    *vertices += p.node.mesh->data().positions.size();
    for (engine::Vec3 v : p.node.mesh->data().positions)
      box.add(engine::transform_point(p.node.transform, v));
  }
  return box;
}

TEST(HandToolsTest, ToolParts) {
  testing::VillageScope config;
  // Sets compare which names occur, not how often: ModelSizes counts seven parts in the same rod,
  // but only five distinct names are expected here. Passing false must drop exactly the line and
  // the float.
  std::set<std::string> stowed, bare;
  for (const ModelPart& p : HandTools::make("fishing_rod").parts) stowed.insert(p.node.name);
  for (const ModelPart& p : HandTools::make("fishing_rod", false).parts) bare.insert(p.node.name);
  EXPECT_EQ(stowed, (std::set<std::string>{"pole", "grip", "node_ring", "line", "float"}));
  EXPECT_EQ(bare, (std::set<std::string>{"pole", "grip", "node_ring"}));

  const ModelGroup wood_hoe = HandTools::make("wood_hoe");
  EXPECT_EQ(wood_hoe.name, "wood_hoe");
  // The haft is 0.98 long and its top lands at y = 0.74 after the transform, so its foot is at
  // 0.74 - 0.98 = -0.24, the lowest y ModelSizes expects for wood_hoe.
  const engine::Aabb haft = part(wood_hoe, "haft").node.mesh->bounds();
  EXPECT_NEAR(haft.max.y - haft.min.y, 0.98f, 1e-5f);
  EXPECT_NEAR(engine::transform_point(part(wood_hoe, "haft").node.transform, haft.max).y, 0.74f,
              1e-5f);
  // Tool tints are the colours as given, not converted.
  EXPECT_EQ(albedo(part(wood_hoe, "blade")), engine::Color::rgb8(0x426275));
  const ModelGroup bronze_hoe = HandTools::make("bronze_hoe");
  EXPECT_EQ(albedo(part(bronze_hoe, "blade")), engine::Color::rgb8(0xb98c63));
  EXPECT_FLOAT_EQ(part(wood_hoe, "blade").node.material_override->roughness, 0.86f);

  // The work heads' back caps carry the head tint in their vertices.
  struct Head {
    const char* kind;
    std::uint32_t tint;
  };
  for (const Head& h : {Head{"wood_pick", 0x807b6c}, Head{"iron_pick", 0x667481},
                        Head{"wood_axe", 0xaa7548}, Head{"steel_axe", 0x8ca7ae}}) {
    const ModelGroup tool = HandTools::make(h.kind);
    const ModelPart& head = part(tool, "head");
    // These two asserts stop the test before the mesh and kit material are followed, which also
    // covers the empty part returned when there is no head.
    ASSERT_TRUE(head.node.mesh) << h.kind;
    ASSERT_TRUE(head.kit_material) << h.kind;
    EXPECT_EQ(head.kit_material->shader, "architecture");
    // Vertex colours are floats, so each channel is rounded back to 0..255 and packed as 0xRRGGBB
    // to be compared exactly. For 0x807b6c, red is stored as 128 / 255, rounds back to 128 and is
    // shifted into the top byte. The tint needs to occur among the colours, not to be the only
    // one.
    std::set<std::uint32_t> colours;
    for (engine::Color c : head.node.mesh->data().colors)
      colours.insert(static_cast<std::uint32_t>(std::lround(c.r * 255)) << 16 |
                     static_cast<std::uint32_t>(std::lround(c.g * 255)) << 8 |
                     static_cast<std::uint32_t>(std::lround(c.b * 255)));
    EXPECT_TRUE(colours.count(h.tint)) << h.kind;
  }
  const ModelGroup hammer = HandTools::make("hammer");
  EXPECT_EQ(albedo(part(hammer, "head")), engine::Color::rgb8(0xae8955));
  EXPECT_EQ(albedo(part(hammer, "band")), engine::Color::rgb8(0x59432f));
  // The group gets its own name because `scythe` below is a reference into it; a temporary would
  // be gone by the next line.
  const ModelGroup scythe_model = HandTools::make("scythe");
  const ModelPart& scythe = part(scythe_model, "blade");
  EXPECT_EQ(albedo(scythe), engine::Color::rgb8(0x9eb7b8));
  EXPECT_EQ(scythe.node.material_override->cull, engine::CullMode::NONE);

  const ModelGroup iron = HandTools::make("iron"), brick = HandTools::make("brick"),
                   coal = HandTools::make("coal"), copper = HandTools::make("copper_ore");
  EXPECT_GT(part(iron, "ingot").node.material_override->metallic, 0.0f);
  EXPECT_EQ(part(brick, "brick").node.material_override->metallic, 0.0f);
  EXPECT_EQ(albedo(part(coal, "lump")), engine::Color::rgb8(0x8f9599));  // no tint of its own
  EXPECT_EQ(albedo(part(copper, "lump")), engine::Color::rgb8(0xb87345));

  // A model goes into a world as a group node named after its kind over its parts.
  engine::World world;
  // One group node is added on top of one node per part, so the can's five parts make six nodes in
  // a world that was empty before.
  const ModelGroup can = HandTools::make("watering_can");
  const engine::NodeId id = can.add_to(world, 0);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(world.node(id)->name, "watering_can");
  EXPECT_EQ(world.node_count(), 1 + can.parts.size());
}

TEST(HandToolsTest, HatsComeFromTheFiguresHeadParts) {
  testing::VillageScope config;
  std::string asked;
  HandTools::use_part_library([&](std::string_view part) -> std::shared_ptr<engine::Mesh> {
    asked = std::string(part);
    if (part != "Headwear_H02") return nullptr;
    // The box is centred at (0, 1.6, 0.1), far from where the finished hat belongs, so the checks
    // below fail if the builder scales the part without also moving it.
    engine::MeshData box = engine::box_mesh({0.4f, 0.2f, 0.4f});
    for (engine::Vec3& p : box.positions) p = p + engine::Vec3{0.0f, 1.6f, 0.1f};  // on the head
    return engine::Mesh::make(std::move(box));
  });
  const ModelGroup helm = HandTools::make("helm");
  // Cleared directly after the build and before the ASSERT, which could leave the test early with
  // the library still set. The `straw` check at the end also depends on there being no library.
  HandTools::use_part_library({});
  EXPECT_EQ(asked, "Headwear_H02");
  ASSERT_EQ(helm.parts.size(), 1u);
  std::size_t vertices = 0;
  const engine::Aabb b = bounds(helm, &vertices);
  // Scaled to 0.62 with its bounding box centred at (0, -0.08, 0.03).
  EXPECT_NEAR(b.max.x - b.min.x, 0.4f * 0.62f, 1e-5f);
  // The height 0.2 shrinks to 0.2 * 0.62 = 0.124, so centring it at -0.08 puts the hat between y =
  // -0.142 and -0.018.
  EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, -0.08f, 1e-5f);
  EXPECT_NEAR((b.min.z + b.max.z) * 0.5f, 0.03f, 1e-5f);
  // Without a part the hat falls through to the later rules.
  EXPECT_NE(HandTools::make("straw").find("haft"), nullptr);
}

TEST(HandToolsTest, ModelSizes) {
  testing::VillageScope config;
  // The counts catch a piece that was added, lost or given another number of segments, while the
  // two corners catch one that moved or changed size. A deliberate change to a builder needs its
  // row updated in step.
  struct Case {
    const char* key;
    std::size_t parts, vertices;
    engine::Vec3 lo, hi;
  };
  const Case cases[] = {
      {"pouch", 1, 1272, {-0.1120f, -0.2360f, -0.0960f}, {0.1120f, -0.0020f, 0.0960f}},
      {"sword", 1, 744, {-0.0320f, -0.2850f, -0.1055f}, {0.0320f, 0.8300f, 0.1055f}},
      {"steel_blade", 1, 1035, {-0.0660f, -0.2769f, -0.0580f}, {0.0660f, 0.9070f, 0.1220f}},
      {"bow", 1, 1656, {-0.0240f, -0.5231f, -0.1676f}, {0.0240f, 0.5231f, 0.0240f}},
      {"armor", 1, 5856, {-0.1214f, -0.1158f, -0.0875f}, {0.1214f, 0.0921f, 0.0920f}},
      {"brick", 1, 24, {-0.0550f, -0.0825f, -0.0800f}, {0.0550f, -0.0175f, 0.1400f}},
      {"iron", 1, 24, {-0.0475f, -0.0775f, -0.0650f}, {0.0475f, -0.0225f, 0.1250f}},
      {"coal", 1, 32, {-0.0830f, -0.1215f, -0.0462f}, {0.0921f, 0.0015f, 0.1062f}},
      {"wood", 1, 150, {-0.0823f, -0.0644f, -0.1312f}, {0.1070f, 0.0330f, 0.1891f}},
      {"hay", 1, 90, {-0.1036f, -0.0711f, -0.1032f}, {0.1036f, 0.0521f, 0.1432f}},
      {"watering_can", 5, 505, {-0.1250f, -0.2850f, -0.1250f}, {0.1250f, 0.0480f, 0.2910f}},
      {"fishing_rod", 7, 533, {-0.0360f, -0.1000f, -0.0340f}, {0.0360f, 1.1600f, 0.0960f}},
      {"wood_hoe", 3, 98, {-0.1220f, -0.2400f, -0.0460f}, {0.1220f, 0.7830f, 0.2550f}},
      {"iron_axe", 6, 284, {-0.0520f, -0.1100f, -0.0950f}, {0.0520f, 0.6440f, 0.2650f}},
      {"wood_pick", 6, 308, {-0.0520f, -0.1100f, -0.1650f}, {0.0520f, 0.6980f, 0.3100f}},
      {"scythe", 3, 242, {-0.0440f, -0.1100f, -0.0460f}, {0.0440f, 0.6569f, 0.5200f}},
      {"hammer", 5, 134, {-0.0925f, -0.1100f, -0.1625f}, {0.0925f, 0.5775f, 0.1625f}},
      // No part library here: a hat falls through to a hafted tool with the plain blade.
      {"cap", 3, 80, {-0.0450f, -0.1100f, -0.0460f}, {0.0450f, 0.6250f, 0.2300f}},
  };
  // The expected corners are written to four decimals, so the tolerance of 1e-4 takes up their
  // rounding.
  for (const Case& c : cases) {
    const ModelGroup g = HandTools::make(c.key);
    std::size_t vertices = 0;
    const engine::Aabb b = bounds(g, &vertices);
    EXPECT_EQ(g.parts.size(), c.parts) << c.key;
    EXPECT_EQ(vertices, c.vertices) << c.key;
    EXPECT_NEAR(b.min.x, c.lo.x, 1e-4f) << c.key;
    EXPECT_NEAR(b.min.y, c.lo.y, 1e-4f) << c.key;
    EXPECT_NEAR(b.min.z, c.lo.z, 1e-4f) << c.key;
    EXPECT_NEAR(b.max.x, c.hi.x, 1e-4f) << c.key;
    EXPECT_NEAR(b.max.y, c.hi.y, 1e-4f) << c.key;
    EXPECT_NEAR(b.max.z, c.hi.z, 1e-4f) << c.key;
  }
}

}  // namespace
}  // namespace vellmar
