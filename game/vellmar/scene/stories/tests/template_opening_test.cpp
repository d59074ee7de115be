// The sample villages as a player opens them: each has been run for a while, so the village
// scene's first minute by the manor gate, and that of the next morning, play none of the stories
// of a beginning (the hunter's first call, the first household, the first hand hired, the first
// building of a kind); only a story of the season it is may come. The raid trial's raid is the
// village's first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/visit_fixture.hpp"

namespace vellmar::testing {
namespace {

struct TemplateOpening : VisitTest {
  // Mounts the village scene over the template as its file holds it.
  bool open(std::string_view key) {
    std::string stored;
    if (engine::read_resource(VillageProfile::template_path(key), stored) != engine::Error::OK)
      return false;
    engine::Value file;
    if (engine::parse_json(stored, file) != engine::Error::OK) return false;
    Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(file["village"]);
    if (decoded.error != engine::Error::OK) return false;
    auto made = std::make_unique<VisitScene>();
    if (!Migration::restore_sim(made->sim(), decoded, "vellmar")) return false;
    const std::string training = engine::get_text(made->sim().player, "training");
    mount(std::move(made));
    visit = static_cast<VisitScene*>(scene);
    sim().player["training"] = training;
    return true;
  }
  // A minute of the scene's frames with the player by the manor gate, every story read to its
  // end as it comes: what played, the visits by the name of their guest.
  std::vector<std::string> first_minute() {
    const MapPoint g = gate();
    stand_at({g.x + 0.3, g.y + 1.2});
    std::vector<std::string> played;
    std::size_t requests = visit->story_requests.size();
    std::string guest;
    for (int i = 0; i < 1200; ++i) {
      frame(0.05);
      if (visit->guest_hunter_id != guest) {
        guest = visit->guest_hunter_id;
        if (!guest.empty()) played.push_back("visit " + guest);
      }
      for (; requests < visit->story_requests.size(); ++requests)
        played.push_back(visit->story_requests[requests].id);
      // Read to the end: a guest's talk is closed, a story run through.
      if (visit->hunter_dialogue && visit->hunter_dialogue->visible()) visit->hunter_dialogue->hide();
      for (int k = 0; k < 40 && visit->story_director->active; ++k)
        visit->story_director->cancel_or_advance();
    }
    return played;
  }
};

TEST_F(TemplateOpening, EachSampleVillageOpensOnNoStoryOfABeginning) {
  const struct {
    std::string_view key;
    std::vector<std::string> plays;
  } CASES[] = {
      {"battle", {}},  {"summit", {"S14"}}, {"estate", {}},
      {"farm", {}},    {"village", {}},     {"defense", {}},
  };
  ASSERT_EQ(std::size(CASES), VillageProfile::TEMPLATE_IDS.size());
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.key));
    ASSERT_TRUE(open(c.key));
    // The hunter called long ago: the mountain is open and his sword is the player's.
    EXPECT_TRUE(Hunter::unlocked(sim()));
    EXPECT_EQ(Pack::carried(sim().player, "sword"), 1);
    EXPECT_EQ(first_minute(), c.plays);
    // Nor does the next morning, when the gate's stories may come again.
    sim().day += 1;
    sim().clock = 0.3;
    EXPECT_EQ(first_minute(), std::vector<std::string>{}) << "the next morning";
    tree.root()->remove_child(visit->parent());
    visit = nullptr;
    scene = nullptr;
  }
}

// The raid trial's raid is its first: the story book's "hold the coast" waits for it.
TEST_F(TemplateOpening, TheRaidTrialsRaidIsItsFirst) {
  ASSERT_TRUE(open("battle"));
  EXPECT_EQ(sim().wave, 0);
  EXPECT_EQ(Quests::progress(sim(), "waves"), 0);
}

}  // namespace
}  // namespace vellmar::testing
