// Residents without a stored look: each id always draws the same figure, the court's official and
// the visitors from outside are men in the second men's outfit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {
namespace {

// Pinned looks: a changed draw order or seed would give every such resident a new face after an
// update, so these stay fixed across runs and builds.
TEST(ResidentLook, GoldenLooksPerId) {
  struct Golden {
    std::int64_t id;
    const char* sex;
    const char* outfit;
    const char* hair;
    int palette, eyes, brows;
  };
  for (const Golden& g : std::vector<Golden>{{11, "F", "Outfit_F01", "Hair_F04", 1, 0, 2},
                                             {901, "M", "Outfit_M02", "Hair_M02", 3, 1, 2},
                                             {1000, "M", "Outfit_M02", "Hair_M01", 1, 2, 2}}) {
    const engine::Value look = Crowd::resident_look(g.id);
    EXPECT_EQ(look["sex"], g.sex) << g.id;
    EXPECT_EQ(look["outfit"], g.outfit) << g.id;
    EXPECT_EQ(look["hair"], g.hair) << g.id;
    EXPECT_EQ(look["palette"], g.palette) << g.id;
    EXPECT_EQ(look["eyes"], g.eyes) << g.id;
    EXPECT_EQ(look["brows"], g.brows) << g.id;
    EXPECT_EQ(look["headwear"], "") << g.id;
    EXPECT_EQ(Appearance::normalize(look), look) << g.id;
    EXPECT_EQ(Crowd::resident_look(g.id), look) << g.id;
  }
}

TEST(ResidentLook, OfficialAndVisitorsAreAlwaysMen) {
  for (std::int64_t id : {901, 1000, 1001, 1002, 1003, 1004, 1005, 1234, 99999}) {
    const engine::Value look = Crowd::resident_look(id);
    EXPECT_EQ(look["sex"], "M") << id;
    EXPECT_EQ(look["outfit"], "Outfit_M02") << id;
    EXPECT_EQ(look["palette"], id == 901 ? 3 : 1) << id;
  }
  // The men's hair styles cycle with the id.
  EXPECT_EQ(Crowd::resident_look(1000)["hair"], Crowd::resident_look(1005)["hair"]);
  EXPECT_NE(Crowd::resident_look(1000)["hair"], Crowd::resident_look(1001)["hair"]);
  // Village residents draw both sexes.
  int men = 0;
  for (std::int64_t id = 1; id <= 200; ++id) men += Crowd::resident_look(id)["sex"] == "M";
  EXPECT_GT(men, 60);
  EXPECT_LT(men, 140);
}

}  // namespace
}  // namespace vellmar
