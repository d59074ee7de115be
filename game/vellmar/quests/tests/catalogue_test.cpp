// The quest book's catalogues: the story table's rows then the built-in sowing story, the
// commissions by lane, and the texts following the language without losing their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

// Returns copies in the catalogue's own order, so comparing two results checks the order as well
// as the ids, even across a rebuild.
std::vector<std::string> ids() {
  std::vector<std::string> out;
  for (const Quests::StoryRow& row : Quests::STORIES()) out.push_back(row.id);
  return out;
}

class LocaleScope {
 public:
  // The locale is saved before the translations load, and the destructor puts it back even when a
  // failed assertion leaves the test early.
  LocaleScope() : saved_(engine::locale()) { testing::load_shipped_translations(); }
  ~LocaleScope() { engine::set_locale(saved_); }

 private:
  std::string saved_;
};

TEST(QuestCatalogue, TableRowsThenTheSowingStoryAndTheLanes) {
  testing::VillageScope config;
  const CfgTables& t = ConfigDB::tables();
  const std::vector<std::string> order = ids();
  // Asserted because the loop indexes order by table position; the extra one is the sowing story.
  ASSERT_EQ(order.size(), t.tbStory.get_data_list().size() + 1);
  for (std::size_t i = 0; i < t.tbStory.get_data_list().size(); ++i) {
    EXPECT_EQ(order[i], t.tbStory.get_data_list()[i].id);
  }
  const Quests::StoryRow& sowing = *Quests::STORIES().find("plant_crop");
  EXPECT_EQ(order.back(), "plant_crop");
  EXPECT_EQ(sowing.prior, "seed");
  EXPECT_EQ(sowing.counter, "planted_watered");
  EXPECT_EQ(sowing.target, 1);
  EXPECT_EQ(sowing.reward, 10);
  std::size_t daily = 0, weekly = 0;
  for (const VlCommission& row : t.tbCommission.get_data_list()) {
    const Quests::CommissionRow* in = Quests::catalog(row.lane).find(row.id);
    ASSERT_NE(in, nullptr) << row.id;
    EXPECT_EQ(in->item, row.item);
    EXPECT_EQ(in->quantity, row.quantity);
    (row.lane == "daily" ? daily : weekly) += 1;
  }
  // The loop found every table row in its lane, so equal sizes also show that no lane holds an
  // extra row.
  EXPECT_EQ(Quests::DAILY().size(), daily);
  EXPECT_EQ(Quests::WEEKLY().size(), weekly);
  EXPECT_FALSE(Quests::DAILY().contains("weekly_cloth"));
}

TEST(QuestCatalogue, TheTablesAreWalkedOnlyWhenTheLanguageChanges) {
  testing::VillageScope config;
  LocaleScope locale;
  engine::set_locale("zh_CN");
  const std::vector<std::string> order = ids();
  // Taken after the first read in zh_CN, so a build caused by that switch is already counted.
  const int builds = Quests::catalogue_builds();
  // Titles are copied as strings, to be compared after the catalogue has been rebuilt in another
  // language.
  const std::string zh_title = Quests::STORIES().find("seed")->title;
  const std::string zh_sowing = Quests::STORIES().find("plant_crop")->title;
  for (int i = 0; i < 100; ++i) (void)Quests::STORIES();
  EXPECT_EQ(Quests::catalogue_builds(), builds);

  engine::set_locale("en");
  EXPECT_NE(Quests::STORIES().find("seed")->title, zh_title);
  EXPECT_NE(Quests::STORIES().find("plant_crop")->title, zh_sowing);
  EXPECT_NE(Quests::DAILY().find("timber")->title,
            engine::tr_in("zh_CN", "data.commission.timber.title"));
  EXPECT_EQ(ids(), order);
  for (int i = 0; i < 100; ++i) (void)Quests::WEEKLY();
  // One build serves stories, daily and weekly together: all three were read since the switch, yet
  // the count rose by 1.
  EXPECT_EQ(Quests::catalogue_builds(), builds + 1);

  engine::set_locale("zh_CN");
  EXPECT_EQ(Quests::STORIES().find("seed")->title, zh_title);
  EXPECT_EQ(ids(), order);
  // Going back to zh_CN builds again, so the catalogue of an earlier language is not kept for
  // reuse.
  EXPECT_EQ(Quests::catalogue_builds(), builds + 2);
}

}  // namespace
}  // namespace vellmar
