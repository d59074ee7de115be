// A resident leaving the village: what changes for its friends and for what pointed at it.
#include "game/vellmar/economy/departures.hpp"

#include <gtest/gtest.h>

#include "game/vellmar/testing/construction_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::ConstructionTest;
using testing::tile;

// Four residents; the first is friends with the second and the third.
class LeavingTest : public ConstructionTest {
 protected:
  // Friendship with the first resident is mutual, while the third also lists the fourth, who lists
  // nobody. That extra entry shows whether only the leaver is struck off.
  LeavingTest() {
    for (int i = 0; i < 4; ++i) resident_at(2, 12 + i);
    for (ResidentRecord& p : village.people) p["mood"] = 60.0;
    village.people[0]["name"] = "春生";
    village.people[0]["friends"] = Value::array({id(1), id(2)});
    village.people[1]["friends"] = Value::array({id(0)});
    village.people[2]["friends"] = Value::array({id(0), id(3)});
    // Low enough that the loss of a friend would take the mood below zero.
    village.people[1]["mood"] = 10.0;
  }
  std::int64_t id(std::size_t i) const { return engine::get_int(village.people[i], "id"); }
  // Searches by id, because positions shift once a resident is removed.
  const ResidentRecord* find(std::int64_t who) const {
    for (const ResidentRecord& p : village.people)
      if (engine::get_int(p, "id") == who) return &p;
    return nullptr;
  }
};

TEST_F(LeavingTest, FriendsGrieveAndForgetTheOneWhoLeft) {
  // The ids are saved first, since id() reads by position and the list is about to shrink.
  const std::int64_t gone = id(0), sad = id(1), fond = id(2), stranger = id(3);
  village.people[0]["cargo"] = "wood";
  village.people[0]["load"] = 3;
  village.people[0]["depot"] = village.manor_site;
  village.orders = Value::array({Value{{"id", 77}, {"kind", "earth"}, {"road_builder", gone}}});

  EXPECT_EQ(dismiss(village, gone), "春生 has left the village.");
  EXPECT_EQ(find(gone), nullptr);
  EXPECT_EQ((*find(sad))["mood"], 0.0);  // never below 0
  // A friend loses 16, so 60 becomes 44; the other friend's 10 stops at 0.
  EXPECT_EQ((*find(fond))["mood"], 44.0);
  EXPECT_EQ((*find(stranger))["mood"], 60.0);
  EXPECT_EQ((*find(sad))["friends"], Value::array());
  EXPECT_EQ((*find(fond))["friends"], Value::array({stranger}));
  // The order itself stays and only loses its builder.
  EXPECT_FALSE(village.orders[0].contains("road_builder"));
  EXPECT_EQ(lying(tile(2, 12), "wood"), 3);  // what it carried stays behind
  EXPECT_EQ(village.reports.back()["key"], "NEWS_LEFT");
}

TEST_F(LeavingTest, NobodyLeavesDuringARaidOrTwice) {
  // Comparing the whole list catches a changed mood or friendship as well as a missing person.
  const Value people = village.people;
  village.battle = 5.0;
  EXPECT_EQ(dismiss(village, id(0)), "No one may leave while the fighting goes on.");
  EXPECT_EQ(village.people, people);
  // With the battle over, the next refusal can come only from the unknown id.
  village.battle = 0.0;
  EXPECT_EQ(dismiss(village, 4242), "This resident has already left.");
  EXPECT_EQ(village.people, people);
}

}  // namespace
}  // namespace vellmar
