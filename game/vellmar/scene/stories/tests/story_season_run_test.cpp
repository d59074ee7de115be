// Sixty days of a village on the real simulation, the player passing the manor gate every day
// while milestones come in: each story plays once, at most one gate story or visit a day, and
// the seen stories survive a save and a load halfway.
#include <map>
#include <set>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

// The milestones of the run, by day.
void milestone(Village& v, std::int64_t day) {
  auto build = [&v](const char* kind, Cell at) { v.add_house(Land::index(at), kind); };
  switch (day) {
    case 3:
      build("warehouse", {14, 24});
      break;
    case 6:
      build("armory", {16, 24});
      break;
    case 7:
      build("water_pestle", {18, 24});
      break;
    case 8:
      build("kiln", {20, 24});
      break;
    case 10:
      Quests::letter(v, "copper_lesson", "邵铁生来信：铜矿石", Value::object());
      break;
    case 12:
      build("smith", {14, 27});
      break;
    case 15:
      Quests::record(v, "daily");
      break;
    case 18:
      v.player["proficiency"]["wood"] = Skills::thresholds("wood").at(9);
      break;
    case 22:
      add_resident(v, "阿禾");
      build("home", {16, 27});
      break;
    case 33:
      build("clinic", {18, 27});
      break;
    case 38:
      build("mine", {20, 27});
      break;
    case 44:
      Quests::letter(v, "first_craft", "向导留笺：新方", Value::object());
      break;
    case 50:
      Quests::record(v, "gift");
      break;
    default:
      break;
  }
}

const std::set<std::string> GATE_STORIES{"S23", "S26", "S22", "S24", "S14", "S12", "S08",
                                         "S09", "S07", "S30", "S31", "S32", "S20", "S01",
                                         "S04", "S11", "S13", "S27", "S19"};

struct SeasonRun : VisitTest {
  std::map<std::int64_t, int> gate_events;  // day -> gate stories and visits
  std::vector<std::string> played;          // every story, in order
  int visits = 0;
  std::string last_role;

  // A day: the morning away from the gate, then by it, then away again; each frame reads on
  // whatever is being told.
  void live_day(std::int64_t day) {
    sim().day = day;
    sim().clock = 0.3;
    milestone(sim(), day);
    for (int i = 0; i < 160; ++i) {
      if (i == 0) stand_at({12.0, 30.0});
      if (i == 40) stand_at({gate().x + 0.3, gate().y + 1.2});
      if (i == 120) stand_at({12.0, 30.0});
      const std::size_t before = visit->story_director.played.size();
      frame(0.05);
      const auto& now = visit->story_director.played;
      for (std::size_t k = before; k < now.size(); ++k) {
        played.push_back(now[k]);
        if (GATE_STORIES.count(now[k])) ++gate_events[day];
      }
      if (visit->guest_role != last_role && !visit->guest_role.empty()) {
        ++visits;
        ++gate_events[day];
      }
      last_role = visit->guest_role;
      if (visit->story_director.active && !visit->story_director.story.is_null())
        visit->story_director.cancel_or_advance();
      if (visit->hunter_dialogue->visible() && !visit->hunter_dialogue->closing())
        visit->hunter_dialogue->advance();
    }
  }
  Value seen() { return Quests::state(sim())["stories_seen"]; }
};

TEST_F(SeasonRun, SixtyDaysPlayEachStoryOnceAndOneGateStoryADay) {
  mount_visit();
  sim().player["training"] = "done";
  for (std::int64_t day = 1; day <= 30; ++day) live_day(day);
  // Saved and loaded into a new scene.
  const Value before = seen();
  Value section = Snapshot::make_section(Snapshot::build_data(sim(), {}));
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(section);
  ASSERT_EQ(decoded.error, engine::Error::OK);
  auto restored = std::make_unique<Village>(0);
  ASSERT_TRUE(Migration::restore_sim(*restored, decoded, "vellmar"));
  tree.root()->remove_child(scene->parent());
  auto made = std::make_unique<VisitScene>();
  made->install(std::move(restored));
  mount(std::move(made));
  visit = static_cast<VisitScene*>(scene);
  sim().player["training"] = "done";
  EXPECT_EQ(seen(), before);
  for (std::int64_t day = 31; day <= 60; ++day) live_day(day);

  // Every story once (by seen key: the season's end and the ranks play under keys of their own).
  std::map<std::string, int> times;
  for (const std::string& id : played) ++times[id];
  for (const auto& [id, n] : times) {
    if (id == "S14" || id == "S27" || id == "S13") continue;
    EXPECT_EQ(n, 1) << id;
  }
  EXPECT_LE(times["S27"], 2);
  for (const auto& [day, n] : gate_events) EXPECT_LE(n, 1) << "day " << day;
  // The milestones all came through: the stories anywhere, the gate stories, both visits.
  for (const char* id :
       {"S29", "S10", "S05", "S24", "S08", "S09", "S31", "S27", "S14", "S12", "S20", "S04", "S32"})
    EXPECT_EQ(times.count(id), 1u) << id;
  EXPECT_EQ(visits, 2);
  for (const auto& [key, day] : before.items()) EXPECT_TRUE(seen().contains(key)) << key;
  EXPECT_GT(visit->steps_run, 0);
}

}  // namespace
}  // namespace vellmar::testing
