// The quest book's story rules as the journal, the card and the waypoint read them: each story's
// own gate holds it closed after its prior is claimed, until what the gate waits for happens.
#include <gtest/gtest.h>

#include <functional>

#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/journal/journal_stand_ins.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Value;

struct StoryRules : ::testing::Test {
  testing::VillageScope scope;
  QuestBookStandIn rules;
  StoryRules() { testing::load_shipped_translations(); }
  // A village past the introduction, free to roam, on day 10, with the story's prior claimed.
  void after_prior(Village& sim, const std::string& id) {
    sim.player["training"] = "free";
    sim.player["intro_seen"] = true;
    sim.day = 10;
    Quests::state(sim)["claimed"] = Value::array({rules.story(id)->prior});
  }
};

TEST_F(StoryRules, EachGateHoldsItsStoryUntilWhatItWaitsForHappens) {
  struct Case {
    const char* story;
    std::function<void(Village&)> closed;  // sets the village so that the gate is shut
    std::function<void(Village&)> opens;   // what the gate waits for
  };
  const Case cases[] = {
      {"market",
       [](Village& v) {
         v.player["training"] = "guided";
         v.player["guide_step"] = 2;
       },
       [](Village& v) { v.player["guide_step"] = 4; }},
      {"rod", [](Village& v) { v.day = 1; }, [](Village& v) { v.player["received_rod"] = true; }},
      {"rod", [](Village& v) { v.day = 1; }, [](Village& v) { v.day = 2; }},
      {"order", [](Village&) {}, [](Village& v) { v.day = 30; }},
      {"hunter", [](Village&) {},
       [](Village& v) { Quests::letter(v, "initiation", "猎户来信。", Value::object()); }},
      {"hunter", [](Village&) {}, [](Village& v) { Quests::set_count(v, "hunter_member", 1); }},
      {"copper_lesson", [](Village&) {},
       [](Village& v) { Quests::letter(v, "copper_lesson", "识铜一课。", Value::object()); }},
      {"mine", [](Village&) {}, [](Village& v) { Quests::set_count(v, "mountain_visit", 1); }},
      {"atlas_kings", [](Village& v) { v.player["proficiency"]["fish"] = 0; },
       [](Village& v) { v.player["proficiency"]["fish"] = Skills::thresholds("fish").back(); }},
      {"canteen", [](Village&) {}, [](Village& v) { testing::add_resident(v, "阿福"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Village sim;
    after_prior(sim, c.story);
    c.closed(sim);
    EXPECT_FALSE(rules.story_open(sim, c.story));
    EXPECT_FALSE(QuestBook::claim(sim, rules, c.story));
    c.opens(sim);
    EXPECT_TRUE(rules.story_open(sim, c.story));
  }
}

}  // namespace
}  // namespace vellmar
