// The catalogue: lot sizes and rotation, building names, the granary and language changes.
#include "game/vellmar/data/catalog.hpp"

#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "game/vellmar/generated/code/vl_building.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/generated/code/vl_ground.hpp"
#include "game/vellmar/testing/item_rows.hpp"

namespace vellmar {
namespace {

using testing::rows_of;
using Value = engine::Value;

// Loads a small hand-made set of rows into the static Catalog and checks what it derives from
// them: lookup maps, lot sizes, rotation and names in the current language. Catalog and the
// translation store are shared by the whole program, so SetUp fills both before each case and
// TearDown puts the shipped texts back. The expected values trace back to the rows and texts in
// SetUp, so the two have to change together.
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some cases expect a key instead of a text, such as TRAIT_HAULING. That holds just as long as
    // no text loaded earlier answers for the key.
    engine::clear_translations();
    VlGlobalConfig cfg;
    cfg.local_names = {"阿福", "春生"};
    cfg.local_traits = {"farming", "hauling"};
    // The gaps in these rows matter as much as the values: the road has a width but no height, the
    // mill has no footprint, and of the buildings just the mill has work days, an input and a
    // guide.
    Catalog::init(
        rows_of<VlTbBuilding>("tbBuilding",
                              {{{"id", "warehouse"},
                                {"title", "warehouse"},
                                {"footprint_w", 3},
                                {"footprint_h", 2},
                                {"cost", 40},
                                {"wood", 6}},
                               {{"id", "mill"},
                                {"title", "mill"},
                                {"product", "grain"},
                                {"yield_count", 2},
                                {"work_days", 1.5},
                                {"input_item", "paddy"},
                                {"industry_guide", "g"}},
                               {{"id", "road"}, {"title", "road"}, {"footprint_w", 1}},
                               {{"id", "manor"}, {"title", "manor"}},
                               {{"id", "bridge"}, {"title", "bridge"}}}),
        rows_of<VlTbItem>("tbItem", {{{"id", "test_log"}, {"title", "test_log"}, {"price", 3}},
                                     {{"id", "lamp"}, {"title", ""}, {"price", 9}}}),
        rows_of<VlTbRaid>("tbRaid", {{{"id", 1}, {"enemies", 3}}, {{"id", 2}, {"enemies", 5}}}),
        rows_of<VlTbGround>("tbGround", {{{"id", 0}, {"speed", 1.0}}, {{"id", 3}, {"speed", 0.8}}}),
        cfg);
    // Both tuples deduce to four const char* members; the braced list needs elements of one type.
    for (auto [locale, wood, warehouse, granary] :
         {std::tuple{"en", "Wood", "Storehouse", "Granary"},
          std::tuple{"zh_CN", "木料", "仓房", "粮仓"}}) {
      engine::add_translation(locale, "data.item.test_log.title", wood);
      engine::add_translation(locale, "data.building.warehouse.title", warehouse);
      engine::add_translation(locale, "GRAIN_TITLE", granary);
    }
    // "hauling" gets no text, which lets a case see the bare key.
    engine::add_translation("en", "TRAIT_FARMING", "Farmer");
    engine::set_locale("en");
  }
  // The texts above agree with the shipped tables or use ids of their own, so other tests of
  // this program are not disturbed by them.
  // The shipped tables may already be loaded by other tests of this program; these cases rely
  // on their own texts only, and leave the shipped tables loaded again for the next test.
  void TearDown() override {
    engine::set_locale(engine::DEFAULT_LOCALE);
    // Clearing first drops this test's own texts, so what the next test finds comes from the load
    // alone.
    engine::clear_translations();
    engine::load_translations();
  }
};

TEST_F(CatalogTest, TablesFromTheRows) {
  const auto& mill = Catalog::BUILD().at("mill");
  EXPECT_EQ(mill.product, "grain");
  EXPECT_EQ(mill.yield_count, 2);
  EXPECT_EQ(Catalog::BUILD().at("warehouse").cost, 40);
  // Comparing the whole map also proves that the four buildings without work_days get no entry.
  EXPECT_EQ(Catalog::BUILD_DAYS, (std::map<std::string, double, std::less<>>{{"mill", 1.5}}));
  EXPECT_EQ(Catalog::INPUTS.at("mill"), "paddy");
  EXPECT_EQ(Catalog::FOOTPRINT.count("road"), 0u);  // a footprint needs both sides
  EXPECT_EQ(Catalog::PRICE.at("lamp"), 9);
  EXPECT_EQ(Catalog::ITEMS.at("test_log").price, 3);
  EXPECT_EQ(Catalog::RAIDS.size(), 2u);
  EXPECT_EQ(Catalog::RAIDS.at(2).enemies, 5);
  // The key is the ground's id, not its position: ids 0 and 3 leave a gap.
  EXPECT_EQ(Catalog::SPEED.at(3), 0.8);
  EXPECT_EQ(Catalog::LOCALS.size(), 2u);
  EXPECT_EQ(Catalog::TRAITS[1], "hauling");
  EXPECT_EQ(Catalog::INDUSTRY_GUIDES().count("mill"), 1u);
  EXPECT_EQ(Catalog::INDUSTRY_GUIDES().count("warehouse"), 0u);
}

// Turning swaps the sides, so 3 by 2 becomes 2 by 3. A row without a footprint and an id without a
// row both count as 1 by 1.
TEST_F(CatalogTest, LotsAndRotation) {
  EXPECT_EQ(Catalog::lot_size("warehouse"), (Catalog::Size{3, 2}));
  EXPECT_EQ(Catalog::lot_size("warehouse", true), (Catalog::Size{2, 3}));
  EXPECT_EQ(Catalog::lot_size("mill", true), (Catalog::Size{1, 1}));
  EXPECT_EQ(Catalog::lot_size("nothing"), (Catalog::Size{1, 1}));
  // A turned offset (x, y) becomes (y, -x). Swapping and negating do not round, so the doubles can
  // be compared exactly.
  EXPECT_EQ(Catalog::lot_offset({0.3, -0.2}, true), (Catalog::Offset{-0.2, -0.3}));
  EXPECT_EQ(Catalog::lot_offset({0.3, -0.2}, false), (Catalog::Offset{0.3, -0.2}));
  EXPECT_TRUE(Catalog::can_rotate("warehouse"));
  EXPECT_TRUE(Catalog::can_rotate("mill"));
  // The manor and the bridge have rows and still must not turn; the other three ids have no row.
  for (const char* fixed : {"manor", "bridge", "road_without_row", "wall", ""}) {
    EXPECT_FALSE(Catalog::can_rotate(fixed)) << fixed;
  }
}

TEST_F(CatalogTest, BuildingNamesAndTheGranary) {
  EXPECT_EQ(Catalog::building_name(Value{{"kind", "warehouse"}}), "Storehouse");
  EXPECT_EQ(Catalog::building_name(Value{{"kind", "warehouse"}, {"granary", true}}), "Granary");
  EXPECT_EQ(Catalog::building_name(Value{{"kind", "mill"}, {"granary", true}}),
            "data.building.mill.title");  // only a warehouse can be a granary
  // Without a row the kind itself is the name, and without a kind the name is empty.
  EXPECT_EQ(Catalog::building_name(Value{{"kind", "shed"}}), "shed");
  EXPECT_EQ(Catalog::building_name(Value::object()), "");
  EXPECT_EQ(Catalog::trait_name(""), "");
  EXPECT_EQ(Catalog::trait_name("farming"), "Farmer");
  // The key is TRAIT_ plus the id in capitals, returned as it stands when it has no text.
  EXPECT_EQ(Catalog::trait_name("hauling"), "TRAIT_HAULING");
}

TEST_F(CatalogTest, NamesFollowTheLanguageAndTranslateOncePerLanguage) {
  EXPECT_EQ(Catalog::NAMES().at("test_log"), "Wood");
  EXPECT_EQ(Catalog::NAMES().at("lamp"), "");  // an empty title has no text
  engine::add_translation("en", "data.item.test_log.title", "Timber");
  EXPECT_EQ(Catalog::NAMES().at("test_log"), "Wood");  // same language: not translated again
  // A new locale renews the item names and also the titles inside the building rows.
  engine::set_locale("zh_CN");
  EXPECT_EQ(Catalog::NAMES().at("test_log"), "木料");
  EXPECT_EQ(Catalog::BUILD().at("warehouse").title, "仓房");
  EXPECT_EQ(Catalog::building_name(Value{{"kind", "warehouse"}, {"granary", true}}), "粮仓");
  engine::set_locale("en");
  // Coming back to English translates anew: the first English result, "Wood", is not reused.
  EXPECT_EQ(Catalog::NAMES().at("test_log"), "Timber");
  EXPECT_EQ(Catalog::BUILD().at("warehouse").title, "Storehouse");
}

}  // namespace
}  // namespace vellmar
