// The model factory: the route of every edge case, the building table's dispatch, determinism
// and the embankments.
#include "game/vellmar/models/kit/model_factory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <glm/common.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_building.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/generated/code/vl_ground.hpp"
#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/buildings/granary_model.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/testing/item_rows.hpp"

namespace vellmar {
namespace {

// Checks the model factory by holding what it returns against meshes built directly on the kit.
// Two meshes match when their surfaces agree in number, order, material and the raw bytes of every
// vertex, so the reference builders must add their shapes in the factory's order. The fixture
// loads the shipped catalogue before and after each test, because routes depend on its building
// table and one test swaps that table for an empty one.
bool same_bytes(const Mesh& a, const Mesh& b) {
  if (a.surfaces.size() != b.surfaces.size()) return false;
  for (std::size_t s = 0; s < a.surfaces.size(); ++s) {
    const auto& va = a.surfaces[s].vertices;
    const auto& vb = b.surfaces[s].vertices;
    if (va.size() != vb.size() || a.surfaces[s].material != b.surfaces[s].material) return false;
    if (!va.empty() && std::memcmp(va.data(), vb.data(), va.size() * sizeof(MeshVertex)) != 0) {
      return false;
    }
  }
  return true;
}

// Reference for the fallback model, built straight on the kit so that it needs no catalogue. The
// second form starts at y = 0.16, the top of the first. With 10 sides, each form gives 20 side and
// 10 lid triangles, 60 in all.
Mesh well() {
  VillageMesh kit;
  kit.round_form({0, 0, 0}, 0.16f, 0.21f, 0.23f, VillageMesh::STONE, 10);
  kit.round_form({0, 0.16f, 0}, 0.005f, 0.16f, 0.16f, color_hex("586c68"), 10);
  return kit.commit();
}

// The landscape's wall segment: a stone block with three merlons.
Mesh wall_segment() {
  // Four boxes of 10 triangles, 40 in all. The merlons stand on the block's top at y = 0.66 and
  // reach 0.78; their order from -x to +x matters because the comparison goes byte by byte.
  VillageMesh kit;
  kit.box(0, 0, 0, 0.98f, 0.66f, 0.38f, VillageMesh::STONE);
  for (float x : {-0.32f, 0.0f, 0.32f}) {
    kit.box(x, 0.66f, 0, 0.2f, 0.12f, 0.37f, VillageMesh::STONE);
  }
  return kit.commit();
}

class ModelFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Catalog::init(); }  // the shipped building table
  // The catalogue is program-wide state, so a test that replaced it must not leave its rows to
  // whatever runs next in the same process.
  void TearDown() override { Catalog::init(); }
};

TEST_F(ModelFactoryTest, RoutesOfTheEdgeCases) {
  // Differs from a fresh grass_material() by one value, so the comparison with r.material fails if
  // the route ignores the caller's paint and makes its own.
  const MaterialDescription paint = [] {
    MaterialDescription m = grass_material();
    m.values["sway"] = {0.5f};
    return m;
  }();
  struct Case {
    const char* kind;
    int variant;
    ModelBuilder builder;
    int step;
    const char* shader;
    const MaterialDescription* paint = nullptr;
  };
  const Case cases[] = {
      {"bridge", 0, ModelBuilder::CROSSING, 4, "architecture"},
      {"bridge", -1, ModelBuilder::CROSSING, 4, "architecture"},
      {"bridge", 5, ModelBuilder::CROSSING, 4, "architecture"},
      {"arch", 3, ModelBuilder::CROSSING, 4, "architecture"},
      {"water_pestle", 0, ModelBuilder::WATERWORKS, 5, "architecture"},
      {"water_pestle", -1, ModelBuilder::WATERWORKS, 5, "architecture"},
      {"irrigator", -1, ModelBuilder::WATERWORKS, 5, "architecture"},
      {"locker", 0, ModelBuilder::LOCKER, 6, "architecture"},
      {"locker_base", 0, ModelBuilder::LOCKER_BASE, 6, "architecture"},
      {"locker_lid", 0, ModelBuilder::LOCKER_LID, 6, "architecture"},
      {"warehouse", -2, ModelBuilder::GRANARY, 7, "architecture"},
      {"warehouse", 0, ModelBuilder::HOUSE, 8, "architecture"},
      {"wall", 0, ModelBuilder::LANDSCAPE, 9, "architecture"},
      {"tree", 3, ModelBuilder::LANDSCAPE, 9, "evergreen_foliage"},
      {"tree", 4, ModelBuilder::LANDSCAPE, 9, "seasonal_foliage"},
      {"tree", -3, ModelBuilder::LANDSCAPE, 9, "evergreen_foliage"},
      {"tree", -1, ModelBuilder::LANDSCAPE, 9, "seasonal_foliage"},
      {"giant_tree", 6, ModelBuilder::LANDSCAPE, 9, "evergreen_foliage"},
      {"bush", 3, ModelBuilder::LANDSCAPE, 9, "seasonal_foliage"},
      {"bamboo", 1, ModelBuilder::LANDSCAPE, 9, "evergreen_foliage"},
      {"weed", 2, ModelBuilder::LANDSCAPE, 9, "ground_flora"},
      {"weed", 2, ModelBuilder::LANDSCAPE, 9, "ground_flora", &paint},
      {"well", 0, ModelBuilder::LANDSCAPE, 9, "architecture"},
      {"stump", 0, ModelBuilder::LANDSCAPE, 9, "architecture"},
      {"lode_copper_ore", 2, ModelBuilder::LODE, 1, ""},
      {"ruin", 0, ModelBuilder::RUIN, 2, ""},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.kind) + " " + std::to_string(c.variant);
    const ModelRoute r = model_route(c.kind, 1, c.variant, c.paint);
    EXPECT_EQ(r.builder, c.builder) << what;
    EXPECT_EQ(r.step, c.step) << what;
    EXPECT_EQ(r.material.shader, c.shader) << what;
    // Lodes and ruins, steps 1 and 2, are expected without a seed; the rows with a later step must
    // have one.
    EXPECT_EQ(r.seeded, c.step > 2) << what;
    if (c.paint) {
      EXPECT_EQ(r.material, paint) << what;
    }
  }
  // For a bridge the variant is the cell count; 0 and -1 name no usable length and give 2.
  EXPECT_EQ(model_route("bridge", 1, 0).cells, 2);
  EXPECT_EQ(model_route("bridge", 1, -1).cells, 2);
  EXPECT_EQ(model_route("bridge", 1, 5).cells, 5);
  EXPECT_FALSE(model_route("bridge", 1, 5).arch);
  EXPECT_TRUE(model_route("arch", 1, 5).arch);
  EXPECT_FALSE(model_route("water_pestle", 1, 0).moving_piece);
  EXPECT_TRUE(model_route("water_pestle", 1, -1).moving_piece);
  EXPECT_EQ(model_route("water_pestle", 1, -1).pivot, glm::vec3(-0.1f, 0.253f, 0.0f));
  EXPECT_EQ(model_route("irrigator", 1, -1).pivot, glm::vec3(0.39f, 0.224f, 0.0f));
  EXPECT_EQ(model_route("lode_copper_ore", 1, 2).mineral, "copper_ore");
  const MaterialDescription own = model_route("weed", 1, 0).material;
  EXPECT_FALSE(own.shared);
  EXPECT_EQ(own.textures.at("atlas"), GROUND_FLORA_ATLAS);
  // The seed is the kind's stable hash plus the variant, whatever the level.
  EXPECT_EQ(model_route("home", 1, 4).seed, std::uint64_t(engine::stable_hash("home")) + 4);
  EXPECT_EQ(model_route("home", 3, 4).seed, model_route("home", 1, 4).seed);
  // The variant is added in unsigned 64-bit arithmetic, so -1 means one below the hash, wrapping
  // at zero rather than going negative.
  EXPECT_EQ(model_route("tree", 1, -1).seed, std::uint64_t(engine::stable_hash("tree")) - 1);
}

TEST_F(ModelFactoryTest, MeshesOfTheEdgeCases) {
  Mesh granary = VillageMesh::make("warehouse", 2, VillageMesh::GRANARY_VARIANT);
  VillageMesh kit;
  granary_model::build(kit, 2);
  EXPECT_TRUE(same_bytes(granary, kit.commit()));
  EXPECT_TRUE(same_bytes(VillageMesh::make("well"), well()));
  // No building builder for walls: the landscape's wall segment.
  EXPECT_TRUE(same_bytes(VillageMesh::make("wall"), wall_segment()));
  EXPECT_TRUE(same_bytes(VillageMesh::make("lode_copper_ore", 1, 2),
                         VillageMesh::make("lode_copper_ore", 1, 2)));
  // A lode has two surfaces, where the building table's kinds are held to one, so code that reads
  // surfaces[0] alone sees just part of it.
  EXPECT_EQ(VillageMesh::make("lode_copper_ore", 1, 2).surfaces.size(), 2u);
  const Mesh home = VillageMesh::make("home", 2);
  VillageMesh dwelling_kit;
  dwelling(dwelling_kit, 2);
  EXPECT_TRUE(same_bytes(home, dwelling_kit.commit()));
  ASSERT_EQ(VillageMesh::make("tree", 1, 3).surfaces.size(), 1u);
  EXPECT_EQ(&architecture_material(), &architecture_material());
  EXPECT_EQ(VillageMesh::make("cargo_boat").triangle_count(), 200u);  // hull, decks, battens
}

// Runs in two halves, first with the shipped table and then with no rows at all. The ids are
// copied into `kinds` before the catalogue is replaced, so the second half still walks the same
// list.
TEST_F(ModelFactoryTest, EveryKindOfTheBuildingTableIsDispatched) {
  const nlohmann::json rows = ConfigDB::read_table("vl_tbbuilding");
  ASSERT_GE(rows.size(), 20u);
  std::vector<std::string> kinds;
  for (const auto& row : rows) kinds.push_back(row.at("id").get<std::string>());
  // Expected step of a kind at variant 0. The warehouse therefore counts as an ordinary building
  // at 8, not as the granary at 7, and a wall, which has no building builder, drops to the
  // landscape at 9.
  auto expected_step = [](const std::string& k) {
    if (k == "bridge" || k == "arch") return 4;
    if (k == "water_pestle" || k == "irrigator") return 5;
    if (k == "locker") return 6;
    return k == "wall" ? 9 : 8;
  };
  const std::set<std::string> own_models = {"home", "smith", "kiln", "manor", "market",
                                            "pasture"};
  for (const std::string& k : kinds) {
    EXPECT_EQ(model_route(k, 1, 0).step, expected_step(k)) << k;
    for (int level = 1; level <= 3; ++level) {
      const Mesh mesh = VillageMesh::make(k, level, 0);
      ASSERT_EQ(mesh.surfaces.size(), 1u) << k;
      if (own_models.count(k)) {
        // A single box has 10 triangles, so more than 10 rules out a model that is one bare box.
        EXPECT_GT(mesh.triangle_count(), 10u) << k << " " << level;
      }
    }
  }
  // An empty catalogue: every kind that steps 1 to 7 do not catch becomes the well.
  Catalog::init(testing::rows_of<VlTbBuilding>("tbBuilding", {}),
                testing::rows_of<VlTbItem>("tbItem", {}), testing::rows_of<VlTbRaid>("tbRaid", {}),
                testing::rows_of<VlTbGround>("tbGround", {}), VlGlobalConfig{});
  const Mesh the_well = well();
  for (const std::string& k : kinds) {
    const int step = expected_step(k);
    // Steps up to 7 do not depend on the building table, so emptying it leaves them alone. Step 8
    // does, and its kinds now end at the landscape.
    if (step <= 7) {
      EXPECT_EQ(model_route(k, 1, 0).step, step) << k;
    } else {
      EXPECT_EQ(model_route(k, 1, 0).builder, ModelBuilder::LANDSCAPE) << k;
      EXPECT_TRUE(same_bytes(VillageMesh::make(k, 2, 0), k == "wall" ? wall_segment() : the_well))
          << k;
    }
  }
  // Variant -2 is caught at step 7, ahead of the building table, so the granary survives even
  // without its row.
  EXPECT_EQ(model_route("warehouse", 1, -2).builder, ModelBuilder::GRANARY);
}

// Repeats each build after unrelated models were made, so a random generator shared between models
// would show up as different bytes.
TEST_F(ModelFactoryTest, SameArgumentsGiveTheSameBytes) {
  for (const char* kind : {"home", "smith", "market", "pasture", "kiln", "manor", "farm",
                           "academy", "cargo_boat", "well", "tree"}) {
    for (int level = 1; level <= 3; ++level) {
      const Mesh first = VillageMesh::make(kind, level, 1);
      VillageMesh disturb;  // other models in between draw from generators of their own
      disturb.rng.set_seed(99);
      for (int i = 0; i < 5; ++i) disturb.grass_tuft({0, 0, 0}, 0.2f, VillageMesh::STRAW);
      (void)VillageMesh::make("warehouse", 3, -2);
      EXPECT_TRUE(same_bytes(first, VillageMesh::make(kind, level, 1))) << kind << " " << level;
    }
  }
}

// Counts boxes through triangles: a kit box has five faces, so 10 triangles. The stone case
// expects 3 + 4 = 7 boxes, or 70 triangles; the 2 x 1 pilings expect 12 + 3 + 4 = 19, or 190.
TEST_F(ModelFactoryTest, Embankments) {
  struct Case {
    const char* name;
    float w, d;
    bool pilings;
    std::size_t boxes;
  };
  // Pilings: cols x rows piles, a beam per row and per column. Stone: three courses, four piers.
  const Case cases[] = {{"stone 1 x 1", 0.94f, 0.92f, false, 7},
                        {"pilings 1 x 1: 3 x 3", 0.94f, 0.92f, true, 9 + 3 + 3},
                        {"pilings 2 x 1: 4 x 3", 1.92f, 0.95f, true, 12 + 3 + 4},
                        {"small pilings keep 2 x 2", 0.3f, 0.3f, true, 4 + 2 + 2}};
  for (const Case& c : cases) {
    const Mesh m = VillageMesh::make_embankment(c.w, c.d, c.pilings);
    ASSERT_EQ(m.surfaces.size(), 1u);
    EXPECT_EQ(m.surfaces[0].material, architecture_material()) << c.name;
    EXPECT_EQ(m.triangle_count(), 10 * c.boxes) << c.name;
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& v : m.surfaces[0].vertices) {
      lo = std::min(lo, v.position.y);
      hi = std::max(hi, v.position.y);
    }
    // The vertical extent is the same in every case, from -0.48 to 0.015, a height of 0.495;
    // width, depth and style must not move it.
    EXPECT_NEAR(lo, -0.48f, 1e-6f) << c.name;
    EXPECT_NEAR(hi, 0.015f, 1e-6f) << c.name;
  }
}

}  // namespace
}  // namespace vellmar
