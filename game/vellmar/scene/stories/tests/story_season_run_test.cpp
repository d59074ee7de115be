// Sixty days of a village on the real simulation and the real story director, the player
// passing the manor gate every day while milestones come in: each story plays once to its end,
// at most one gate story or visit a day, no cast figure stays behind, the village stands still
// during a story and steps on after it, and the seen stories and the cast's bonds survive a save
// and a load halfway.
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
  std::vector<std::string> played;          // every story the director played to its end
  int visits = 0;
  std::string last_role;
  std::int64_t steps_at_end = -1;  // the village's steps when the last story ended

  // The director of the scene mounted now: its stories are logged as they end, and it fades
  // over frames as with a display.
  void watch() {
    visit->story_director->has_display = [] { return true; };
    visit->story_director->finished.connect(visit->tracker(), [this](std::string id) {
      if (id.rfind("turnback", 0) == 0) return;
      played.push_back(id);
      if (GATE_STORIES.count(id)) ++gate_events[sim().day];
      // Nothing of the scene stays: no cast figure but the visitors walking off, the HUD back.
      const VillageStoryDirector& d = *visit->story_director;
      EXPECT_TRUE(d.spawned.empty()) << id;
      EXPECT_TRUE(d.hidden_hud.empty()) << id;
      EXPECT_FALSE(d.hidden_duvivo) << id;
      steps_at_end = visit->steps_run;
    });
  }
  // The story figures left in the village: each must be walking off.
  void expect_no_stranded_figure() {
    engine::ui::Control* parent = visit->figure_parent();
    for (std::size_t i = 0; i < parent->child_count(); ++i) {
      auto* f = dynamic_cast<VillageFigure*>(parent->child(i));
      if (!f || f->role != "story" || f->is_queued_for_deletion()) continue;
      bool walking = false;
      for (const DepartingVisitorRecord& r : visit->story_director->departing_visitors)
        walking = walking || r.node.get() == f;
      EXPECT_TRUE(walking) << "a cast figure stands on after its story, day " << sim().day;
    }
  }

  // A day: the morning away from the gate, then by it, then away again; each frame reads on
  // whatever is being told.
  void live_day(std::int64_t day) {
    sim().day = day;
    sim().clock = 0.3;
    milestone(sim(), day);
    steps_at_end = -1;
    for (int i = 0; i < 160; ++i) {
      if (i == 0) stand_at({12.0, 30.0});
      if (i == 40) stand_at({gate().x + 0.3, gate().y + 1.2});
      if (i == 120) stand_at({12.0, 30.0});
      const double clock = sim().clock;
      const bool still = visit->story_director->active;
      frame(0.05);
      // The village stands still while a story plays.
      if (still && visit->story_director->active) {
        EXPECT_EQ(sim().clock, clock);
      }
      if (visit->guest_role != last_role && !visit->guest_role.empty()) {
        ++visits;
        ++gate_events[day];
      }
      last_role = visit->guest_role;
      if (visit->story_director->active && visit->story_director->mode == "story")
        visit->story_director->cancel_or_advance();
      if (visit->hunter_dialogue->visible() && !visit->hunter_dialogue->closing())
        visit->hunter_dialogue->advance();
    }
    expect_no_stranded_figure();
    // The village stepped on after the day's last story.
    if (steps_at_end >= 0) {
      EXPECT_GT(visit->steps_run, steps_at_end) << "day " << day;
    }
  }
  Value seen() { return Quests::state(sim())["stories_seen"]; }
  Value bonds() {
    const Value* b = engine::find(sim().player, "town_bonds");
    return b ? *b : Value::object();
  }
};

TEST_F(SeasonRun, SixtyDaysPlayEachStoryOnceToItsEndAndOneGateStoryADay) {
  mount_visit();
  watch();
  sim().player["training"] = "done";
  for (std::int64_t day = 1; day <= 30; ++day) live_day(day);
  // Saved and loaded into a new scene.
  const Value before = seen();
  const Value known = bonds();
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
  watch();
  sim().player["training"] = "done";
  EXPECT_EQ(seen(), before);
  EXPECT_EQ(bonds(), known) << "the cast's town bonds come through the save";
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
  // The bonds of every cast that played are known, and stay known.
  for (const auto& [key, bond] : known.items()) EXPECT_TRUE(bonds().contains(key)) << key;
  EXPECT_TRUE(bonds().contains("home01_0")) << "the carpenter of the warehouse's story";
  EXPECT_GT(visit->steps_run, 0);
}

}  // namespace
}  // namespace vellmar::testing
