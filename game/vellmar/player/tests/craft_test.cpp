// Personal crafting: starting a job and its refusals, the job's clock within reach, its goods on
// the ground where it began, and a station lost while the job runs.
#include "game/vellmar/player/craft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::at;

// A smithy at (10, 30) and a workshop at (14, 30); the player stands at the smithy's door with
// the steel hoe's recipe bought. The hoe takes 3 s in these cases.
class CraftTest : public testing::StockTest {
 protected:
  // Derived fixtures pass their own table changes as `more`; the hoe's three seconds stay in force
  // beside them.
  explicit CraftTest(testing::Patch more = {})
      : StockTest(testing::all_of(
            {testing::set_row("vl_tbrecipe", "pack_steel_hoe", {{"craft_seconds", 3.0}}), more})) {
    // Some tests compare the bar and the notices with the shipped Chinese texts.
    testing::load_shipped_translations();
    build(10, 30, "smith");
    build(14, 30, "workshop");
    village.player["economy"]["recipes"].push_back("pack_steel_hoe");
    stand(10, 32);
    // Keeps the notices in order, so a test finds the latest one at the back.
    village.notice.connect([this](const std::string& text) { notices.push_back(text); });
  }
  // Takes fractions and places off the map, which the tests of reach and of the town road need.
  void stand(double x, double y) {
    village.player["x"] = x;
    village.player["y"] = y;
  }
  void carry(const char* grid, const char* item, int n) {
    ASSERT_TRUE(Grid::store_piece(village.player[grid], item, Value::object(), n));
  }
  int carried(const char* grid, const char* item) const {
    return Grid::count(village.player[grid], item);
  }
  // Adds up all piles of the item on the cell; a pile without an amount counts as one.
  // `destination` receives that of the last matching pile and stays untouched when none matches,
  // so callers set it to -1 first.
  int lying(int cell, std::string_view item, int* destination = nullptr) const {
    int n = 0;
    for (const Value& pile : village.ground_piles) {
      if (engine::get_int(pile, "cell", -1) != cell || engine::get_text(pile, "item") != item) {
        continue;
      }
      n += static_cast<int>(engine::get_int(pile, "amount", 1));
      if (destination) *destination = static_cast<int>(engine::get_int(pile, "destination", -1));
    }
    return n;
  }
  const Value& job() const { return village.player["craft_job"]; }

  const int smith = at(10, 30);
  const int workshop = at(14, 30);
  std::vector<std::string> notices;
};

TEST_F(CraftTest, RefusalsComeInOrderAndChangeNothing) {
  // Carries enough for one hoe, so materials are short only in the scene that empties the bag.
  carry("bag", "steel", 1);
  carry("bag", "wood", 1);
  struct Case {
    const char* key;
    std::function<void(Village&)> scene;
    int site;
    const char* item;
    const char* named = nullptr;  // the item the message names
  };
  // Where two reasons apply, the expected key shows which one wins: the reed arrow's recipe is not
  // bought and no hay is carried, yet the answer is the recipe. The workshop cases also run with
  // the player at the smithy's door, so the distance is not what refuses them.
  const std::vector<Case> cases = {
      {"WORK_ALREADY_ACTIVE",
       [](Village& v) {
         v.player["hand_batch"] = {{"site", 1}, {"item", "cloth"}};
       },
       smith, "steel_hoe"},
      {"WORK_FINISH_FIRST",
       [](Village& v) {
         v.player["craft_job"] = {{"site", 1}, {"item", "reed_arrow"}};
       },
       smith, "steel_hoe", "reed_arrow"},
      {"WORK_WRONG_STATION", [](Village&) {}, workshop, "steel_hoe"},
      {"WORK_WRONG_STATION", [](Village&) {}, smith, "cloth"},
      {"WORK_WRONG_STATION", [](Village&) {}, at(20, 30), "steel_hoe"},
      {"WORK_REPAIR", [&](Village& v) { (*v.house(smith))["ruined"] = true; }, smith, "steel_hoe"},
      {"WORK_BUY_RECIPE", [](Village&) {}, workshop, "reed_arrow"},
      {"WORK_LACKS_ITEM", [](Village& v) { v.player["bag"]["pieces"] = Value::array(); }, smith,
       "steel_hoe", "steel"},
      {"WORK_EXHAUSTED", [](Village& v) { v.player["passed_out"] = true; }, smith, "steel_hoe"},
  };
  for (const Case& c : cases) {
    // Scenes change either the player or the smithy, so both are kept for restoring.
    const Value before = village.player;
    const Value house = *village.house(smith);
    c.scene(village);
    // Taken after the scene has made its changes, so the comparison below sees only what
    // Craft::begin did.
    const Value set = village.player;
    const Result r = Craft::begin(village, c.site, c.item);
    EXPECT_FALSE(r.ok) << c.key;
    EXPECT_EQ(r.key, c.key) << c.item;
    EXPECT_EQ(village.player, set) << c.key << ": nothing taken, nothing started";
    if (c.named != nullptr) {
      // The message names one item by its translated name: the running job's product, or the
      // material that is missing.
      ASSERT_EQ(r.arguments.size(), 1u) << c.key;
      EXPECT_EQ(std::get<std::string>(r.arguments[0].v), Economy::result_name(c.named)) << c.key;
    }
    // Puts both back, so no scene leaks into the next case.
    village.player = before;
    *village.house(smith) = house;
  }
}

TEST_F(CraftTest, AJobTakesItsMaterialsBagFirstAndRunsOnlyWithinReach) {
  // Wood lies in both grids and steel only in the hotbar. This shows the order of taking as well
  // as that one job may draw from both.
  carry("bag", "wood", 1);
  carry("hotbar", "wood", 1);
  carry("hotbar", "steel", 1);
  const double stamina = engine::get_real(village.player, "stamina");
  // Read before the start, because taking materials must raise the revision.
  const auto inventory = village.inventory_revision;
  const Result started = Craft::begin(village, smith, "steel_hoe");
  ASSERT_TRUE(started.ok) << started.key;
  EXPECT_EQ(started.key, "WORK_CRAFT_STARTED");
  EXPECT_EQ(carried("bag", "wood"), 0) << "the bag gives first";
  EXPECT_EQ(carried("hotbar", "wood"), 1);
  EXPECT_EQ(carried("hotbar", "steel"), 0);
  EXPECT_GT(village.inventory_revision, inventory);
  // The work has a base effort of 5, turned into stamina by the craft skill.
  EXPECT_DOUBLE_EQ(engine::get_real(village.player, "stamina"),
                   stamina - Skills::effort(village.player, "craft", 5.0));
  // The job remembers the cell where the player stood, apart from the building's site. Reach is
  // measured from this cell and the product falls here.
  const int cell = at(10, 32);
  EXPECT_EQ(engine::get_int(job(), "cell"), cell);
  EXPECT_EQ(engine::get_int(job(), "site"), smith);
  EXPECT_EQ(engine::get_text(job(), "kind"), "smith");
  EXPECT_DOUBLE_EQ(engine::get_real(job(), "duration"), 3.0);
  EXPECT_TRUE(Craft::valid(job(), Land::CELL_COUNT));
  // The steel is used up by now, yet the running job is reported before the missing material.
  EXPECT_EQ(Craft::begin(village, smith, "steel_hoe").key, "WORK_FINISH_FIRST");

  Craft::advance(village, 2.0);
  EXPECT_DOUBLE_EQ(engine::get_real(job(), "elapsed"), 2.0);
  const Value bar = Craft::progress(village);
  EXPECT_EQ(engine::get_int(bar, "cell"), cell);
  // Two of three seconds are done.
  EXPECT_NEAR(engine::get_real(bar, "ratio"), 2.0 / 3.0, 1e-12);
  EXPECT_EQ(engine::get_text(bar, "kind"), "制作钢锄");

  stand(10 + 1.3, 32);  // out of reach: the job waits
  Craft::advance(village, 5.0);
  EXPECT_DOUBLE_EQ(engine::get_real(job(), "elapsed"), 2.0);
  // Out of reach the bar is empty, though the job itself is kept with its time.
  EXPECT_TRUE(Craft::progress(village).empty());

  stand(10 + 1.2, 32);  // within 1.25 cells, but inside the manor no time passes
  village.player["inside_manor"] = true;
  // Forty steps of 0.05 s make two seconds. Added to the two already worked they would finish the
  // job if the clock ran.
  for (int i = 0; i < 40; ++i) update(village, 0.05);
  EXPECT_DOUBLE_EQ(engine::get_real(job(), "elapsed"), 2.0);
  village.player["inside_manor"] = false;

  const std::int64_t xp = engine::get_int(village.player["proficiency"], "craft");
  // 2.5 s in all is still short of three; the next 0.6 s brings 3.1 s and finishes the job.
  Craft::advance(village, 0.5);
  EXPECT_EQ(lying(cell, "steel_hoe"), 0);
  Craft::advance(village, 0.6);
  EXPECT_FALSE(engine::has(village.player, "craft_job"));
  int bound = -1;
  EXPECT_EQ(lying(cell, "steel_hoe", &bound), 1) << "at the cell where the job began";
  // The finished hoe is bound for the smithy, though it lies at the player's old cell and not on
  // the smithy's station tile.
  EXPECT_EQ(bound, smith);
  EXPECT_EQ(lying(Economy::station(village, smith), "steel_hoe"), 0);
  // A finished job gives 8 experience and also counts for the quests, marks the smithy as
  // practiced and earns its achievement.
  EXPECT_EQ(engine::get_int(village.player["proficiency"], "craft"), xp + 8);
  EXPECT_EQ(Quests::count(village, "made_steel_hoe"), 1);
  EXPECT_TRUE(engine::get_bool(*village.house(smith), "practiced"));
  EXPECT_TRUE(Economy::achieved(village, "hand_smith"));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "钢锄制作完成。靠近成品即可拾取。");
  Craft::advance(village, 1.0);  // nothing more
  EXPECT_EQ(lying(cell, "steel_hoe"), 1);
}

TEST_F(CraftTest, AJobWhoseStationIsGoneLeavesItsMaterialsBoundForHome) {
  carry("bag", "wood", 1);
  carry("bag", "steel", 1);
  ASSERT_TRUE(Craft::begin(village, smith, "steel_hoe").ok);
  // Houses are keyed by their site number written as text.
  village.houses.erase(std::to_string(smith));
  stand(20, 20);  // even out of reach
  // The loss of the station is handled before reach is considered, so one small step far away is
  // enough to end the job.
  Craft::advance(village, 0.05);
  EXPECT_FALSE(engine::has(village.player, "craft_job"));
  const int cell = at(10, 32);
  // Materials go to the home site, or to the manor when HOME is negative.
  const int home = village.HOME >= 0 ? village.HOME : village.manor_site;
  for (const char* item : {"wood", "steel"}) {
    int bound = -1;
    EXPECT_EQ(lying(cell, item, &bound), 1) << item;
    EXPECT_EQ(bound, home) << item;
  }
  // The materials come back in place of the product, so nothing is gained twice.
  EXPECT_EQ(lying(cell, "steel_hoe"), 0);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "工位已拆除，备料留在地上。");
}

// In English the bar and the notices read English: no Chinese left in them.
TEST_F(CraftTest, InEnglishTheBarAndTheNoticesReadEnglish) {
  // The locale is shared by the whole process, so the end of the test sets Chinese again for the
  // tests that compare Chinese texts.
  engine::set_locale("en");
  // Common Chinese characters take three bytes in UTF-8 with a lead byte from E4 to E9, as 制 is E5
  // 88 B6. The loop stops where fewer than three bytes remain.
  auto chinese = [](const std::string& s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i)
      if (static_cast<unsigned char>(s[i]) >= 0xe4 && static_cast<unsigned char>(s[i]) <= 0xe9)
        return true;
    return false;
  };
  // Enough for two jobs: one that finishes and one that loses its station.
  carry("bag", "wood", 2);
  carry("bag", "steel", 2);
  ASSERT_TRUE(Craft::begin(village, smith, "steel_hoe").ok);
  Craft::advance(village, 1.0);
  const std::string bar = engine::get_text(Craft::progress(village), "kind");
  EXPECT_EQ(bar, engine::format(engine::tr("CRAFT_BAR"), {Economy::result_name("steel_hoe")}));
  EXPECT_FALSE(chinese(bar)) << bar;
  // With the first second this makes four, past the three needed. The job has to be over before
  // another can begin.
  Craft::advance(village, 3.0);
  ASSERT_FALSE(notices.empty());
  EXPECT_FALSE(chinese(notices.back())) << notices.back();
  ASSERT_TRUE(Craft::begin(village, smith, "steel_hoe").ok);
  village.houses.erase(std::to_string(smith));
  Craft::advance(village, 0.05);
  EXPECT_EQ(notices.back(), engine::tr("CRAFT_STATION_GONE"));
  EXPECT_FALSE(chinese(notices.back())) << notices.back();
  engine::set_locale("zh_CN");
}

// A job always saves: begun with the player off the grid it keeps a cell of the map, and a
// recipe with no crafting time still lasts one step.
class ShortCraftTest : public CraftTest {
 protected:
  // Hands its patch to CraftTest, which merges it with the hoe's row.
  ShortCraftTest()
      : CraftTest(testing::set_row("vl_tbrecipe", "pack_reed_arrow", {{"craft_seconds", 0.0}})) {}
};

TEST_F(ShortCraftTest, AJobBegunOffTheGridWithNoCraftingTimeStillSaves) {
  // The base fixture buys only the hoe's recipe.
  village.player["economy"]["recipes"].push_back("pack_reed_arrow");
  carry("bag", "wood", 1);
  carry("bag", "hay", 1);
  stand(-2.0, 7.0);  // on the town road, west of the map
  ASSERT_TRUE(Craft::begin(village, workshop, "reed_arrow").ok);
  // The column -2 is brought to the nearest one on the map, 0, while the row stays 7.
  EXPECT_EQ(engine::get_int(job(), "cell"), at(0, 7));
  EXPECT_GT(engine::get_real(job(), "duration"), 0.0);
  // A saved job needs a cell on the map and a positive duration, which is why both are corrected
  // when it begins.
  EXPECT_TRUE(Craft::valid(job(), Land::CELL_COUNT));
}

// The crafter's first path shortens every job by the configured tenth.
class SwiftCraftTest : public CraftTest {
 protected:
  // Fixes the bonus at 0.1, so the 2.7 s below do not depend on the shipped configuration.
  SwiftCraftTest() : CraftTest(testing::set_global("career_base_bonus", 0.1)) {
    // Written straight into the record without Skills::choose, so neither experience nor a letter
    // is needed: the bonus follows from the stored path.
    village.player["quests"]["paths"]["craft5"] = 0;
  }
};

TEST_F(SwiftCraftTest, ACraftBonusOfATenthShortensAThreeSecondJobTo2_7) {
  carry("bag", "wood", 1);
  carry("bag", "steel", 1);
  ASSERT_TRUE(Craft::begin(village, smith, "steel_hoe").ok);
  EXPECT_NEAR(engine::get_real(job(), "duration"), 2.7, 1e-9);
  // 2.69 s falls just short of 2.7 and the next 0.02 s passes it. An unshortened job of 3 s would
  // still be running at 2.71.
  Craft::advance(village, 2.69);
  ASSERT_TRUE(job().is_object() && !job().empty()) << "still at work";
  Craft::advance(village, 0.02);
  EXPECT_FALSE(village.player.contains("craft_job"));
  EXPECT_EQ(lying(at(10, 32), "steel_hoe"), 1);
}

}  // namespace
}  // namespace vellmar
