// Caught fish: every species and driftwood build, with their eyes, spots and bends.
#include "game/vellmar/models/goods/landed_fish.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "game/vellmar/models/equipment/equip_mesh.hpp"

namespace vellmar {
namespace {

int count(const ModelGroup& g, std::string_view name) {
  int n = 0;
  for (const ModelPart& p : g.parts) n += p.node.name == name;
  return n;
}

TEST(LandedFishTest, EverySpeciesAndDriftwood) {
  EXPECT_EQ(FishModel::SPECIES.size(), 24u);
  for (const auto& [id, s] : FishModel::SPECIES) {
    const ModelGroup fish = FishModel::make(id);
    ASSERT_EQ(fish.name, id);
    EXPECT_EQ(count(fish, "eye"), 2) << id;
    EXPECT_EQ(count(fish, "pupil"), 2) << id;
    EXPECT_EQ(count(fish, "spot"), FishModel::spotted(id) ? 12 : 0) << id;
    const ModelPart* body = fish.find("body");
    ASSERT_TRUE(body && body->node.mesh) << id;
    const engine::MeshData& d = body->node.mesh->data();
    // 7 bands of 12 quads, two tail lobes, the dorsal and two pectoral fins.
    EXPECT_EQ(d.positions.size(), 7u * 12 * 6 + 5 * 3) << id;
    // The snout is at half the length.
    EXPECT_NEAR(body->node.mesh->bounds().max.x, 0.5f * s.length, 1e-5f) << id;
    // Only the eel-like fish bend sideways: their ring centres leave z = 0.
    std::map<float, std::pair<float, float>> sides;  // ring x -> the side line's z extent
    for (std::size_t i = 0; i < 7u * 12 * 6; ++i) {
      if (std::abs(d.positions[i].y) > 1e-6f) continue;  // points on the side line only
      auto [it, fresh] = sides.try_emplace(d.positions[i].x, d.positions[i].z, d.positions[i].z);
      it->second.first = std::min(it->second.first, d.positions[i].z);
      it->second.second = std::max(it->second.second, d.positions[i].z);
    }
    float bend = 0.0f;
    for (const auto& [x, z] : sides) bend = std::max(bend, std::abs(z.first + z.second) * 0.5f);
    EXPECT_EQ(bend > 0.03f, FishModel::eel_like(id)) << id;
    // Vertex colours are linear; the ovals' tints are not.
    const engine::Color back = EquipMesh::linear(engine::Color::rgb8(
        static_cast<std::uint32_t>(std::stoul(std::string(s.back), nullptr, 16))));
    bool has_back = false;
    for (engine::Color c : d.colors)
      has_back |= std::abs(c.r - back.r) < 1e-5f && std::abs(c.g - back.g) < 1e-5f &&
                  std::abs(c.b - back.b) < 1e-5f;
    EXPECT_TRUE(has_back) << id;
    EXPECT_EQ(fish.find("eye")->node.material_override->albedo, engine::Color::rgb8(0xefda9a));
  }
  const ModelGroup wood = FishModel::make("wood");
  EXPECT_EQ(wood.parts.size(), 2u);
  EXPECT_EQ(count(wood, "eye"), 0);
  EXPECT_EQ(wood.find("trunk")->node.material_override->albedo, engine::Color::rgb8(0x836243));
  EXPECT_EQ(FishModel::make("sandal").name, "pouch") << "anything else shows its held model";
}

}  // namespace
}  // namespace vellmar
