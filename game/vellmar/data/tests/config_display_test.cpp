// Display texts of configuration rows: keys, empty columns and the current language.
#include <gtest/gtest.h>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/testing/config_fixture.hpp"

namespace vellmar {
namespace {

// Checks how ConfigDB turns a table name, a row and a column into a translation key, and the key
// into text. Rows come from the loaded tables or are built by hand, while the texts belong to each
// case, because SetUp empties the shared translation store and selects zh_CN. TearDown loads the
// shipped texts again for later tests.
class ConfigDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::clear_translations();
    engine::set_locale("zh_CN");
  }
  void TearDown() override {
    engine::clear_translations();
    engine::set_locale("zh_CN");
    engine::load_translations();
  }
};

TEST_F(ConfigDisplay, KeysAreTableRowAndField) {
  const VlItem* wood = ConfigDB::tables().tbItem.get_item("wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(ConfigDB::display_text("item", *wood, "title"),
            "data.item.wood.title");  // no text: the key
  const VlGround* earth = ConfigDB::tables().tbGround.get_item(3);
  ASSERT_NE(earth, nullptr);
  EXPECT_EQ(ConfigDB::display_text("ground", *earth, "title"), "data.ground.3.title");
  // The key can be built from a bare id, without a row at hand.
  EXPECT_EQ(ConfigDB::display_key("resident", "home02_0", "name"), "data.resident.home02_0.name");
}

TEST_F(ConfigDisplay, EmptyColumnsGiveNothingAndFilledOnesAreTranslated) {
  VlItem item;
  item.id = "demo";
  item.title = "raw title";
  item.quality = "";
  // This text exists, yet must not show: the empty column decides before any lookup.
  engine::add_translation("zh_CN", "data.item.demo.quality", "不该出现");
  engine::add_translation("zh_CN", "data.item.demo.title", "示例");
  EXPECT_EQ(ConfigDB::display_text("item", item, "quality"), "");
  EXPECT_EQ(ConfigDB::display_text("item", item, "title"), "示例");  // never the column's own text
  // A number or flag column is never empty and is looked up.
  EXPECT_EQ(ConfigDB::display_text("item", item, "stack_limit"), "data.item.demo.stack_limit");
  // An unknown column gives an empty text, not a key.
  EXPECT_EQ(ConfigDB::display_text("item", item, "no_such_column"), "");
}

TEST_F(ConfigDisplay, AnswersInTheCurrentLanguage) {
  const VlCrop* rice = ConfigDB::tables().tbCrop.get_item("rice");
  ASSERT_NE(rice, nullptr);
  engine::add_translation("zh_CN", "data.crop.rice.title", "水稻");
  engine::add_translation("en", "data.crop.rice.title", "Rice");
  EXPECT_EQ(ConfigDB::display_text("crop", *rice, "title"), "水稻");
  // The same row answers differently now, so no text may be stored with it.
  engine::set_locale("en");
  EXPECT_EQ(ConfigDB::display_text("crop", *rice, "title"), "Rice");
}

}  // namespace
}  // namespace vellmar
