// The village save section: round trip, checksum, tampering and the boundary rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::decode_code;
using testing::resealed;
using testing::section_of;
using testing::VillageScope;

// The hash is taken over a canonical form: key order does not count, and a real with no fraction
// is written like an integer, so 5.0 and 5 agree while 2.5 keeps its fraction. Changing that form
// would make the checksums of existing saves stop matching.
TEST(SnapshotChecksum, GoldenVectorAndWholeRealsHashAlike) {
  // SHA-256 of {"copper":5,"list":[1,2.5,"x"],"name":"vellmar"}.
  const char* golden = "d3bd963ee3ff1872f8b0ae3cd2133305a4ba8d2c7b14a8875a11a904b929a429";
  EXPECT_EQ(Snapshot::checksum(json::parse(R"({"name":"vellmar","list":[1,2.5,"x"],"copper":5})")),
            golden);
  EXPECT_EQ(
      Snapshot::checksum(json::parse(R"({"copper":5.0,"list":[1.0,2.5,"x"],"name":"vellmar"})")),
      golden);
  EXPECT_NE(Snapshot::checksum(json::parse(R"({"copper":6,"list":[1,2.5,"x"],"name":"vellmar"})")),
            golden);
}

TEST(SnapshotSection, RoundTripGivesIdenticalDataAndChecksum) {
  VillageScope config;
  Village live(77);
  live.copper = 1234;
  live.day = 3;
  const json first = section_of(live);
  EXPECT_EQ(first["version"], 58);
  // section_of gives version, data and checksum and nothing else; a summary is added separately.
  ASSERT_EQ(first.size(), 3u);

  // Through the text of a file, decoded and installed into a fresh village.
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(testing::through_text(first));
  ASSERT_EQ(decoded.error, Error::OK);
  EXPECT_EQ(decoded.version, 58);
  // Seeded with 0, so the weather seed of 77 checked at the end can only have come from the save.
  Village candidate(0);
  ASSERT_TRUE(Migration::restore_sim(candidate, decoded, "vellmar"));
  const json second = section_of(candidate);
  EXPECT_EQ(Snapshot::checksum(second["data"]), Snapshot::checksum(first["data"]));
  EXPECT_EQ(second["checksum"], first["checksum"]);
  EXPECT_EQ(engine::canonical(second["data"]),
            engine::canonical(testing::through_text(first["data"])));
  EXPECT_EQ(candidate.copper, 1234);
  EXPECT_EQ(candidate.weather_seed, 77);
}

// A save of a loaded village loads into a village that saves the same bytes again. (The first
// load normalises records that were never loaded, such as work policies.)
TEST(SnapshotSection, LargeVillageRoundTripsByteForByte) {
  VillageScope config;
  Village live(12);
  testing::build_large_village(live);
  // Loads a section the way a file is read, by way of its text, into a new village. It returns a
  // value, so it has to use EXPECT; a failure is recorded and the village comes back anyway.
  auto reload = [](const json& section) {
    Snapshot::DecodedSectionRecord decoded =
        Snapshot::decode_section(testing::through_text(section));
    EXPECT_EQ(decoded.error, Error::OK);
    auto candidate = std::make_unique<Village>(0);
    EXPECT_TRUE(Migration::restore_sim(*candidate, decoded, "vellmar"));
    return candidate;
  };
  // The first save only feeds the first load. The second and third are the pair that has to agree:
  // a load may normalise what it reads once, but must leave its own result alone after that.
  const json first = section_of(live);
  const auto once = reload(first);
  const json second = section_of(*once);
  const auto twice = reload(second);
  const json third = section_of(*twice);
  EXPECT_EQ(third["checksum"], second["checksum"]);
  // Only the differences are shown: the whole data is large.
  const json patch =
      json::diff(testing::through_text(second["data"]), testing::through_text(third["data"]));
  // json::diff gives an empty array for equal values. The text is cut at 2000 characters to keep a
  // failure readable.
  EXPECT_TRUE(patch.empty()) << patch.dump().substr(0, 2000);
  // The second and third saves would also agree if the first load had lost people or houses, so
  // the counts are checked against the live village.
  EXPECT_EQ(once->people.size(), live.people.size());
  EXPECT_EQ(once->houses.size(), live.houses.size());
}

TEST(SnapshotSection, DecodeMarksTheBagPersonalAndDropsTheBuildReserve) {
  VillageScope config;
  Village live(1);
  live.player["build_reserve"] = json{{"wood", 3}};
  live.player["bag"].erase("personal");
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section_of(live));
  ASSERT_EQ(r.error, Error::OK);
  // Both checks read the decoded record with no restore_sim in between, so the restore receives
  // data that is already converted.
  EXPECT_FALSE(r.data()["player"].contains("build_reserve"));
  EXPECT_EQ(r.data()["player"]["bag"]["personal"], true);
}

TEST(SnapshotSection, TamperingWithDataFailsButSummaryAndKeyOrderDoNot) {
  VillageScope config;
  Village live(2);
  json section = section_of(live);
  // The summary is not covered by the checksum: adding it leaves the section valid, and so does
  // changing its copper to 999999 below.
  section["summary"] = Snapshot::summary(live);
  EXPECT_EQ(decode_code(section), Error::OK);

  json copper = section;
  // The checksum is left as it was, so one more copper makes data and checksum disagree.
  copper["data"]["copper"] = copper["data"]["copper"].get<std::int64_t>() + 1;
  EXPECT_EQ(decode_code(copper), Error::ERR_INVALID_DATA);

  json summary = section;
  summary["summary"]["copper"] = 999999;
  EXPECT_EQ(decode_code(summary), Error::OK);

  // A file written with another key order parses to the same value.
  std::string text = section.dump();
  json reordered = json::parse(text);
  EXPECT_EQ(decode_code(reordered), Error::OK);

  json no_sum = section;
  // A section without a checksum is refused rather than loaded unchecked.
  no_sum.erase("checksum");
  EXPECT_EQ(decode_code(no_sum), Error::ERR_INVALID_DATA);
}

TEST(SnapshotSection, VersionGate) {
  VillageScope config;
  Village live(3);
  const json section = section_of(live);
  struct Case {
    json version;
    Error want;
  };
  // Version 58 passes as an integer or as the real 58.0. The numbers 0, -1 and 59, the text "58"
  // and a missing version are reported as unrecognised, which a caller can tell apart from invalid
  // data.
  for (const Case& c :
       {Case{58.0, Error::OK}, Case{58, Error::OK}, Case{0, Error::ERR_FILE_UNRECOGNIZED},
        Case{59, Error::ERR_FILE_UNRECOGNIZED}, Case{59.0, Error::ERR_FILE_UNRECOGNIZED},
        Case{-1, Error::ERR_FILE_UNRECOGNIZED}, Case{"58", Error::ERR_FILE_UNRECOGNIZED},
        Case{nullptr, Error::ERR_FILE_UNRECOGNIZED}}) {
    json s = section;
    // A null in the table means that the key is removed, so an explicit null version is not what
    // this row tests.
    if (c.version.is_null()) {
      s.erase("version");
    } else {
      s["version"] = c.version;
    }
    EXPECT_EQ(decode_code(s), c.want) << c.version.dump();
  }
  json not_object = section;
  not_object["data"] = json::array();
  EXPECT_EQ(decode_code(not_object), Error::ERR_INVALID_DATA);
}

// Edits of a saved village, re-sealed with a fresh checksum, and whether they still decode.
TEST(SnapshotRules, BoundaryTable) {
  VillageScope config;
  Village live(4);
  // Several rows below edit orders[0], so the base needs one valid order.
  live.orders = json::array({json{{"id", 11},
                                  {"kind", "home"},
                                  {"anchor", 500},
                                  {"cells", json::array({500})},
                                  {"work", 0.0}}});
  const json base = section_of(live);
  // If the base itself failed, every row that wants ERR_INVALID_DATA would pass without testing
  // its edit.
  ASSERT_EQ(decode_code(base), Error::OK);
  const int manor = live.manor_site;
  struct Case {
    const char* name;
    // Changes the data in place; the checksum is computed afresh afterwards, so a refusal comes
    // from a rule and not from a mismatch.
    std::function<void(json&)> edit;
    Error want;
  };
  // The player's quest book as the game keeps it (every part present), then edited.
  const auto quest_book = [](std::function<void(json&)> edit) {
    // The inner lambda holds edit by value because it runs from the table after quest_book has
    // returned and its parameter is gone.
    return [edit](json& d) {
      d["player"]["quests"] = {{"claimed", {{"seed", 2}}},
                               {"counts", {{"fresh_wheat", 3}}},
                               {"active", json::object()},
                               {"period", json::object()},
                               {"guide", {{"crucian", {{"river", 1}}}}},
                               {"mail", {{"canteen_plan", "…"}}},
                               {"mail_meta", {{"canteen_plan", {{"day", 2}}}}},
                               {"mail_seq", 1},
                               {"offers", json::object()},
                               {"stories_seen", {{"auto_seed", 1}}},
                               {"visit_day", 2},
                               {"tracked", "plant_crop"}};
      // The edit comes last, since the assignment above replaces the whole book.
      edit(d["player"]["quests"]);
    };
  };
  // Many limits are tested on both sides. Whole numbers may arrive as reals, so copper 5.0 passes
  // and 5.5 does not, and copper must stay within 2^53 - 1 either way, beyond which a double no
  // longer holds every integer. 1e300 has to be caught while still a real, because converting it
  // to an integer type is undefined in C++. ground needs its 1536 entries; a wall may sit at 1535
  // but not at 1536, while an order's cell may go up to 7679.
  const std::vector<Case> cases = {
      {"integer as 5.0", [](json& d) { d["copper"] = 5.0; }, Error::OK},
      {"integer as 5.5", [](json& d) { d["copper"] = 5.5; }, Error::ERR_INVALID_DATA},
      {"copper 1e300", [](json& d) { d["copper"] = 1e300; }, Error::ERR_INVALID_DATA},
      {"copper 2^53 - 1", [](json& d) { d["copper"] = 9007199254740991.0; }, Error::OK},
      {"copper 2^53", [](json& d) { d["copper"] = 9007199254740992.0; }, Error::ERR_INVALID_DATA},
      {"copper -(2^53 - 1)", [](json& d) { d["copper"] = -9007199254740991.0; }, Error::OK},
      {"copper -2^53", [](json& d) { d["copper"] = -9007199254740992.0; }, Error::ERR_INVALID_DATA},
      {"serial -1e300", [](json& d) { d["serial"] = -1e300; }, Error::ERR_INVALID_DATA},
      {"serial as 5.5", [](json& d) { d["serial"] = 5.5; }, Error::ERR_INVALID_DATA},
      {"day 0", [](json& d) { d["day"] = 0; }, Error::ERR_INVALID_DATA},
      {"ground 1535 entries", [](json& d) { d["ground"].erase(d["ground"].size() - 1); },
       Error::ERR_INVALID_DATA},
      {"ground entry 5", [](json& d) { d["ground"][10] = 5; }, Error::ERR_INVALID_DATA},
      {"ground entry -1", [](json& d) { d["ground"][10] = -1; }, Error::ERR_INVALID_DATA},
      {"wall at 1535", [](json& d) { d["walls"].push_back(1535); }, Error::OK},
      {"wall at 1536", [](json& d) { d["walls"].push_back(1536); }, Error::ERR_INVALID_DATA},
      {"order cell 7679", [](json& d) { d["orders"][0]["cells"].push_back(7679); }, Error::OK},
      {"order cell 7680", [](json& d) { d["orders"][0]["cells"].push_back(7680); },
       Error::ERR_INVALID_DATA},
      {"order no cells", [](json& d) { d["orders"][0]["cells"] = json::array(); },
       Error::ERR_INVALID_DATA},
      {"order unknown kind", [](json& d) { d["orders"][0]["kind"] = "castle"; },
       Error::ERR_INVALID_DATA},
      {"road builder on a home", [](json& d) { d["orders"][0]["road_builder"] = 12; },
       Error::ERR_INVALID_DATA},
      {"negative paid wood",
       [](json& d) {
         d["orders"][0]["paid_materials"] = {{"wood", -1}, {"rock", 0}};
       },
       Error::ERR_INVALID_DATA},
      {"dock -1 without a market", [](json& d) { d["primary_dock"] = -1; }, Error::OK},
      {"dock at the manor", [manor](json& d) { d["primary_dock"] = manor; },
       Error::ERR_INVALID_DATA},
      {"absent dock needs a market at 114", [](json& d) { d.erase("primary_dock"); },
       Error::ERR_INVALID_DATA},
      {"absent primary sites", [](json& d) { d.erase("primary_sites"); }, Error::ERR_INVALID_DATA},
      {"primary sites -1",
       [](json& d) {
         // -1 says that a kind has no primary site. The key itself is still required here, as the
         // row above shows: leaving out primary_sites is refused.
         d["primary_sites"] = {{"inn", -1}, {"home", -1}, {"armory", -1}};
       },
       Error::OK},
      {"inn site names the manor", [manor](json& d) { d["primary_sites"]["inn"] = manor; },
       Error::ERR_INVALID_DATA},
      {"player without defense", [](json& d) { d["player"].erase("defense"); },
       Error::ERR_INVALID_DATA},
      {"player name with blanks", [](json& d) { d["player"]["name"] = " Ah "; },
       Error::ERR_INVALID_DATA},
      {"unknown head", [](json& d) { d["player"]["head"] = "crown"; }, Error::ERR_INVALID_DATA},
      {"straw head", [](json& d) { d["player"]["head"] = "straw"; }, Error::OK},
      {"seed too large", [](json& d) { d["weather_seed"] = 2147483648LL; },
       Error::ERR_INVALID_DATA},
      {"missing field", [](json& d) { d.erase("work_round"); }, Error::ERR_INVALID_DATA},
      {"victory not a text", [](json& d) { d["victory"] = 1; }, Error::ERR_INVALID_DATA},
      {"bridge axis z", [](json& d) { d["bridge_axis"]["118"] = "z"; }, Error::ERR_INVALID_DATA},
      {"shot without damage",
       [](json& d) {
         // A shot gets no default for its missing damage; the section is refused. The quest book
         // further down differs: without its "active" part it still loads, but with a list in that
         // place it does not.
         d["shots"] = json::array({json{{"to", 1}, {"time", 0.5}}});
       },
       Error::ERR_INVALID_DATA},
      {"quest book as the game keeps it", quest_book([](json&) {}), Error::OK},
      {"quest count not a whole number",
       quest_book([](json& q) { q["counts"]["fresh_wheat"] = "three"; }), Error::ERR_INVALID_DATA},
      {"quest mail a number", quest_book([](json& q) { q["mail"] = 5; }), Error::ERR_INVALID_DATA},
      {"letter metadata not a record",
       quest_book([](json& q) { q["mail_meta"]["canteen_plan"] = 2; }), Error::ERR_INVALID_DATA},
      {"negative letter sequence", quest_book([](json& q) { q["mail_seq"] = -1; }),
       Error::ERR_INVALID_DATA},
      {"a claim of a story the game does not have",
       quest_book([](json& q) { q["claimed"]["no_such_story"] = 2; }), Error::ERR_INVALID_DATA},
      // A book lacking a part, as earlier builds saved it, is completed by what it lacks.
      {"a quest book without its commissions", quest_book([](json& q) { q.erase("active"); }),
       Error::OK},
      {"a quest book whose commissions are a list",
       quest_book([](json& q) { q["active"] = json::array(); }), Error::ERR_INVALID_DATA},
      {"home chest one row short",
       [](json& d) { d["home_chest"]["h"] = d["home_chest"]["h"].get<int>() - 1; },
       Error::ERR_INVALID_DATA},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a failure, and the name says which row it was.
    EXPECT_EQ(decode_code(resealed(base, c.edit)), c.want) << c.name;
  }
}

TEST(SnapshotRules, BuildingsPilesAndCargo) {
  VillageScope config;
  Village live(5);
  const json base = section_of(live);
  // houses is keyed by the site number as decimal text. The spelling counts: a leading zero is
  // refused below, and so is the key 7680.
  const std::string manor = std::to_string(live.manor_site);
  std::string chest;
  for (const int site : live.sites("locker")) chest = std::to_string(site);
  // Without a locker the chest rows would create a new entry through operator[] instead of editing
  // a real building, and be refused for the wrong reason.
  ASSERT_FALSE(chest.empty());
  // A level-1 mine on an open cell with the given miners.
  const auto mine = [](json miners) {
    // miners maps a miner's id, as text, to a tool. At level 1 the mine takes one miner: id 11
    // with an iron_pick loads, while adding id 12 is refused, and so are a hoe and an id of -1.
    return json{{"kind", "mine"},
                {"level", 1},
                {"grid", {{"w", 4}, {"h", 3}, {"pieces", json::array()}}},
                {"miners", std::move(miners)}};
  };
  // A valid pile, as the "pile" row confirms. Most refused rows below spoil a copy of it, so the
  // pile itself stays good for the next row.
  const json pile = {{"id", 1},     {"cell", 40},     {"destination", live.manor_site},
                     {"amount", 2}, {"item", "wood"}, {"settle", 0.0}};
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    Error want;
  };
  // The edits capture by reference, which works because the table is used only inside this test,
  // while manor, chest, mine and pile still exist.
  const std::vector<Case> cases = {
      {"manor with a grid", [&](json& d) { d["houses"][manor]["grid"] = d["home_chest"]; },
       Error::ERR_INVALID_DATA},
      {"chest on a whole cell", [&](json& d) { d["houses"]["3"] = d["houses"][chest]; },
       Error::ERR_INVALID_DATA},
      {"chest grid one column narrow",
       [&](json& d) {
         d["houses"][chest]["grid"]["w"] = d["houses"][chest]["grid"]["w"].get<int>() - 1;
       },
       Error::ERR_INVALID_DATA},
      {"level 4", [&](json& d) { d["houses"][manor]["level"] = 4; }, Error::ERR_INVALID_DATA},
      {"unknown kind", [&](json& d) { d["houses"][manor]["kind"] = "castle"; },
       Error::ERR_INVALID_DATA},
      {"site key 7680", [&](json& d) { d["houses"]["7680"] = d["houses"][manor]; },
       Error::ERR_INVALID_DATA},
      {"site key with a zero", [&](json& d) { d["houses"]["0" + manor] = d["houses"][manor]; },
       Error::ERR_INVALID_DATA},
      {"home without a grid",
       [&](json& d) {
         // A home may leave its grid out. The warehouse row below has the same site and level and
         // is refused without one.
         d["houses"]["300"] = {{"kind", "home"}, {"level", 1}};
       },
       Error::OK},
      {"warehouse without a grid",
       [&](json& d) {
         d["houses"]["300"] = {{"kind", "warehouse"}, {"level", 1}};
       },
       Error::ERR_INVALID_DATA},
      {"granary on a manor", [&](json& d) { d["houses"][manor]["granary"] = true; },
       Error::ERR_INVALID_DATA},
      {"mine with its miner", [&](json& d) { d["houses"]["300"] = mine({{"11", "iron_pick"}}); },
       Error::OK},
      {"mine with a miner too many",
       [&](json& d) { d["houses"]["300"] = mine({{"11", "iron_pick"}, {"12", "wood_pick"}}); },
       Error::ERR_INVALID_DATA},
      {"miner with a hoe", [&](json& d) { d["houses"]["300"] = mine({{"11", "hoe"}}); },
       Error::ERR_INVALID_DATA},
      {"miner of id -1", [&](json& d) { d["houses"]["300"] = mine({{"-1", "wood_pick"}}); },
       Error::ERR_INVALID_DATA},
      {"supply_first on a chest is dropped",
       [&](json& d) { d["houses"][chest]["supply_first"] = "kiln"; }, Error::OK},
      {"pile", [&](json& d) { d["ground_piles"] = json::array({pile}); }, Error::OK},
      {"pile of 0",
       [&](json& d) {
         json p = pile;
         p["amount"] = 0;
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"two piles one id",
       [&](json& d) {
         d["ground_piles"] = json::array({pile, pile});
       },
       Error::ERR_INVALID_DATA},
      {"pile for an empty site",
       [&](json& d) {
         json p = pile;
         // No building stands at 1500, and a pile needs an existing destination.
         p["destination"] = 1500;
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"pile of an unknown item",
       [&](json& d) {
         json p = pile;
         p["item"] = "unobtainium";
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"harvest_site on wood",
       [&](json& d) {
         json p = pile;
         // Some fields are tied to the item: harvest_site on wood is refused, and so are
         // recovery_harvest on rock and pocket on wood below.
         p["harvest_site"] = 10;
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"recovery_harvest on rock",
       [&](json& d) {
         json p = pile;
         p["item"] = "rock";
         p["recovery_harvest"] = true;
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"pocket on wood",
       [&](json& d) {
         json p = pile;
         p["pocket"] = json{{"w", 0}, {"h", 0}, {"pieces", json::array()}};
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
      {"floor page x 7",
       [&](json& d) {
         json p = pile;
         // update adds the four floor keys to the copy. The other three are 0, so floor_x = 7 is
         // the one out of range.
         p.update({{"floor_page", 0}, {"floor_x", 7}, {"floor_y", 0}, {"floor_rot", 0}});
         d["ground_piles"] = json::array({p});
       },
       Error::ERR_INVALID_DATA},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_code(resealed(base, c.edit)), c.want) << c.name;
  }
  // A first-served kind loads only on a freight post and only from the post's list: anything
  // else loads as automatic, without the key.
  struct First {
    const char* where;
    json value;
    bool kept;
  };
  // kiln is dropped because a chest is no freight post; kitchen and the number 4 are dropped
  // although the building is right; weaver on a post is kept.
  for (const First& f :
       {First{"chest", "kiln", false}, First{"post", "kitchen", false}, First{"post", 4, false},
        First{"post", "", false}, First{"post", "weaver", true}}) {
    const bool post = std::string(f.where) == "post";
    const std::string at = post ? "300" : chest;
    const auto r = Snapshot::decode_section(resealed(base, [&](json& d) {
      // This assignment replaces the whole house record, so the post has to be placed before
      // supply_first is written into it.
      if (post) d["houses"][at] = {{"kind", "freight"}, {"level", 1}};
      d["houses"][at]["supply_first"] = f.value;
    }));
    // A first-served kind that does not fit is no error: the section must still decode, and just
    // the key goes.
    ASSERT_EQ(r.error, Error::OK) << f.where << " " << f.value;
    EXPECT_EQ(r.data()["houses"][at].contains("supply_first"), f.kept) << f.where << " " << f.value;
  }
}

TEST(SnapshotWriter, PlayerOnTheTownPathIsSavedAtTheTrailRowAndLiveKeepsItsPlace) {
  VillageScope config;
  Village live(6);
  struct Case {
    double x, y;
    double trail;
    double want_x, want_y;
  };
  // Left of x = 0 the saved place becomes x = 0 on the trail row: (-2.2, 7.4) with trail 7 gives
  // (0, 7). At the other end (3.6, 48.9) is saved as (3.5, 47), although the trail row is again 7.
  // (5, 9) is off the path and is written as it is.
  for (const Case& c : {Case{-2.2, 7.4, 7, 0.0, 7.0}, Case{-1.0, 8.0, 8, 0.0, 8.0},
                        Case{3.6, 48.9, 7, 3.5, 47.0}, Case{5.0, 9.0, 7, 5.0, 9.0}}) {
    live.player["x"] = c.x;
    live.player["y"] = c.y;
    const json d = Snapshot::build_data(live, {false, c.trail});
    EXPECT_DOUBLE_EQ(d["player"]["x"].get<double>(), c.want_x) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(d["player"]["y"].get<double>(), c.want_y) << c.x << "," << c.y;
    // build_data moves the player in the saved copy only; the live village keeps its x.
    EXPECT_DOUBLE_EQ(live.player["x"].get<double>(), c.x);
  }
}

// The coast road's walk ends at the pier's head, so a save taken anywhere along it must load
// back where the player stood; only points off the road are refused.
TEST(SnapshotSection, ACoastPositionAlongTheRoadAndPierLoadsBack) {
  VillageScope config;
  Village live(11);
  const json base = section_of(live);
  struct Case {
    double x, z;
    bool ok;
  };
  // The limits are tight: at x = 3.5, z = 11.75 passes and 11.8 does not, and -43.0 passes while
  // -43.1 does not. Sideways, at z = 0, x = -0.4 passes and 7.5 does not.
  for (const Case& c : {Case{3.5, 11.75, true}, Case{3.07, 9.0, true}, Case{3.5, -43.0, true},
                        Case{-0.4, 0.0, true}, Case{3.5, 11.8, false}, Case{7.5, 0.0, false},
                        Case{3.5, -43.1, false}}) {
    const json edited = resealed(
        base, [&](json& d) { d["player"]["coast_position"] = json::array({c.x, c.z}); });
    // Going through text also checks that the coordinates survive printing and parsing, since the
    // comparison at the end is exact.
    Snapshot::DecodedSectionRecord r = Snapshot::decode_section(testing::through_text(edited));
    ASSERT_EQ(r.error == Error::OK, c.ok) << c.x << ", " << c.z;
    if (!c.ok) continue;
    Village loaded(0);
    ASSERT_TRUE(Migration::restore_sim(loaded, r, "vellmar"));
    EXPECT_EQ(loaded.player["coast_position"], engine::Value::array({c.x, c.z}))
        << c.x << ", " << c.z;
  }
}

}  // namespace
}  // namespace vellmar
