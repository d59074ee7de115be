// Sections written as older versions wrote them, installed: the rest state of before 24 and the
// academies of before 42.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::install;
using testing::old_board;
using testing::old_building;
using testing::old_section;
using testing::saves_as_current;
using testing::VillageScope;

// A board of w by h holding one rock in every cell.
json rocks(int w, int h) {
  json pieces = json::array();
  // Ids run from 1 and the cells fill row by row: in a 12 by 2 board, i = 13 gives id 14 at x 1, y
  // 1. With every cell taken by a rock, a different item finds no free cell and no stack to join.
  for (int i = 0; i < w * h; ++i) {
    pieces.push_back({{"id", i + 1}, {"item", "rock"}, {"x", i % w}, {"y", i / w}, {"rot", 0}});
  }
  return old_board(w, h, pieces);
}

// Searches the serialized text of each report, so the key may sit in any field. It matches as a
// substring: a longer key that contains this one would count too.
bool logged(const Village& v, const char* key) {
  return std::any_of(v.reports.begin(), v.reports.end(),
                     [&](const json& e) { return e.dump().find(key) != std::string::npos; });
}

TEST(OldRestState, PassedOutPlayersWakeWithTheConfiguredStamina) {
  // A configured pass-out stamina other than the shipped one shows which one is read.
  VillageScope config(testing::set_global("pass_out_stamina", -20.0));
  // Stops the test at once if the override did not take hold, since the -20 expected in the cases
  // below depends on it.
  ASSERT_DOUBLE_EQ(ConfigDB::cfg().pass_out_stamina, -20.0);
  struct Case {
    bool passed_out;
    double stamina;
    double resumes;
    bool exhausted;
  };
  // A passed-out player gets the configured value whatever was saved: 35 becomes -20 just as 0
  // does. Without the flag the saved stamina stays, and only the row at 0 comes out exhausted.
  const Case cases[] = {
      {true, 0.0, -20.0, true},
      {true, 35.0, -20.0, true},
      {false, 0.0, 0.0, true},
      {false, 30.0, 30.0, false},
  };
  for (const Case& c : cases) {
    // Two cases share stamina 0, so passed-out ones are traced 1000 higher: 1000 and 1035 against
    // 0 and 30.
    SCOPED_TRACE(c.stamina + (c.passed_out ? 1000 : 0));
    Village v(0);
    ASSERT_EQ(install(v, old_section(23,
                                     [&](json& d) {
                                       d["player"]["passed_out"] = c.passed_out;
                                       d["player"]["stamina"] = c.stamina;
                                     })),
              Error::OK);
    EXPECT_DOUBLE_EQ(v.player["stamina"].get<double>(), c.resumes);
    EXPECT_EQ(v.player["exhausted"], c.exhausted);
    EXPECT_TRUE(saves_as_current(v));
  }
  // From version 24 the saved stamina and exhaustion stand.
  Village w(0);
  // The override of -20 is still in force here and the player is marked passed out, so reading -3
  // back shows that the setting is not applied to this version.
  ASSERT_EQ(install(w, old_section(24,
                                   [](json& d) {
                                     d["player"]["passed_out"] = true;
                                     d["player"]["stamina"] = -3.0;
                                     d["player"]["exhausted"] = true;
                                   })),
            Error::OK);
  EXPECT_DOUBLE_EQ(w.player["stamina"].get<double>(), -3.0);
}

TEST(OldRestState, TheSecondAccessoryGoesToTheBagTheHotbarOrTheGround) {
  VillageScope config;
  struct Case {
    const char* name;
    bool bag_full, bar_full;
    const char* lands;  // "bag", "hotbar" or "ground"
  };
  // The rows follow the order in which places are tried: each one closes the place where the row
  // before it landed.
  const Case cases[] = {
      {"room in the bag", false, false, "bag"},
      {"bag full", true, false, "hotbar"},
      {"both full", true, true, "ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Village v(0);
    ASSERT_EQ(install(v, old_section(23,
                                     [&](json& d) {
                                       json& p = d["player"];
                                       p["accessory_1"] = "jade_pendant";
                                       p["accessory_2"] = "sachet";
                                       if (c.bag_full) p["bag"] = rocks(12, 2);
                                       if (c.bar_full) p["hotbar"] = rocks(12, 1);
                                     })),
              Error::OK);
    EXPECT_FALSE(v.player.contains("accessory_2"));
    EXPECT_EQ(v.player["accessory_1"], "jade_pendant");
    const std::string lands = c.lands;
    // Both grids are counted in every case, and the ground below, so a sachet that was lost or
    // laid down twice fails as well as a misplaced one.
    EXPECT_EQ(Grid::count(v.player["bag"], "sachet"), lands == "bag" ? 1 : 0);
    EXPECT_EQ(Grid::count(v.player["hotbar"], "sachet"), lands == "hotbar" ? 1 : 0);
    int dropped = 0;
    const int cell = Land::index({6, 9});  // the saved player stands at (6, 9)
    for (const json& pile : v.ground_piles) {
      if (pile["item"] == "sachet" && pile["cell"] == cell && pile["destination"] == v.manor_site) {
        dropped += pile.value("amount", 1);
      }
    }
    EXPECT_EQ(dropped, lands == "ground" ? 1 : 0);
    // The report is tied to the ground alone; a move to the bag or the hotbar must not log it.
    EXPECT_EQ(logged(v, "SAVE_LEGACY_ACCESSORY_DROPPED"), lands == "ground");
    EXPECT_TRUE(saves_as_current(v));
  }
}

// A version-41 village with an academy, its order, a teacher mid-shift and the academy guide.
json academy_village(std::int64_t version, bool guide = true) {
  return old_section(version, [=](json& d) {
    d["houses"]["400"] = old_building(version, "academy");
    d["orders"] = {
        {{"id", 8}, {"kind", "academy"}, {"anchor", 700}, {"cells", {700}}, {"work", 0.0}}};
    d["blocked"] = {700};
    // Taken from the configured shift length, so the teacher has worked exactly half a shift
    // whatever that length is, and the earnings expected by the test hold: 6 * 1/2 = 3.
    const double half = ConfigDB::cfg().shift_pay_seconds / 2;
    d["people"] = {{{"id", 40},
                    {"name", "阿木"},
                    {"x", 4.0},
                    {"y", 5.0},
                    {"hp", 100.0},
                    {"contract", 400},
                    {"pay", {{"rate", 6}, {"seconds", half}}}}};
    d["serial"] = 50;
    d["copper"] = 100;
    // Braces around a single string build a JSON array of one entry, so both branches give an
    // array.
    d["player"]["industry_guides"] = guide ? json{"academy"} : json::array();
  });
}

TEST(OldAcademies, BecomeWarehousesAndTheirTeachersArePaidOff) {
  VillageScope config;
  Village v(0);
  ASSERT_EQ(install(v, academy_village(41)), Error::OK);
  const json& former = v.houses["400"];
  EXPECT_EQ(former["kind"], "warehouse");
  const Extent size = Village::storage_size("warehouse", 1);
  EXPECT_EQ(former["grid"]["w"], size.w);
  EXPECT_EQ(former["grid"]["h"], size.h);
  // An academy still under construction is converted too, not just the finished building.
  EXPECT_EQ(v.orders[0]["kind"], "warehouse");
  // Half a shift at 6 is 3 earned; the contract ends.
  const json& teacher = v.people[0];
  EXPECT_EQ(teacher["contract"], -1);
  EXPECT_FALSE(teacher.contains("pay"));
  EXPECT_EQ(teacher.value("earnings", 0), 3);
  // The guide leaves the list, but the list itself stays as an empty array.
  EXPECT_EQ(v.player["industry_guides"], json::array());
  EXPECT_TRUE(saves_as_current(v));

  // From 42 the academy stands as saved, and its guide is refused.
  EXPECT_EQ(testing::decode_code(academy_village(42)), Error::ERR_INVALID_DATA);
  Village w(0);
  // The guide is left out this time because it alone would have the section refused; the building,
  // its order and the teacher's contract can then be seen to load unchanged.
  ASSERT_EQ(install(w, academy_village(42, false)), Error::OK);
  EXPECT_EQ(w.houses["400"]["kind"], "academy");
  EXPECT_EQ(w.orders[0]["kind"], "academy");
  EXPECT_EQ(w.people[0]["contract"], 400);
}

}  // namespace
}  // namespace vellmar
