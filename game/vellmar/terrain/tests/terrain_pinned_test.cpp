// The large test village's whole drawn ground, pinned: every chunk's ground, water, paving and
// grass, so that work on the meshing's speed cannot change what it builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/hash.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/terrain/tests/recording_terrain_stage.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

// Folds the drawn ground into one 64-bit number, a byte at a time with an xor and then a multiply,
// so the order of the bytes counts as well as their values. ground_of builds the large village on
// a recording stage and feeds in what the stage kept, and the last test compares the hex text with
// pinned strings. The other test holds whole_numbers_hash to the engine's general hash of the same
// arrays.
struct Fingerprint {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void all(const std::vector<T>& v) {
    // The length goes in first, so an element that moves from the end of one array to the start of
    // the next still changes the result.
    const std::uint64_t n = v.size();
    bytes(&n, sizeof n);
    // This reads the raw memory of the elements, so T must hold no pointers and no padding.
    if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
  }
  void surface(const IndexedSurface& s) {
    all(s.positions);
    all(s.normals);
    all(s.uvs);
    all(s.colors);
    all(s.tangents);
    all(s.indices);
  }
};

// The ground of the village with its farms tilled (wet beside water) and, when `paved`, its
// earth paths paved, as a fingerprint in hex.
std::string ground_of(bool paved) {
  testing::VillageScope config;
  Village village(5);
  testing::build_large_village(village);
  if (paved) {
    for (int& g : village.land.ground)
      if (g == Land::EARTH) g = Land::STONE;
    village.land.refresh();
  }
  std::map<int, int> levels;
  for (const auto& [key, house] : village.houses.items()) {
    // The level depends only on how many digits the key has: cell 7 or 512 gets 64 + 187 = 251,
    // cell 42 gets 64.
    if (engine::get_text(house, "kind") == "farm")
      levels[std::stoi(key)] = 64 + 187 * (key.size() % 2);
  }
  RecordingTerrainStage stage;
  Terrain t;
  t.stage = &stage;
  t.land = &village.land;
  // The levels are set before the full rebuild, so the chunks are meshed with their plots.
  t.update_fields(levels);
  t.rebuild(village.land, {});
  Fingerprint f;
  for (const auto& [chunk, ground] : stage.grounds) {
    f.bytes(&chunk, sizeof chunk);
    f.surface(ground.mesh);
  }
  for (const auto& [chunk, water] : stage.waters) f.surface(water);
  EXPECT_EQ(stage.paving.empty(), !paved);
  for (const auto& [chunk, stones] : stage.paving) f.surface(stones);
  for (const auto& [chunk, tufts] : stage.flora) {
    f.all(tufts.poses);
    f.all(tufts.inks);
  }
  // Sixteen hex digits and the terminator; the zero padding keeps the length fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f.h));
  return text;
}

TEST(TerrainPinned, CellSeedsAreTheStableHashesOfTheirArrays) {
  for (int z = -40; z <= 80; z += 3) {
    for (int x = -40; x <= 70; x += 7) {
      EXPECT_EQ(whole_numbers_hash({x, 1033, z}),
                engine::stable_hash_of({engine::Value(x), engine::Value(1033), engine::Value(z)}))
          << x << ", " << z;
      EXPECT_EQ(whole_numbers_hash({x, z}),
                engine::stable_hash_of({engine::Value(x), engine::Value(z)}));
    }
  }
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  EXPECT_EQ(whole_numbers_hash({-2147483647 - 1, 2147483647}),
            engine::stable_hash_of({engine::Value(-2147483647 - 1), engine::Value(2147483647)}));
  EXPECT_EQ(whole_numbers_hash({}), engine::stable_hash_of({}));
}

TEST(TerrainPinned, TheLargeVillagesGroundIsAsBuiltBefore) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's sines round differently; the desktop pins the meshes";
#endif
  // A single changed bit in a mesh is enough to alter these strings, so they move only with an
  // intended change of the ground.
  EXPECT_EQ(ground_of(false), "20ac06aa66d0cd21");
  EXPECT_EQ(ground_of(true), "7ed2b8f167d90b56");
}

}  // namespace
}  // namespace vellmar
