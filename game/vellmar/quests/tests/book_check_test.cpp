// The check of a quest book read from a save, one refused record per rule, and the books that
// earlier builds saved: completed at load, they keep their claims and counters and save again.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;

// A book with every part in use.
json whole_book() {
  // Built anew on each call, so a case may edit its book freely. The catch count is 2.0 on
  // purpose: a whole number held as floating point must pass, where the 2.5 of a case below is
  // refused.
  return {{"claimed", {{"seed", 2}, {"survey", 9}}},
          {"counts", {{"fresh_wood", 12}, {"catch", 2.0}}},
          {"active", {{"daily", {{"id", "timber"}, {"due", 11}, {"start", 3}}}}},
          {"period", {{"daily", 10}, {"weekly", 1}}},
          {"guide", {{"crucian", {{"river", 2}, {"sea", 0}}}}},
          {"mail", {{"rod", "沈阿芹来信：……"}}},
          {"mail_meta", {{"rod", {{"day", 3}, {"seq", 1}, {"read", false}, {"expire_day", 0}}}}},
          {"mail_seq", 1},
          {"offers", {{"weekly", {{"stamp", 1}, {"ids", {"weekly_cloth", "relief_wood"}}}}}},
          {"stories_seen", {{"auto_seed", 1}, {"S02", 2}}},
          {"visit_day", 10},
          {"tracked", "plant_crop"},
          {"tracked_manual", false},
          {"paths", {{"farm5", 0}, {"fish10", 1}}},
          {"specialty", "tide"},
          {"survey_start", 3}};
}

// Each case makes one edit to a book known to be valid, so a refusal can only come from that edit.
// The number in a name groups the cases of one rule, and the few accepted edits mark where a rule
// stops.
TEST(QuestBookCheck, OneRefusedRecordPerRule) {
  testing::VillageScope config;
  // The baseline: if the unedited book were refused, every refusal below would pass without
  // testing its rule.
  ASSERT_TRUE(Quests::valid(whole_book()));
  // An empty book is accepted although a filled one that lacks only its claims is refused below,
  // so the required parts are asked of a book with content.
  EXPECT_TRUE(Quests::valid(json::object()));
  struct Case {
    const char* name;
    // Takes the book by reference, so that an edit can also replace the whole value, as the first
    // case does with a list.
    std::function<void(json&)> edit;
    bool ok;
  };
  const Case cases[] = {
      {"1. not a dictionary", [](json& q) { q = json::array(); }, false},
      {"2. tracked not a text", [](json& q) { q["tracked"] = 5; }, false},
      {"2. tracked \"none\"", [](json& q) { q["tracked"] = "none"; }, false},
      {"2. tracked a lane", [](json& q) { q["tracked"] = "weekly"; }, true},
      {"2. tracked absent", [](json& q) { q.erase("tracked"); }, true},
      {"3. no claims", [](json& q) { q.erase("claimed"); }, false},
      {"3. the guide missing", [](json& q) { q.erase("guide"); }, false},
      {"3. offers a list", [](json& q) { q["offers"] = json::array(); }, false},
      {"4. a negative count", [](json& q) { q["counts"]["catch"] = -1; }, false},
      {"4. a count with a fraction", [](json& q) { q["counts"]["catch"] = 2.5; }, false},
      {"4. a claim day as text", [](json& q) { q["claimed"]["seed"] = "2"; }, false},
      {"4. a stamp below 0", [](json& q) { q["period"]["daily"] = -1; }, false},
      {"5. an unknown claimed id", [](json& q) { q["claimed"]["no_such_story"] = 2; }, false},
      {"5. the built-in story claimed", [](json& q) { q["claimed"]["plant_crop"] = 2; }, true},
      {"6. an unknown fish",
       [](json& q) {
         // The doubled braces make an object, river to 1. The waters are therefore well formed,
         // and only the key, which is no fish, can be what is refused.
         q["guide"]["wood"] = {{"river", 1}};
       },
       false},
      {"6. an unknown water", [](json& q) { q["guide"]["crucian"]["lake"] = 1; }, false},
      {"6. a catch with a fraction", [](json& q) { q["guide"]["crucian"]["river"] = 1.5; }, false},
      {"7. a letter that is no text",
       [](json& q) {
         // A record with a body is a form that complete_older accepts inside a list of letters; as
         // the value under a letter's id it must be refused.
         q["mail"]["rod"] = {{"body", "…"}};
       },
       false},
      {"8. read not a flag", [](json& q) { q["mail_meta"]["rod"]["read"] = "yes"; }, false},
      {"8. a negative letter day", [](json& q) { q["mail_meta"]["rod"]["day"] = -3; }, false},
      {"8. metadata not a record", [](json& q) { q["mail_meta"]["rod"] = 2; }, false},
      {"9. a negative sequence", [](json& q) { q["mail_seq"] = -1; }, false},
      {"9. a visit day with a fraction", [](json& q) { q["visit_day"] = 1.5; }, false},
      {"10. a seen mark as text", [](json& q) { q["stories_seen"]["S02"] = "yes"; }, false},
      {"11. an unknown lane", [](json& q) { q["active"]["monthly"] = q["active"]["daily"]; },
       false},
      {"11. a weekly id in the daily lane",
       [](json& q) { q["active"]["daily"]["id"] = "weekly_cloth"; }, false},
      {"11. no due day", [](json& q) { q["active"]["daily"].erase("due"); }, false},
      {"12. an unknown offer id", [](json& q) { q["offers"]["weekly"]["ids"].push_back("nope"); },
       false},
      {"12. offers without a stamp", [](json& q) { q["offers"]["weekly"].erase("stamp"); }, false},
      {"13. paths \"farm7\"", [](json& q) { q["paths"]["farm7"] = 0; }, false},
      {"13. a path choice of 2", [](json& q) { q["paths"]["farm5"] = 2; }, false},
      {"13. paths a list", [](json& q) { q["paths"] = json::array(); }, false},
      {"14. an unknown specialty", [](json& q) { q["specialty"] = "sea"; }, false},
      {"14. a survey start as text", [](json& q) { q["survey_start"] = "3"; }, false},
  };
  for (const Case& c : cases) {
    json book = whole_book();
    c.edit(book);
    // Expects rather than asserts, so one wrong case does not hide those after it; the name tells
    // which failed.
    EXPECT_EQ(Quests::valid(book), c.ok) << c.name;
  }
}

TEST(QuestBookCheck, OlderBooksAreCompletedBeforeTheirCheck) {
  testing::VillageScope config;
  // Claims and letters are lists here, and the letters mix a bare id with a record of id and body,
  // so both older forms of a letter are converted in one pass.
  json book = {{"counts", {{"catch", 1}}},
               {"claimed", json::array({"seed", "woodcraft"})},
               {"mail", json::array({"rod", json{{"id", "ferry"}, {"body", "金渡来信。"}}})}};
  EXPECT_FALSE(Quests::valid(book));
  Quests::complete_older(book, 7);
  // A list of claims holds no days, so each claim takes the day passed in, here 7.
  EXPECT_EQ(book["claimed"], json({{"seed", 7}, {"woodcraft", 7}}));
  EXPECT_EQ(book["mail"], json({{"rod", ""}, {"ferry", "金渡来信。"}}));
  // A key that was not filled in would read as null through this operator, which differs from an
  // empty object, so the comparison also catches a missing part.
  for (const char* key : {"active", "period", "guide", "offers"}) {
    EXPECT_EQ(book[key], json::object()) << key;
  }
  EXPECT_TRUE(Quests::valid(book));
  // An empty book stays empty: a fresh one is made on first use.
  json empty = json::object();
  Quests::complete_older(empty, 7);
  EXPECT_EQ(empty, json::object());
}

// Books as the build before this one saved them at version 58 after some days of play: claims
// as a list, no commission parts, the guide only once a fish was caught, the tracked id kept with
// its manual mark.
const char* const LANDED_AFTER_FISHING = R"({
  "claimed": ["seed"],
  "counts": {"fresh_wood": 12, "fresh_rock": 4, "fresh_wheat": 3, "fresh_paddy": 2,
             "made_wood_axe": 1, "fresh_crucian": 2, "length_cm_crucian": 19,
             "rescued_once": 1},
  "guide": {"crucian": {"river": 2}},
  "mail": {"warehouse_plan": "vuv捎信：仓房与渡口，缺一不可。", "rod": "沈阿芹来信：河埠有竿相赠。"},
  "mail_meta": {
    "warehouse_plan": {"title": "仓房与渡口筹划", "sender": "vuv", "kind": "permanent",
                       "track": "storehouse", "action": "", "day": 2, "seq": 1, "read": true,
                       "expire_day": 0},
    "rod": {"title": "河埠赠竿之约", "sender": "沈阿芹", "kind": "permanent", "track": "rod",
            "action": "", "day": 3, "seq": 2, "read": false, "expire_day": 0}},
  "mail_seq": 2,
  "stories_seen": {"auto_seed": 1, "dock_arrival": 1, "S02": 3, "first_meal_tip": 2,
                   "tab_tip_quest_journal": 3},
  "tracked": "neighbors",
  "tracked_manual": false,
  "visit_day": 4
})";
// The sparse book: claims, guide, letter metadata, sequence and visit day are all absent, so
// loading has to supply whatever the check requires. The tracked story was chosen by hand, unlike
// in the book above.
const char* const LANDED_WITHOUT_FISH = R"({
  "counts": {"fresh_wood": 3, "fresh_wheat": 1},
  "mail": {},
  "stories_seen": {"auto_seed": 1},
  "tracked": "seed",
  "tracked_manual": true
})";

// Each book is put into a save aged to version 58, installed into a second village and then read
// through the quest calls. What is tested is thus the whole load, not complete_older alone.
TEST(QuestBookCheck, BooksOfTheEarlierBuildLoadAndSaveAgain) {
  testing::VillageScope config;
  struct Case {
    const char* name;
    const char* book;
    bool claimed_seed;
    std::int64_t species, wood;
  };
  for (const Case& c : {Case{"after fishing", LANDED_AFTER_FISHING, true, 1, 12},
                        Case{"no fish caught", LANDED_WITHOUT_FISH, false, 0, 3}}) {
    SCOPED_TRACE(c.name);
    Village live(5);
    // The day of the save, which the claim of the first book is expected to carry after loading,
    // since its list gives none.
    live.day = 5;
    Economy::award(live, "seed");
    // Only the quest book is replaced by the literal; the rest of the section comes from the live
    // village.
    const json section =
        testing::aged(live, 58, [&](json& d) { d["player"]["quests"] = json::parse(c.book); });
    Village v(0);
    // Asserted, because nothing read from the village below would mean anything after a failed
    // load.
    ASSERT_EQ(testing::install(v, section), Error::OK);
    EXPECT_EQ(Quests::claimed(v, "seed"), c.claimed_seed);
    // Without this guard, indexing the second book would insert a null claim for seed, and the
    // validity check further down would then see a book changed by the test itself.
    if (c.claimed_seed) {
      EXPECT_EQ(Quests::state(v)["claimed"]["seed"], 5);
    }
    EXPECT_EQ(Quests::progress(v, "species"), c.species);
    EXPECT_EQ(Quests::count(v, "fresh_wood"), c.wood);
    EXPECT_TRUE(Quests::valid(Quests::state(v)));
    // Playing on: the tracked id is kept or repaired, and the book saves as today's.
    const std::string tracked = Quests::ensure_default_tracked(v);
    EXPECT_TRUE(tracked.empty() || Quests::STORIES().contains(tracked)) << tracked;
    EXPECT_TRUE(testing::saves_as_current(v));
  }
}

}  // namespace
}  // namespace vellmar
