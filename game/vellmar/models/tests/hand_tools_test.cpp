// Hand-held models: which model key an item shows and what each model is built from.
#include "game/vellmar/models/hand_tools.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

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
      {"cap", "cap"},
      {"crest_helm", "crest_helm"},
      {"coal", "coal"},
      {"brick", "brick"},
      {"wood", "wood"},         // packed as timber
      {"hay", "hay"},           // packed as a bale
      {"paddy", "pouch"},       // packed as a sack
      {"jade_pendant", "pouch"},
      {"no_such_item", "pouch"},
  };
  for (const Case& c : cases) EXPECT_EQ(HandTools::carry_key(c.item), c.key) << c.item;
}

}  // namespace
}  // namespace vellmar
