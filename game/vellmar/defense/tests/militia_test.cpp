// The militia's names and labels, the roster, posting guards and putting them in order after
// loading, the save checks of the record and of the residents' keys, and issuing gear.
#include "game/vellmar/defense/militia.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/tests/defense_fixture.hpp"
#include "game/vellmar/economy/resident_names.hpp"
#include "game/vellmar/economy/wages.hpp"

namespace vellmar {
namespace {

using nlohmann::json;
using testing::at;

// Checks Militia, Residents and the roster part of Defense by setting keys on residents or on the
// defence record and reading back the result key and the records. The roster says who belongs to
// the militia, while guard_site on the resident says where that person stands; being on the roster
// does not give a post, and losing the post need not end the membership. Gear moves between the
// resident's weapon, body and head and either the armory or the pack, for which the site -1
// stands. A match in progress blocks changes to roster, posts and gear.
class MilitiaTest : public testing::DefenseTest {
 protected:
  std::int64_t id_of(const ResidentRecord& p) { return engine::get_int(p, "id"); }
  // A grown resident, enlisted.
  std::int64_t recruit(const std::string& name = "Recruit") {
    const std::int64_t id = id_of(resident(name));
    // Enlisted directly in the record, without the fitness and size checks that Defense::toggle
    // makes.
    defense()["roster"].push_back(id);
    return id;
  }
  // Occupies names. The ids begin at 1000 on each call, so after two calls they repeat; that does
  // not matter to new_name, which is tested here for names alone.
  void name_everyone(const std::vector<std::string>& names) {
    std::int64_t id = 1000;
    for (const std::string& name : names) {
      village.people.push_back({{"id", id++}, {"name", name}, {"hp", 100}});
    }
  }
};

TEST_F(MilitiaTest, NamesRunFromTheLocalListToSurnamePairsToSerials) {
  ASSERT_FALSE(Catalog::LOCALS.empty());
  EXPECT_EQ(Residents::new_name(village, 0), Catalog::LOCALS[0]);
  name_everyone(Catalog::LOCALS);
  // With the local list used up, surname and given name are combined, and the number picks a
  // different pair: 0 and 1 share neither part.
  EXPECT_EQ(Residents::new_name(village, 0), "沈禾");
  EXPECT_EQ(Residents::new_name(village, 1), "林小满");
  std::vector<std::string> pairs;
  // Each surname with each given name, so that no pair is left to hand out.
  for (const auto surname : Residents::SURNAMES) {
    for (const auto given : Residents::GIVEN)
      pairs.push_back(std::string(surname) + std::string(given));
  }
  name_everyone(pairs);
  // The serial starts from the number passed in. Once that name is taken too, the next number is
  // tried, so 7 gives 8.
  EXPECT_EQ(Residents::new_name(village, 7), "阿7");
  village.people.push_back({{"id", 5000}, {"name", "阿7"}, {"hp", 100}});
  EXPECT_EQ(Residents::new_name(village, 7), "阿8");
}

TEST_F(MilitiaTest, LabelsAndNamesakes) {
  const std::string first = Catalog::LOCALS[0];
  const auto n = static_cast<std::int64_t>(Catalog::LOCALS.size());
  village.people = json::array();
  // Three residents with one name, whose ids leave the same remainder when divided by the length
  // of the local list.
  for (std::int64_t id : {std::int64_t{0}, n, 2 * n}) {
    village.people.push_back({{"id", id}, {"name", first}, {"hp", 100}});
  }
  village.people.push_back(
      {{"id", 1}, {"name", Catalog::LOCALS[1]}, {"hp", 100}, {"named_by_player", true}});
  village.people.push_back({{"id", n + 1}, {"name", Catalog::LOCALS[1]}, {"hp", 100}});
  village.people.push_back({{"id", 3}, {"name", "独苗"}, {"hp", 100}});
  // A shared name gets the id added after two spaces; a name borne by one resident stays plain,
  // and an empty record has an empty label.
  EXPECT_EQ(Militia::label(village, village.people[0]), first + "  #0");
  EXPECT_EQ(Militia::label(village, village.people[5]), "独苗");
  EXPECT_EQ(Militia::label(village, json::object()), "");
  // Counts the residents to be renamed, not the names: two of the three who share the first name,
  // and one of the two who share the second.
  EXPECT_EQ(Militia::duplicate_names(village), 2 + 1);
  EXPECT_EQ(village.people[1]["name"], first) << "counting renames nobody";
  // The flag turns counting into renaming; the return value is the same 3.
  EXPECT_EQ(Militia::duplicate_names(village, true), 3);
  EXPECT_EQ(village.people[0]["name"], first) << "the first automatic one keeps the name";
  EXPECT_NE(village.people[1]["name"], village.people[2]["name"]);
  // The resident named by the player keeps the name although the other bearer is automatic, so it
  // is the other who is renamed.
  EXPECT_EQ(village.people[3]["name"], Catalog::LOCALS[1]) << "a player's name stays";
  // None left also means that the new names clash neither with each other nor with the old ones.
  EXPECT_EQ(Militia::duplicate_names(village), 0);
}

TEST_F(MilitiaTest, TheRosterTakesTenFitResidentsAndNothingDuringARaid) {
  for (int i = 0; i < 10; ++i) Defense::toggle(village, resident());
  EXPECT_EQ(defense()["roster"].size(), 10u);
  // Fit in every other way, so the size of the roster is what keeps this one out.
  Defense::toggle(village, resident("eleventh"));
  EXPECT_EQ(defense()["roster"].size(), 10u);
  defense()["roster"] = json::array();
  // Each entry is laid over an otherwise fit resident, so one key alone is the reason for the
  // refusal.
  const std::vector<std::pair<const char*, json>> unfit = {
      {"a child", {{"young_until", village.day + 3}}},
      {"recovering", {{"recover_day", village.day + 1}}},
      {"no hit points", {{"hp", 0}}},
  };
  for (const auto& [why, keys] : unfit) {
    ResidentRecord& p = resident(why);
    p.update(keys);
    Defense::toggle(village, p);
    EXPECT_TRUE(defense()["roster"].empty()) << why;
  }
  const std::int64_t guard = recruit("guard");
  defense()["match"] = {{"phase", "deployment"}};
  // Toggling would discharge the first and enlist the second, so both directions are tried during
  // the match.
  Defense::toggle(village, person(guard));
  Defense::toggle(village, resident("late"));
  EXPECT_EQ(defense()["roster"], json::array({guard})) << "no change while a match runs";
  defense()["match"] = json::object();
  // A discharged guard is paid off for the part of the shift served.
  person(guard)["guard_site"] = armory;
  // Half a shift at a rate of 9 is worth 4.5. The resident gets 5, the credit holds the fraction
  // 0.5, and of the 9 counted as paid in advance 9 - 5 = 4 return to the village.
  person(guard)["pay"] = {{"rate", 9}, {"seconds", ConfigDB::cfg().shift_pay_seconds / 2}};
  const std::int64_t copper = village.copper;
  Defense::toggle(village, person(guard));
  EXPECT_TRUE(defense()["roster"].empty());
  EXPECT_FALSE(engine::has(person(guard), "guard_site"));
  EXPECT_FALSE(engine::has(person(guard), "pay"));
  EXPECT_EQ(engine::get_int(person(guard), "earnings"), 5);
  EXPECT_DOUBLE_EQ(engine::get_real(person(guard)["wage_credit"], "fraction"), 0.5);
  EXPECT_EQ(village.copper, copper + 4);
}

TEST_F(MilitiaTest, PostingRefusalsAndGivingUpAWorkplace) {
  const std::int64_t id = recruit();
  // In turn: nobody with that id, a site that is no armory, and a resident who is not on the
  // roster.
  const std::vector<std::pair<const char*, std::function<Result()>>> refusals = {
      {"POST_INELIGIBLE", [&] { return Militia::post(village, 99999, armory); }},
      {"MILITIA_NO_CAMP", [&] { return Militia::post(village, id, village.manor_site); }},
      {"MILITIA_CHANGED", [&] { return Militia::post(village, id_of(resident("civil")), armory); }},
  };
  for (const auto& [key, call] : refusals) EXPECT_EQ(call().key, key);
  // Keys that make an enlisted resident unpostable: too young, unable to reach the armory,
  // carrying something, tied to a job or errand, or already posted at this very armory.
  const std::vector<std::pair<const char*, json>> changed = {
      {"POST_INELIGIBLE", {{"young_until", village.day + 2}}},
      {"RESIDENT_PATH_BLOCKED", {{"x", -50.0}, {"y", -50.0}}},
      {"MILITIA_BUSY", {{"cargo", "wood"}, {"load", 1}}},
      {"MILITIA_BUSY", {{"job", 7}}},
      {"MILITIA_BUSY", {{"short_gather", "wood"}}},
      {"MILITIA_CHANGED", {{"guard_site", armory}}},
  };
  for (const auto& [key, keys] : changed) {
    // The whole record is saved, because assigning it back also removes the keys that update
    // added.
    const ResidentRecord saved = person(id);
    person(id).update(keys);
    EXPECT_EQ(Militia::post(village, id, armory).key, key) << keys.dump();
    person(id) = saved;
  }
  (*village.house(armory))["active"] = false;
  // An armory that is not active counts as no camp.
  EXPECT_EQ(Militia::post(village, id, armory).key, "MILITIA_NO_CAMP");
  (*village.house(armory))["active"] = true;
  defense()["match"] = {{"phase", "deployment"}};
  EXPECT_EQ(Militia::post(village, id, armory).key, "MILITIA_CHANGED");
  defense()["match"] = json::object();
  EXPECT_FALSE(engine::has(person(id), "guard_site")) << "refusals change nothing";

  build(4, 30, "timber");
  ASSERT_EQ(engine::get_int(person(id), "contract", -1), -1);
  Economy::sign(village, person(id), at(4, 30));
  ASSERT_EQ(engine::get_int(person(id), "contract"), at(4, 30));
  EXPECT_EQ(Militia::job(village, person(id)), at(4, 30));
  // Posting would end the contract at the timber site, so it is refused until the caller confirms
  // with the last argument.
  EXPECT_EQ(Militia::post(village, id, armory).key, "MILITIA_CONFIRM_POST");
  const Result posted = Militia::post(village, id, armory, true);
  ASSERT_TRUE(posted.ok) << posted.key;
  EXPECT_EQ(posted.message(), "Recruit now stands guard at the armory.");
  // Contract and post exclude each other: accepting the post resets the contract to -1, and job
  // now answers with the armory.
  EXPECT_EQ(engine::get_int(person(id), "contract"), -1);
  EXPECT_EQ(engine::get_int(person(id), "guard_site"), armory);
  EXPECT_EQ(Militia::job(village, person(id)), armory);
}

TEST_F(MilitiaTest, RestoreMakesIdsWholeForgetsTheGoneAndReleasesUnsoundPosts) {
  const std::int64_t kept = recruit("kept");
  const std::int64_t off_roster = id_of(resident("off roster"));
  const std::int64_t ruined_post = recruit("ruined post");
  const std::int64_t contracted = recruit("contracted");
  build(8, 36, "armory");
  (*village.house(at(8, 36)))["ruined"] = true;
  // The same values as floating-point numbers. An id in that form compares equal as JSON but is no
  // integer, so restore has to convert it.
  person(kept)["guard_site"] = double(armory);
  person(kept)["id"] = double(kept);
  person(off_roster)["guard_site"] = armory;
  person(ruined_post)["guard_site"] = at(8, 36);
  // A contract and a post at once, which posting itself does not allow.
  person(contracted)["guard_site"] = armory;
  person(contracted)["contract"] = village.manor_site;
  defense()["roster"].push_back(4242);
  // Positions are keyed by the id as text; 4242 belongs to no resident.
  defense()["positions"] = {{"4242", 3}, {std::to_string(kept), 4}};
  // The first entry is the resident enlisted first.
  defense()["roster"][0] = double(kept);
  // While a match runs only the ids are made whole.
  defense()["match"] = {{"phase", "deployment"}};
  Militia::restore(village);
  EXPECT_TRUE(defense()["roster"][0].is_number_integer());
  EXPECT_TRUE(person(kept)["guard_site"].is_number_integer());
  EXPECT_TRUE(person(kept)["id"].is_number_integer());
  // Three recruits and the unknown 4242: during the match nobody is dropped, and unsound posts
  // stay as well.
  EXPECT_EQ(defense()["roster"].size(), 4u);
  EXPECT_TRUE(engine::has(person(off_roster), "guard_site"));
  defense()["match"] = json::object();
  Militia::restore(village);
  // The unknown id goes. The two with unsound posts lose the post below but remain in the militia.
  EXPECT_EQ(defense()["roster"], json::array({kept, ruined_post, contracted}));
  EXPECT_EQ(defense()["positions"], (json{{std::to_string(kept), 4}}));
  EXPECT_EQ(engine::get_int(person(kept), "guard_site"), armory);
  for (std::int64_t id : {off_roster, ruined_post, contracted}) {
    EXPECT_FALSE(engine::has(person(id), "guard_site")) << id;
    EXPECT_EQ(engine::get_text(person(id), "status"), "RESIDENT_IDLE");
  }
}

TEST_F(MilitiaTest, SavedRecordsAndResidentKeysAreChecked) {
  const json fresh = defense();
  EXPECT_TRUE(Defense::valid_snapshot(fresh, 9));
  // Works on a copy of the valid record, so each case differs from it in one key and the cases do
  // not add up.
  auto with = [&](const char* key, json value) {
    json d = fresh;
    d[key] = std::move(value);
    return d;
  };
  // The upper limit is exclusive: 1.99 passes here and 2.0 is refused below.
  EXPECT_TRUE(Defense::valid_snapshot(with("due_clock", 1.99), 9));
  EXPECT_TRUE(Defense::valid_snapshot(with("slots", {"crossbow", "", "cannon"}), 9));
  EXPECT_TRUE(Defense::valid_snapshot(with("spares", {{"bow_rack", 2}}), 9));
  // Values just past the limits or of the wrong kind: fort levels run from 1 to 3, there are at
  // most three slots, and device names must be the ids of the unit table without a prefix.
  const std::vector<std::pair<const char*, json>> refused = {
      {"an id twice", with("roster", {11, 12, 11})},
      {"a fractional id", with("roster", {11.5})},
      {"position 16", with("positions", {{"11", 16}})},
      {"four slots", with("slots", {"", "", "", ""})},
      {"a slot that is no device", with("slots", {"device_crossbow"})},
      {"fort level 0", with("fort_level", 0)},
      {"fort level 4", with("fort_level", 4)},
      {"due_clock 2", with("due_clock", 2.0)},
      {"a negative due", with("due", -1)},
      {"a spare that is no device", with("spares", {{"rock", 1}})},
      {"an empty report", with("pending_report", json::object())},
      {"a report with no battle", with("last_report", {{"day", 1}})},
  };
  for (const auto& [why, d] : refused) EXPECT_FALSE(Defense::valid_snapshot(d, 9)) << why;

  EXPECT_TRUE(Militia::valid_actor({{"wage_credit", {{"day", 3}, {"fraction", 0.25}}},
                                    {"guard_site", 362},
                                    {"named_by_player", true}}));
  // The fraction must lie below 1, since a whole copper is no fraction, and needs a day above 0
  // beside it. A site is a whole number from 0 up, and the naming flag a real boolean.
  const std::vector<json> bad = {
      {{"wage_credit", {{"day", 3}, {"fraction", 1.0}}}},
      {{"wage_credit", {{"day", 0}, {"fraction", 0.5}}}},
      {{"wage_credit", {{"day", 3}}}},
      {{"guard_site", 3.5}},
      {{"guard_site", -1}},
      {{"named_by_player", "yes"}},
  };
  for (const json& r : bad) EXPECT_FALSE(Militia::valid_actor(r)) << r.dump();
}

TEST_F(MilitiaTest, AKitFillsOnlyTheEmptySlotsAndTheHelmGoesBack) {
  const std::int64_t id = id_of(resident("helmed"));
  person(id)["head"] = "helm";
  stack(stock(armory), "gear", 1);
  // Exchange is given the id of the piece on the grid, not its place in the list.
  const int piece = static_cast<int>(engine::get_int(stock(armory)["pieces"][0], "id"));
  const Result r = Militia::exchange(village, id, armory, piece, "gear", "", true);
  ASSERT_TRUE(r.ok) << r.key;
  EXPECT_EQ(r.key, "MILITIA_EQUIPPED");
  EXPECT_EQ(person(id)["weapon"], "blade");
  EXPECT_EQ(person(id)["body"], "armor");
  EXPECT_EQ(person(id)["head"], "helm");
  EXPECT_TRUE(engine::get_bool(person(id), "gear"));
  EXPECT_EQ(count(stock(armory), "gear"), 0);
  // The kit holds a weapon, armour and a helm. The head was already covered, so the kit's helm is
  // put into the armory it came from.
  EXPECT_EQ(count(stock(armory), "helm"), 1);
}

TEST_F(MilitiaTest, GearRefusalsNameTheStoreAndChangeNothing) {
  const std::int64_t id = id_of(resident("armed"));
  person(id)["weapon"] = "blade";
  // Both stores are filled with bows, so that a blade taken off has nowhere to go.
  while (Grid::store_piece(bag(), "bow", json::object(), 1)) {
  }
  while (Grid::store_piece(stock(armory), "bow", json::object(), 1)) {
  }
  EXPECT_EQ(Militia::exchange(village, id, -1, 0, "blade", "weapon").key, "GEAR_PACK_FULL");
  EXPECT_EQ(Militia::exchange(village, id, armory, 0, "blade", "weapon").key,
            "MILITIA_STORAGE_FULL");
  // The caller names what it believes is worn; with no helm on the head the request is out of
  // date.
  EXPECT_EQ(Militia::exchange(village, id, armory, 0, "helm", "head").key, "MILITIA_CHANGED");
  EXPECT_EQ(person(id)["weapon"], "blade");
  const int bow = piece_of(bag(), "bow");
  defense()["match"] = {{"phase", "deployment"}};
  EXPECT_EQ(Militia::exchange(village, id, -1, bow, "bow").key, "MILITIA_CHANGED");
  EXPECT_EQ(Militia::fill(village, {id}, -1).key, "MILITIA_CHANGED");
  defense()["match"] = json::object();
  // A resident recovering from wounds may still be equipped.
  person(id)["recover_day"] = village.day + 2;
  person(id)["hp"] = 1;
  // The pack had no room for the blade a moment ago. The swap succeeds because the bow leaves its
  // place before the blade is stored.
  const Result swapped = Militia::exchange(village, id, -1, bow, "bow");
  ASSERT_TRUE(swapped.ok) << swapped.key;
  EXPECT_EQ(person(id)["weapon"], "bow");
  EXPECT_EQ(count(bag(), "blade"), 1);
  EXPECT_EQ(Militia::outfit(village, person(id), "rock"), json::object());
}

TEST_F(MilitiaTest, FillGivesWholeKitsBeforeSinglePieces) {
  const std::int64_t bare = id_of(resident("bare"));
  const std::int64_t archer = id_of(resident("archer"));
  // The trait decides the weapon that comes out of a kit: a bow here, a blade for the other
  // resident.
  person(archer)["trait"] = "archery";
  person(archer)["head"] = "helm";
  stack(stock(armory), "helm", 1);
  stack(stock(armory), "gear", 1);
  stack(bag(), "gear", 1);
  const Result r = Militia::fill(village, {bare, archer}, armory);
  ASSERT_TRUE(r.ok) << r.key;
  EXPECT_EQ(r.key, "MILITIA_FILLED");
  // Three slots for the first resident and two for the archer, who already wears a helm: 3 + 2 =
  // 5.
  EXPECT_EQ(r.message(), "5 gear slots filled.");
  EXPECT_EQ(person(bare)["head"], "helm");
  EXPECT_EQ(person(bare)["weapon"], "blade");
  // Had single pieces been given first, this helm would have been used and the kit broken up for
  // its remaining parts.
  EXPECT_EQ(count(stock(armory), "helm"), 1) << "the kit came first";
  EXPECT_EQ(person(archer)["weapon"], "bow") << "the pack's kit, split";
  EXPECT_EQ(person(archer)["body"], "armor");
  // The second kit came from the pack, so its unused helm returns to the pack and not to the
  // armory.
  EXPECT_EQ(count(bag(), "helm"), 1);
  // A helm is left in each store, but no slot is empty, so a second call has nothing to do.
  EXPECT_EQ(Militia::fill(village, {bare, archer}, armory).key, "MILITIA_NO_FILL");
}

}  // namespace
}  // namespace vellmar
