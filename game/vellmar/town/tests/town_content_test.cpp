// The shipped town content against the plan and the looks: the residents' households, names,
// jobs and hours, the shops' rows, the commissions' recipients and the plots' texts.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/translation.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"

namespace vellmar {
namespace {

// Members are built in declaration order, so the configuration scope stands before the tables are
// bound and before the layout is made. Keep config first. The translations are loaded once for the
// whole suite, since the tests only read them.
class TownContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::load_shipped_translations(); }
  testing::ConfigScope config;
  const CfgTables& t = ConfigDB::tables();
  const TownLayout layout;
};

TEST_F(TownContent, ResidentsAreThePeopleOfTheLooksInTwelveHouseholds) {
  // The cast's names and sexes of the town's thirty residents.
  const struct {
    const char* id;
    const char* name;
    const char* sex;
  } CAST[] = {
      {"home01_0", "顾榫", "M"},   {"home01_1", "徐晚晴", "F"}, {"home01_2", "顾桐", "F"},
      {"home02_0", "沈阿芹", "F"}, {"home02_1", "沈潮", "M"},   {"home03_0", "邵铁生", "M"},
      {"home03_1", "邵祐", "M"},   {"home04_0", "卢怀仁", "M"}, {"home04_1", "周静", "F"},
      {"home05_0", "许素云", "F"}, {"home05_1", "田宁", "M"},   {"home05_2", "许纾", "F"},
      {"home06_0", "金渡", "M"},   {"home06_1", "吴槿", "F"},   {"home06_2", "金稚", "M"},
      {"home07_0", "袁书平", "M"}, {"home07_1", "袁老松", "M"}, {"home08_0", "陆舟", "M"},
      {"home08_1", "裴明绣", "F"}, {"home08_2", "陆小满", "F"}, {"home09_0", "陶子安", "M"},
      {"home09_1", "陶杏", "F"},   {"home10_0", "任阿香", "F"}, {"home10_1", "任桂霞", "F"},
      {"home10_2", "任芦", "M"},   {"home11_0", "苏平", "M"},   {"home11_1", "袁柳", "F"},
      {"home12_0", "陈禾娘", "F"}, {"home12_1", "陈木生", "M"}, {"home12_2", "陈秀兰", "F"},
  };
  const auto& rows = t.tbTownResident.get_data_list();
  // Fatal, because the loop uses one index for the table, the looks and the cast. Row order is
  // therefore part of what is tested, not only membership.
  ASSERT_EQ(rows.size(), TownAttire::PEOPLE.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const VlTownResident& r = rows[i];
    SCOPED_TRACE(r.id);
    EXPECT_EQ(r.id, TownAttire::PEOPLE[i].id);
    EXPECT_EQ(r.id, CAST[i].id);
    EXPECT_EQ(r.name, CAST[i].name);
    EXPECT_EQ(r.sex, CAST[i].sex);
    // The name is held twice, in the resident's row and in the Chinese translation, so renaming
    // someone means changing both.
    EXPECT_EQ(engine::tr_in("zh_CN", "data.resident." + r.id + ".name"), CAST[i].name);
    // The household is the id's home and the slot its member.
    EXPECT_EQ(r.family_group, std::stoi(r.id.substr(4, 2)));
    // Ids have a fixed shape: "home12_1" gives group 12 from characters 4 and 5, and slot 1 from
    // character 7. A slot is thus a single digit.
    EXPECT_EQ(r.slot, r.id[7] - '0');
    if (!r.favorite_gift.empty()) {
      ASSERT_NE(t.tbItem.get_item(r.favorite_gift), nullptr);
      EXPECT_TRUE(t.tbItem.get_item(r.favorite_gift)->can_gift) << r.favorite_gift;
    }
    // Work: none, the open places, or a plot of the town.
    EXPECT_TRUE(r.job.empty() || r.job == "landing" || r.job == "square" || r.job == "garden" ||
                layout.plots.contains(r.job))
        << "works at \"" << r.job << "\"";
    // Hours must be in order only for those who work; a row without a job isn't held to this.
    if (!r.job.empty()) EXPECT_LT(r.start_minute, r.end_minute);
    if (r.job == "landing") EXPECT_TRUE(r.slot <= 2 || r.id == "home01_1");
    if (r.is_pupil) EXPECT_EQ(r.job, "hall") << "pupils study at the hall";
  }
  const auto& families = TownResidents::FAMILIES();
  ASSERT_EQ(families.size(), 12u);
  // Six households of three and six of two make up the thirty residents.
  for (const auto& f : families) EXPECT_TRUE(f.size() == 2 || f.size() == 3) << f[0].id;
  EXPECT_EQ(TownResidents::PUPILS().size(), 5u);
  // Browsers are spread over three places in an early and a late round, which gives six distinct
  // turns.
  EXPECT_LE(TownResidents::BROWSERS().size(), 6u);
  const VlTownResident* seller = t.tbTownResident.get_item(TownResidents::MARKET_SELLER);
  ASSERT_NE(seller, nullptr);
  EXPECT_FALSE(seller->is_browser || seller->is_pupil);
}

TEST_F(TownContent, ShopsHaveTheirRowsAndKeepersWorkThere) {
  for (const PlotRecord& p : layout.plots) {
    SCOPED_TRACE(p.id);
    const VlTownShop* shop = t.tbTownShop.get_item(p.id);
    // Checked both ways: a keeper without a shop row fails, and so does a shop row for a plot
    // without a keeper.
    EXPECT_EQ(shop != nullptr, !p.keeper.empty()) << "a shop row for each shop and no other plot";
    if (shop != nullptr) {
      const VlTownResident* keeper = t.tbTownResident.get_item(p.keeper);
      ASSERT_NE(keeper, nullptr);
      EXPECT_EQ(keeper->job, p.id);
      EXPECT_EQ(p.keeper.substr(0, 6), p.house);
      // Opening hours must contain the keeper's working hours. A keeper at work from 480 to 1050
      // needs a shop that opens at 480 or before and closes at 1050 or after.
      EXPECT_LE(shop->open_minute, keeper->start_minute);
      EXPECT_GE(shop->close_minute, keeper->end_minute);
    } else {
      // Plots without a shop take their title from a key built on the id: "hall" becomes
      // TOWN_PLOT_HALL.
      const std::string key = "TOWN_PLOT_" + [&] {
        std::string up;
        // The cast matters because toupper is undefined for negative values other than EOF, and a
        // plain char may be negative.
        for (char c : p.id) up += char(std::toupper(static_cast<unsigned char>(c)));
        return up;
      }();
      for (const char* locale : {"zh_CN", "en"})
        EXPECT_TRUE(engine::has_translation(locale, key)) << locale << " " << key;
    }
  }
  // The grain stall has a shop row but is no plot, so the loop above doesn't reach it.
  const VlTownShop* stall = t.tbTownShop.get_item("morning_grain");
  ASSERT_NE(stall, nullptr);
  EXPECT_EQ(stall->open_minute, 360) << "six o'clock, as the signpost says";
  EXPECT_EQ(stall->close_minute, 540) << "nine o'clock";
}

TEST_F(TownContent, CommissionsGoToTheBoardOrAResident) {
  for (const VlCommission& c : t.tbCommission.get_data_list())
    EXPECT_TRUE(c.recipient == "board" || TownAttire::person(c.recipient) != nullptr) << c.id;
  // The loop accepts any resident, so it wouldn't notice a commission going to the wrong one;
  // these four pairs fix who receives what.
  const struct {
    const char* id;
    const char* recipient;
  } MOVED[] = {{"daily_hay", "home12_1"},
               {"daily_grain", "home10_0"},
               {"weekly_charcoal", "home09_0"},
               {"weekly_rations", "home08_0"}};
  for (const auto& m : MOVED) EXPECT_EQ(t.tbCommission.get_item(m.id)->recipient, m.recipient);
}

TEST_F(TownContent, TheBondTextsAreThereInBothLanguages) {
  // Eleven keys in two languages make 22 lookups. Only presence is tested, so the wording can
  // change freely.
  for (const char* key :
       {"TOWN_GIFT_KEEP", "TOWN_GIFT_NOT_EMPTY", "TOWN_GIFT_ALREADY", "TOWN_GIFT_LIMIT",
        "TOWN_GIFT_FAVORITE", "TOWN_GIFT_THANKS", "TOWN_FISH_FOG_FIRST", "TOWN_FISH_FOG_AGAIN",
        "TOWN_FRIEND_GREETING", "TOWN_BIRTHDAY", "TOWN_SPEAKER_BOND"})
    for (const char* locale : {"zh_CN", "en"})
      EXPECT_TRUE(engine::has_translation(locale, key)) << locale << " " << key;
}

}  // namespace
}  // namespace vellmar
