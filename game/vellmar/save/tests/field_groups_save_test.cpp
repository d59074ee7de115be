// Saves holding managed field groups: what the reader accepts, what it refuses as invalid data,
// and which checks only saves of the current version must pass.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::decode_code;
using testing::resealed;
using testing::section_of;

// The step from one lot to the next: lot(2) is 400 + 2 * CC.
constexpr int CC = Land::CELL_COUNT;

// A saved village with a planned two-lot block, its farmer and a second resident.
class FieldSaveTest : public ::testing::Test {
 protected:
  FieldSaveTest() {
    live.add_house(lot(1), "farm");
    live.add_house(lot(2), "farm");
    live.add_house(lot(3), "farm");
    (*live.house(lot(1)))["farm_plan"] = {{"crop", "wheat"}, {"paused", false}};
    // The order fixes the indices the tests use: the first name becomes people[0], who gets the
    // contract on lot(1), and the second people[1].
    for (const char* name : {"禾生", "秋娘"}) {
      live.people.push_back(live.actor(live.take_serial(), name, live.manor_site));
    }
    live.people[0]["contract"] = lot(1);
    // Taken last, so that it holds the whole set-up; later changes to live would not reach it.
    base = section_of(live);
  }
  static int lot(int band) { return 400 + band * CC; }
  static std::string key(int band) { return std::to_string(lot(band)); }
  // Each call starts again from the untouched base, so edits do not add up between cases. The
  // version can be set after resealing because make_section sums the data alone.
  json edited(const std::function<void(json&)>& edit, json::number_integer_t version = 58) const {
    json section = resealed(base, edit);
    section["version"] = version;
    return section;
  }

  // Declared ahead of live on purpose: members are built in this order and destroyed in reverse,
  // so the scope is there for the village's whole life.
  testing::VillageScope config;
  Village live{4};
  json base;
};

TEST_F(FieldSaveTest, ASeedTripOnAnotherLotOfTheFarmersBlockLoads) {
  const json section = edited([](json& d) {
    d["houses"][key(2)]["seed_trip"] = {{"crop", "wheat"}, {"source", lot(1)}};
  });
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  ASSERT_EQ(decoded.error, Error::OK);
  // A fresh village without these houses, so what is read from it below must have come through the
  // section.
  Village restored(0);
  ASSERT_TRUE(Migration::restore_sim(restored, decoded, "vellmar"));
  EXPECT_EQ((*restored.house(lot(2)))["seed_trip"]["crop"], "wheat");
  EXPECT_EQ(engine::get_int(restored.people[0], "contract"), lot(1));
}

TEST_F(FieldSaveTest, BrokenGroupsAreRefusedAsInvalidData) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
  };
  const Case cases[] = {
      {"a seed trip from past the last lot",
       [](json& d) { d["houses"][key(2)]["seed_trip"] = {{"crop", "wheat"}, {"source", 5 * CC}}; }},
      {"a wild seed on a bare lot", [](json& d) { d["houses"][key(2)]["wild_seed"] = true; }},
      {"two farmers in the planned block",
       [](json& d) { d["people"][1]["contract"] = lot(1); }},
      {"a worker on another lot of the planned block",
       [](json& d) { d["people"][1]["contract"] = lot(3); }},
      {"a seed trip without a farmer",
       [](json& d) {
         // Takes the farmer away. The same seed trip loads in the test above, where people[0]
         // still holds the contract.
         d["people"][0]["contract"] = -1;
         d["houses"][key(2)]["seed_trip"] = {{"crop", "wheat"}, {"source", lot(1)}};
       }},
      {"a queue on another lot of the planned block",
       [](json& d) { d["houses"][key(3)]["queue"] = json::array({"wheat"}); }},
  };
  // The unedited save has to decode first; otherwise a refusal below could come from the set-up
  // and not from the edit.
  ASSERT_EQ(decode_code(base), Error::OK);
  for (const Case& c : cases) {
    EXPECT_EQ(decode_code(edited(c.edit)), Error::ERR_INVALID_DATA) << c.what;
  }
}

// Two farmers in one block are a conflict between records, refused at 58 but accepted at 57. A
// wild seed on a bare lot is wrong within one house record, so 57 refuses it as well.
TEST_F(FieldSaveTest, OlderSavesNeedOnlyEachRecordToBeSound) {
  const auto two_farmers = [](json& d) { d["people"][1]["contract"] = lot(1); };
  EXPECT_EQ(decode_code(edited(two_farmers, 57)), Error::OK);
  const auto wild_on_bare = [](json& d) { d["houses"][key(2)]["wild_seed"] = true; };
  EXPECT_EQ(decode_code(edited(wild_on_bare, 57)), Error::ERR_INVALID_DATA);
}

}  // namespace
}  // namespace vellmar
