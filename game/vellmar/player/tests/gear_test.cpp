// Worn gear rules: which slot takes what, equipping on a copy of the bag, taking gear off, and the
// answers of every refusal.
#include "game/vellmar/player/gear.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

class GearTest : public ::testing::Test {
 protected:
  // A second body item, stackable, so that swaps and stacks can be seen.
  GearTest()
      : config_(
            testing::set_row("vl_tbitem", "quilted_coat",
                             {{"equip_slot", "body"}, {"stack_limit", 5}, {"package_type", ""}})) {}

  int add(std::string_view item, int amount = 1) {
    Value& bag = village_.player["bag"];
    const int id = Grid::next_id(bag);
    EXPECT_TRUE(Grid::add_units(bag, item, Value::object(), amount, id)) << item;
    return id;
  }
  int units(std::string_view item) { return Grid::count(village_.player["bag"], item); }
  std::string named(const char* key, std::string_view item) {
    return engine::format(engine::tr(key), {Catalog::NAMES().at(std::string(item))});
  }

  testing::VillageScope config_;
  Village village_{1};
};

TEST_F(GearTest, TablesAndAcceptance) {
  EXPECT_EQ(Gear::SLOTS().at("armor"), "body");
  EXPECT_EQ(Gear::SLOTS().at("cap"), "head");
  EXPECT_EQ(Gear::SLOTS().at("quilted_coat"), "body");
  EXPECT_FALSE(Gear::SLOTS().contains("sword"));
  EXPECT_EQ(Gear::ACCESSORIES(),
            (std::vector<std::string>{"jade_pendant", "sachet", "travel_shoes"}));
  EXPECT_EQ(Gear::LEGACY_SLOTS().at("bow"), "weapon");
  EXPECT_EQ(Gear::LEGACY_SLOTS().at("iron_axe"), "tool");
  struct Case {
    const char* slot;
    const char* item;
    bool yes;
  };
  for (const Case& c :
       {Case{"head", "cap", true}, Case{"body", "cap", false}, Case{"body", "armor", true},
        Case{"accessory_1", "sachet", true}, Case{"accessory_1", "armor", false},
        Case{"backpack", "pack_cloth", true}, Case{"backpack", "armor", false},
        Case{"hand", "sword", false}, Case{"head", "no_such_item", false}})
    EXPECT_EQ(Gear::accepts(c.slot, c.item), c.yes) << c.slot << " " << c.item;
  EXPECT_EQ(Gear::LABELS.front().second, "PACK_SLOT_HEAD");
}

TEST_F(GearTest, EveryRefusalAnswersAndChangesNothing) {
  const int cap = add("cap");
  village_.player["bag"].erase("personal");  // a pocket refuses packs; this bag holds one
  const int pack = add("pack_cloth");
  village_.player["bag"]["personal"] = true;
  village_.player["body"] = "armor";
  const Value before = village_.player;
  const std::int64_t revision = village_.inventory_revision;
  struct Case {
    std::string answer;
    const char* key;
  };
  const Case cases[] = {
      {Gear::equip(village_, 999), "PACK_WRONG_SLOT"},  // no such piece
      {Gear::equip(village_, cap, "body"), "PACK_WRONG_SLOT"},
      {Gear::equip(village_, pack), "PACK_WRONG_SLOT"},  // packs have no own slot here
      {Gear::equip(village_, pack, "backpack"), "PACK_WRONG_SLOT"},
      {Gear::remove(village_, "backpack"), "PACK_NO_SLOT"},
      {Gear::remove(village_, "hand"), "PACK_NO_SLOT"},
      {Gear::remove(village_, "head"), "PACK_SLOT_IS_EMPTY"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, engine::tr(c.key)) << c.key;
  const int armor = add("armor");
  const Value with_armor = village_.player;
  EXPECT_EQ(Gear::equip(village_, armor), engine::tr("PACK_SAME_GEAR"));
  EXPECT_EQ(village_.player, with_armor) << "the piece stays in the pack";
  village_.player["bag"] = before["bag"];
  EXPECT_EQ(village_.player, before);
  EXPECT_EQ(village_.inventory_revision, revision);

  // A full bag: the worn item cannot come back, neither by a swap (one of a stack of two leaves
  // no free cell) nor by taking it off.
  Value& bag = village_.player["bag"];
  const int coat = add("quilted_coat", 2);
  while (Grid::empty_cell(bag).x >= 0) add("sword");
  const Value full = village_.player;
  EXPECT_EQ(Gear::equip(village_, coat), engine::tr("PACK_NO_ROOM_OLD"));
  EXPECT_EQ(Gear::remove(village_, "body"), engine::tr("PACK_NO_GEAR_SPACE"));
  EXPECT_EQ(village_.player, full);
  EXPECT_EQ(village_.inventory_revision, revision);
}

TEST_F(GearTest, WearingSwappingAndTakingOff) {
  // A body swap: the old item goes back in one step, into the cell the new piece left.
  const int coat = add("quilted_coat");
  const Grid::Cell cell{Grid::find_piece(village_.player["bag"], coat)->at("x").get<int>(),
                        Grid::find_piece(village_.player["bag"], coat)->at("y").get<int>()};
  village_.player["body"] = "armor";
  const std::int64_t revision = village_.inventory_revision;
  EXPECT_EQ(Gear::equip(village_, coat), named("PACK_NOW_EQUIPPED", "quilted_coat"));
  EXPECT_EQ(village_.player["body"], "quilted_coat");
  EXPECT_EQ(units("armor"), 1);
  EXPECT_EQ(units("quilted_coat"), 0);
  EXPECT_NE(Grid::at_cell(village_.player["bag"], cell), nullptr);
  EXPECT_EQ(village_.inventory_revision, revision + 1);

  // One of a stack of two is worn; the other stays in the bag.
  const int stack = add("quilted_coat", 2);
  village_.player["body"] = "";
  EXPECT_EQ(Gear::equip(village_, stack), named("PACK_NOW_EQUIPPED", "quilted_coat"));
  EXPECT_EQ(units("quilted_coat"), 1);
  EXPECT_EQ(Grid::amount(*Grid::find_piece(village_.player["bag"], stack)), 1);

  // An accessory finds its slot; taking it off puts it back.
  const int sachet = add("sachet");
  EXPECT_EQ(Gear::equip(village_, sachet), named("PACK_NOW_EQUIPPED", "sachet"));
  EXPECT_EQ(village_.player["accessory_1"], "sachet");
  EXPECT_EQ(Gear::remove(village_, "accessory_1"), named("PACK_STORED_GEAR", "sachet"));
  EXPECT_EQ(village_.player["accessory_1"], "");
  EXPECT_EQ(units("sachet"), 1);
  EXPECT_EQ(village_.inventory_revision, revision + 4);
}

}  // namespace
}  // namespace vellmar
