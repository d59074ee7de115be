// Work kinds, resident statuses, work policy, gestures and the allotment of homes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::Value;

// Checks how Work reads and writes resident records: which saved statuses pass, what text they
// show, which members a status or gesture touches, how preferences and bans are normalised, and
// who gets a bed. Most tests run a table of small records through one call and name the failing
// row, while the bed tests share a fixture with a real village. The locale and translations are
// state outside the tests, so a test sets them before it checks texts.
TEST(WorkStatus, SavedStatusesMustMatchTheirArgumentKind) {
  testing::VillageScope config;
  struct Case {
    Value person;
    bool valid;
  };
  // The status decides what its argument may be: RESIDENT_IDLE needs an empty text that is
  // present, RESIDENT_TO_TASK a known work kind, RESIDENT_EATING an item. RESIDENT_WAIT_CROP is
  // narrower, since wood passes for eating but not as a crop.
  const std::vector<Case> cases = {
      {{{"status", "RESIDENT_IDLE"}, {"status_arg", ""}}, true},
      {{{"status", "RESIDENT_IDLE"}, {"status_arg", "wood"}}, false},
      {{{"status", "RESIDENT_IDLE"}}, false},
      {{{"status_arg", ""}}, false},
      {{{"status", 3}, {"status_arg", ""}}, false},
      {{{"status", "RESIDENT_IDLE"}, {"status_arg", 0}}, false},
      {{{"status", "RESIDENT_DANCING"}, {"status_arg", ""}}, false},
      {{{"status", "RESIDENT_TO_TASK"}, {"status_arg", "timber"}}, true},
      {{{"status", "RESIDENT_TO_TASK"}, {"status_arg", "mine"}}, false},
      {{{"status", "RESIDENT_DOING_TASK"}, {"status_arg", "guard"}}, true},
      {{{"status", "RESIDENT_BUILDING"}, {"status_arg", "warehouse"}}, true},
      {{{"status", "RESIDENT_BUILDING"}, {"status_arg", "castle"}}, false},
      {{{"status", "RESIDENT_NO_RECIPE"}, {"status_arg", ""}}, false},
      {{{"status", "RESIDENT_EATING"}, {"status_arg", "wood"}}, true},
      {{{"status", "RESIDENT_EATING"}, {"status_arg", "warehouse"}}, false},
      {{{"status", "RESIDENT_WAIT_CROP"}, {"status_arg", "rice"}}, true},
      {{{"status", "RESIDENT_WAIT_CROP"}, {"status_arg", "wood"}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Work::valid_status(c.person), c.valid) << c.person;
  EXPECT_EQ(Work::STATUS_ARGUMENTS.size(), 40u);
}

TEST(WorkStatus, TextsInTheCurrentLanguage) {
  testing::VillageScope config;
  testing::load_shipped_translations();
  engine::set_locale("zh_CN");
  // A record with no status reads as idle. The next check spells out the text, because this one
  // would still pass if both sides fell back to the bare key.
  EXPECT_EQ(Work::status_text(Value::object()), engine::tr("RESIDENT_IDLE"));
  EXPECT_EQ(Work::status_text(Value::object()), "闲着");
  EXPECT_EQ(Work::status_text({{"status", "RESIDENT_BUILDING"}, {"status_arg", "warehouse"}}),
            "建造仓房");
  EXPECT_EQ(Work::status_text({{"status", "RESIDENT_DOING_TASK"}, {"status_arg", "timber"}}),
            "正在伐木");
  EXPECT_EQ(Work::status_text({{"status", "RESIDENT_EATING"}, {"status_arg", "wood"}}),
            engine::format(engine::tr("RESIDENT_EATING"), {engine::tr("data.item.wood.title")}));
  // A key outside the table is shown as its own text.
  EXPECT_EQ(Work::status_text({{"status", "SOMETHING_ELSE"}}), "SOMETHING_ELSE");
  engine::set_locale("en");
  EXPECT_EQ(Work::status_text({{"status", "RESIDENT_BUILDING"}, {"status_arg", "warehouse"}}),
            "Building the Storehouse");
  EXPECT_EQ(Work::status_text({{"status", "RESIDENT_TO_TASK"}, {"status_arg", "quarry"}}),
            "Off to work: Quarrying");
  // The locale outlives the test, so English is not left in force for whatever runs next.
  engine::set_locale("zh_CN");
}

TEST(WorkStatus, EveryStatusAndKindHasATextInBothLanguages) {
  testing::load_shipped_translations();
  for (const char* locale : {"zh_CN", "en"}) {
    for (const Work::Status& s : Work::STATUS_ARGUMENTS) {
      EXPECT_TRUE(engine::has_translation(locale, s.key)) << locale << " " << s.key;
    }
    for (const Work::WorkType& t : Work::TYPES) {
      EXPECT_TRUE(engine::has_translation(locale, t.label)) << locale << " " << t.label;
    }
  }
}

TEST(WorkStatus, SettingStatusesAndGestures) {
  // guard_site marks this record as a guard, which is why clear_gesture removes idle_yaw here but
  // leaves it on the walker below.
  Value person = {{"guard_site", 40}, {"idle_yaw", 1.0}, {"work_yaw", 0.5}, {"work_tool", "axe"}};
  Work::working(person, "timber", "RESIDENT_DOING_TASK", "timber");
  EXPECT_EQ(engine::get_text(person, "work_kind"), "timber");
  EXPECT_EQ(engine::get_text(person, "status"), "RESIDENT_DOING_TASK");
  EXPECT_EQ(engine::get_text(person, "status_arg"), "timber");
  Work::clear_gesture(person);
  for (const char* key : {"work_kind", "work_yaw", "work_tool", "idle_yaw"}) {
    EXPECT_FALSE(person.contains(key)) << key;
  }
  Value walker = {{"idle_yaw", 1.0}};
  Work::clear_gesture(walker);
  EXPECT_TRUE(walker.contains("idle_yaw"));  // only a guard's idle facing is a gesture
  Work::set_status(walker, "RESIDENT_PICKUP", "wood");
  EXPECT_EQ(engine::get_text(walker, "status_arg"), "wood");
  Work::set_status(walker, "RESIDENT_IDLE");
  // The fallback x would come back if the member were missing, so this shows that a call without
  // an argument stores an empty text over wood.
  EXPECT_EQ(engine::get_text(walker, "status_arg", "x"), "");
}

// A status is written over whatever the record held, and only into its own two members.
TEST(WorkStatus, StatusesLandInTheirOwnMembers) {
  // The two members may start out absent, of the wrong type, or with status_a sorting between
  // them; set_status must reach the same result from each.
  const struct {
    const char* what;
    Value person;
  } cases[] = {
      {"a new record", Value::object()},
      {"both members", {{"status", "RESIDENT_IDLE"}, {"status_arg", "x"}}},
      {"a status alone", {{"status", "RESIDENT_IDLE"}}},
      {"an argument alone", {{"status_arg", "x"}}},
      {"members that are no text", {{"status", 3}, {"status_arg", Value::array()}}},
      {"a key between them",
       {{"status", "RESIDENT_IDLE"}, {"status_a", "keep"}, {"status_arg", "x"}}},
  };
  for (const auto& c : cases) {
    Value person = c.person;
    Work::set_status(person, "RESIDENT_PICKUP", "wood");
    EXPECT_EQ(engine::get_text(person, "status"), "RESIDENT_PICKUP") << c.what;
    EXPECT_EQ(engine::get_text(person, "status_arg"), "wood") << c.what;
    const Value* neighbour = engine::find(c.person, "status_a");
    EXPECT_EQ(engine::get_text(person, "status_a", "none"), neighbour ? "keep" : "none") << c.what;
    // Only missing members may be added: a status alone gives 1 + 2 - 1 - 0 = 2, the row with
    // status_a 3 + 2 - 1 - 1 = 3.
    EXPECT_EQ(person.size(),
              c.person.size() + 2 - c.person.contains("status") - c.person.contains("status_arg"))
        << c.what;
  }
}

TEST(WorkPolicy, NormalisedPreferenceAndBans) {
  struct Case {
    Value person;
    const char* pref;
    Value bans;
  };
  // An empty, non-text or unknown preference falls back to one chosen by the trait: sturdy gives
  // timber, archery guard, and gossip or no trait haul. A valid preference stays even when it is
  // banned, as guard does in the second row. Bans lose unknown kinds, non-text entries and repeats
  // but keep first-seen order, so 1, smith, build, smith becomes smith, build.
  const std::vector<Case> cases = {
      {{{"trait", "sturdy"}, {"pref", ""}, {"work_bans", {"farm", "farm", "mine"}}},
       "timber",
       {"farm"}},
      {{{"trait", "farming"}, {"pref", "guard"}, {"work_bans", {"guard", "haul"}}},
       "guard",
       {"guard", "haul"}},
      {{{"trait", "archery"}}, "guard", Value::array()},
      {{{"trait", "gossip"}, {"pref", 3}, {"work_bans", "farm"}}, "haul", Value::array()},
      {{{"pref", "mine"}, {"work_bans", {1, "smith", "build", "smith"}}},
       "haul",
       {"smith", "build"}},
  };
  for (const Case& c : cases) {
    Value p = c.person;
    Work::normalize_policy(p);
    EXPECT_EQ(engine::get_text(p, "pref"), c.pref) << c.person;
    EXPECT_EQ(p["work_bans"], c.bans) << c.person;
  }
  const Value banned = {{"work_bans", {"timber"}}};
  EXPECT_FALSE(Work::allowed(banned, "timber"));
  EXPECT_TRUE(Work::allowed(banned, "quarry"));
  EXPECT_FALSE(Work::allowed(banned, "mine"));
  EXPECT_TRUE(Work::allowed(Value::object(), "guard"));
}

class WorkHomes : public ::testing::Test {
 protected:
  // Declared before v because members are built in order: Village's constructor reads the config,
  // so this scope must be up first and go last.
  testing::VillageScope config;
  Village v{1};

  void add_people(int n) {
    for (int i = 0; i < n; ++i) v.people.push_back(v.actor(v.take_serial(), "x", v.manor_site));
  }
  int home(std::size_t person) {
    return static_cast<int>(engine::get_int(v.people[person], "home_site", -1));
  }
};

TEST_F(WorkHomes, ResidentsKeepTheirBedAndTheRestFillFreeBedsInOrder) {
  const int a = Land::index({20, 20});
  v.add_house(a, "home");
  add_people(5);
  for (ResidentRecord& p : v.people) p.erase("home_site");
  // The last in the list already holds a bed. Holders are served first, so one of the four beds
  // stays with 4, then 0, 1 and 2 take the rest and 3 goes without.
  v.people[4]["home_site"] = a;
  Work::homes(v);
  EXPECT_EQ(home(4), a);
  EXPECT_EQ(home(0), a);
  EXPECT_EQ(home(1), a);
  EXPECT_EQ(home(2), a);
  EXPECT_EQ(home(3), -1);

  // A second level doubles the beds.
  (*v.house(a))["level"] = 2;
  Work::homes(v);
  EXPECT_EQ(home(3), a);
}

TEST_F(WorkHomes, ARuinedHomeOffersNoBeds) {
  const int a = Land::index({20, 20});
  const int b = Land::index({24, 20});
  v.add_house(a, "home");
  v.add_house(b, "home");
  add_people(6);
  // Four live in a and two in b. Once a is ruined only b's four beds count: 4 and 5 keep theirs, 0
  // and 1 take the other two, and 2 and 3 lose their home.
  for (std::size_t i = 0; i < 6; ++i) v.people[i]["home_site"] = i < 4 ? a : b;
  (*v.house(a))["ruined"] = true;
  Work::homes(v);
  EXPECT_EQ(home(4), b);
  EXPECT_EQ(home(5), b);
  EXPECT_EQ(home(0), b);
  EXPECT_EQ(home(1), b);
  EXPECT_EQ(home(2), -1);
  EXPECT_EQ(home(3), -1);
  // A stale home site that names no home is dropped.
  v.people[2]["home_site"] = v.manor_site;
  // b is still full, so the resident whose site is dropped finds no bed and ends at -1.
  Work::homes(v);
  EXPECT_EQ(home(2), -1);
}

}  // namespace
}  // namespace vellmar
