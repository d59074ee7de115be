// Older save sections, versions 1 to 57: each conversion of the decoder and installer asserted.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

using engine::Error;
using nlohmann::json;
using testing::aged;
using testing::install;
using testing::saves_as_current;
using testing::VillageScope;

// Nothing here checks range or overlap, so a test can build a board that the decoder has to
// refuse.
json board(int w, int h, json pieces) { return {{"w", w}, {"h", h}, {"pieces", pieces}}; }
json piece(int id, const char* item, int x, int y, int rot = 0) {
  return {{"id", id}, {"item", item}, {"x", x}, {"y", y}, {"rot", rot}};
}

// The pairs give the number of ground cells a section of that version holds. The whole map has
// 1536, so decoding has to keep the saved cells at their indices and fill in the rest.
TEST(SaveLegacyLand, SmallGroundsGrowToTheWholeMap) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  for (const auto& [version, size] : std::vector<std::pair<int, int>>{{1, 208}, {2, 512}}) {
    SCOPED_TRACE(version);
    // Structured bindings are captured by copy: clang 14 (the web build) cannot capture them.
    const json section = aged(live, version, [&, size = size](json& d) {
      json g = json::array();
      // Both sizes are even, so index 0 holds 3 and the last saved cell, 207 or 511, holds 4. A
      // shifted or shortened copy would show at one of the two ends.
      for (int i = 0; i < size; ++i) g.push_back(i % 2 == 0 ? 3 : 4);
      d["ground"] = g;
    });
    const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section);
    ASSERT_EQ(r.error, Error::OK);
    ASSERT_EQ(r.data()["ground"].size(), 1536u);
    EXPECT_EQ(r.data()["ground"][0], 3);
    EXPECT_EQ(r.data()["ground"][size - 1], 4);
    // The first cell past the saved ones takes the map's own base ground for that cell, neither a
    // zero nor a repeat of the saved pattern. The last cell of the map is checked the same way
    // below.
    EXPECT_EQ(r.data()["ground"][size], Land::base_ground(Land::cell(size)));
    EXPECT_EQ(r.data()["ground"][1535], Land::base_ground(Land::cell(1535)));
    Village v(0);
    ASSERT_EQ(install(v, section), Error::OK);
    EXPECT_EQ(v.land.ground[0], 3);
    EXPECT_TRUE(saves_as_current(v));
  }
  // The whole map in a version-1 section, or a wall beyond the old land, is refused.
  EXPECT_EQ(testing::decode_code(aged(live, 1)), Error::ERR_INVALID_DATA);
  // The ground has the right 512 cells this time, which leaves the wall as the fault: the old land
  // ends at index 511, so 512 is the first cell outside it.
  EXPECT_EQ(testing::decode_code(aged(live, 2,
                                      [](json& d) {
                                        d["ground"] = json(std::vector<int>(512, 0));
                                        d["walls"] = {512};
                                      })),
            Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyLand, Version3FloodsTheTwoFreeCells) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  const int a = Land::index({12, 37});
  const int b = Land::index({11, 38});
  // Both cells are set to 0 by hand so that the result doesn't depend on what the fixture's layout
  // puts there. The three sections below share this edit and differ in version or in what stands
  // on the cells.
  auto grass = [&](json& d) {
    d["ground"][a] = 0;
    d["ground"][b] = 0;
  };
  // With nothing on them, both cells turn from 0 to 1 during decoding, before anything is
  // installed.
  Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 3, grass));
  ASSERT_EQ(r.error, Error::OK);
  EXPECT_EQ(r.data()["ground"][a], 1);
  EXPECT_EQ(r.data()["ground"][b], 1);
  // An order on the first and a wall on the second keep them grass; so does version 4.
  r = Snapshot::decode_section(aged(live, 3, [&](json& d) {
    grass(d);
    // The order has to list the cell in "cells" as well as "anchor", as a real one does. The wall
    // covers the other cell, so one section tests both kinds of occupant.
    d["orders"] = {{{"kind", "earth"}, {"anchor", a}, {"id", 77}, {"cells", {a}}, {"work", 0.0}}};
    d["walls"] = {b};
  }));
  ASSERT_EQ(r.error, Error::OK);
  EXPECT_EQ(r.data()["ground"][a], 0);
  EXPECT_EQ(r.data()["ground"][b], 0);
  // The same bare cells as in the first case, one version later: the conversion is tied to the
  // version number, not to how the ground looks.
  r = Snapshot::decode_section(aged(live, 4, grass));
  ASSERT_EQ(r.error, Error::OK);
  EXPECT_EQ(r.data()["ground"][a], 0);
}

TEST(SaveLegacyBoards, OldShapesBefore8AndSingleCellsFrom8) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  // Rock at rotation 1 was "##" over "#." before 8: it reaches (0, 0), (1, 0) and (1, 1).
  const json overlap = board(4, 3, {piece(1, "rock", 0, 0, 1), piece(2, "ore", 1, 1)});
  // The rock leaves (0, 1) as the one free corner of its two-by-two square, so an ore there fits
  // even under the old shapes.
  const json apart = board(4, 3, {piece(1, "rock", 0, 0, 1), piece(2, "ore", 0, 1)});
  // The inner lambda copies the board, because the parameter is gone by the time the fixture calls
  // the edit.
  auto chest = [](json b) { return [b](json& d) { d["home_chest"] = b; }; };
  // The ore at (1, 1) lies on the rock's third cell, so version 7 refuses the board. Version 8
  // reads the same two pieces with the newer shapes, where they no longer meet.
  EXPECT_EQ(testing::decode_code(aged(live, 7, chest(overlap))), Error::ERR_INVALID_DATA);
  EXPECT_EQ(testing::decode_code(aged(live, 8, chest(overlap))), Error::OK);
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 7, chest(apart)));
  ASSERT_EQ(r.error, Error::OK);
  const json& pieces = r.data()["home_chest"]["pieces"];
  // Both pieces survive the conversion and keep their order; the coordinates checked below are the
  // ones they were saved with.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]["item"], "rock");
  EXPECT_EQ(pieces[0]["x"], 0);
  EXPECT_EQ(pieces[1]["item"], "ore");
  EXPECT_EQ(pieces[1]["y"], 1);
}

TEST(SaveLegacyBoards, Version14MultiCellPiecesLaidOnePerCell) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  // Only the pieces are replaced. The width and height passed to board() here are dropped, and the
  // bag keeps the size the fixture gave it.
  auto bag = [](json b) { return [b](json& d) { d["player"]["bag"]["pieces"] = b["pieces"]; }; };
  // Two irons one column apart collide at version 14, while two columns apart they fit, so an
  // unrotated iron still covers two neighbouring cells in a row at that version.
  const json overlap = board(7, 5, {piece(1, "iron", 0, 0), piece(2, "iron", 1, 0)});
  EXPECT_EQ(testing::decode_code(aged(live, 14, bag(overlap))), Error::ERR_INVALID_DATA);
  const json side = board(7, 5, {piece(1, "iron", 0, 0), piece(2, "iron", 2, 0)});
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 14, bag(side)));
  ASSERT_EQ(r.error, Error::OK);
  const json& pieces = r.data()["player"]["bag"]["pieces"];
  ASSERT_EQ(pieces.size(), 2u);
  // Each iron stays on the cell it was anchored to: the second remains at x 2 and isn't pulled up
  // against the first.
  EXPECT_EQ(pieces[0]["x"], 0);
  EXPECT_EQ(pieces[1]["x"], 2);
  EXPECT_EQ(pieces[1]["rot"], 0);
}

TEST(SaveLegacyCrops, Version15RenamesRetiredCrops) {
  VillageScope config;
  Village live(5);
  auto potato = [](json& d) {
    // json::array: braces around one json value copy it under clang (the web build), not wrap it.
    d["player"]["bag"]["pieces"] = json::array({piece(1, "sweet_potato", 0, 0)});
    // The edit puts a retired name in three places: as the value of an "item" key, inside a key of
    // the player, and as a bare string in an array. The first two are renamed and the third is
    // not.
    d["player"]["seed_corn"] = 4;
    d["player"]["notes"] = {"corn"};
  };
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 15, potato));
  ASSERT_EQ(r.error, Error::OK);
  const json& p = r.data()["player"];
  EXPECT_EQ(p["bag"]["pieces"][0]["item"], "soybean");
  // The count moves to the new key unchanged and the old key goes, so the seeds are neither lost
  // nor held twice.
  EXPECT_EQ(p["seed_millet"], 4);
  EXPECT_FALSE(p.contains("seed_corn"));
  EXPECT_EQ(p["notes"][0], "corn");  // strings directly in arrays stay
  // At version 16 the renaming no longer runs, and the same section is refused instead of being
  // repaired.
  EXPECT_EQ(testing::decode_code(aged(live, 16, potato)), Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyRaid, TheOlderRaidBecomesADueDefence) {
  VillageScope config;
  Village live(5);
  // The day matters to the result, as the new due day is worked out from it.
  live.day = 9;
  struct Case {
    double battle;
    int campaign;
    std::int64_t due;
  };
  // A battle under way becomes a raid due today, day 9. With no battle, a campaign value of 3
  // gives 9 + 3 = 12.
  for (const Case c : {Case{2.5, 0, 9}, Case{0.0, 3, 12}}) {
    const json section = aged(live, 15, [&](json& d) {
      d["battle"] = c.battle;
      d["campaign_start"] = c.campaign;
      // A shot in flight is added so that the check for empty shots below has something to clear.
      d["shots"] = {{{"to", 1}, {"time", 0.5}, {"damage", 2.0}}};
    });
    Village v(0);
    ASSERT_EQ(install(v, section), Error::OK);
    // The old fight isn't resumed: its timer, shots and enemies are all cleared, and just the due
    // day carries over into the new defence record.
    EXPECT_EQ(v.battle, 0.0);
    EXPECT_TRUE(v.shots.empty());
    EXPECT_TRUE(v.enemies.empty());
    EXPECT_EQ(v.player["defense"]["due"], c.due);
    EXPECT_TRUE(saves_as_current(v));
  }
}

// A deployment board of an older save with one raider on the cell.
std::function<void(json&)> older_board(int cell, std::int64_t due = 3) {
  // Both values are captured by copy, since the returned function runs after this one has ended.
  return [cell, due](json& d) {
    // Only the due day and the match are overwritten; the rest of the defence record stays as the
    // fixture wrote it for that version.
    d["player"]["defense"]["due"] = due;
    d["player"]["defense"]["match"] = {
        {"phase", "deployment"},
        {"turn", 0},
        {"gate", 200},
        {"gate_max", 240},
        {"result", ""},
        {"allies", json::array()},
        {"foes", {{{"id", 0}, {"cell", cell}, {"role", 0}, {"hp", 20}, {"power", 5}}}}};
  };
}

TEST(SaveLegacyRaid, Version16SixRowBoardMovesFoesDown) {
  VillageScope config;
  Village live(5);
  const auto deploy = [](int cell) { return older_board(cell); };
  // Eight cells make a row, so 10 is row 1, column 2, and 34 is row 4, column 2: the foe moves
  // down three rows (3 * 8 = 24) and keeps its column.
  Village v(0);
  ASSERT_EQ(install(v, aged(live, 16, deploy(10))), Error::OK);
  EXPECT_EQ(v.player["defense"]["match"]["foes"][0]["cell"], 34);
  EXPECT_EQ(v.player["defense"]["fort_level"], 1);
  EXPECT_EQ(v.player["defense"]["match"]["gate_max"], 240);
  // Six rows hold 48 cells; a seventh-row foe did not exist then.
  EXPECT_EQ(testing::decode_code(aged(live, 16, deploy(50))), Error::ERR_INVALID_DATA);
  // Cell 50 is row 6, column 2, which exists from version 17 on. The foe stays where it is, so the
  // shift of 24 is applied to the version 16 board and not to this one.
  Village later(0);
  ASSERT_EQ(install(later, aged(live, 17, deploy(50))), Error::OK);
  EXPECT_EQ(later.player["defense"]["match"]["foes"][0]["cell"], 50);
}

// A board with no raid due cannot be fought: older villages load without it, a current section
// holding one is refused.
TEST(SaveLegacyRaid, AnOlderBoardWithNoRaidDueIsDropped) {
  VillageScope config;
  Village live(5);
  // Cell 10 lies on the board in all three versions, so a due day of 0 is the only thing out of
  // order here.
  for (const std::int64_t version : {16, 30, 45}) {
    Village v(0);
    ASSERT_EQ(install(v, aged(live, version, older_board(10, 0))), Error::OK) << version;
    EXPECT_TRUE(v.player["defense"]["match"].empty()) << version;
    EXPECT_TRUE(saves_as_current(v)) << version;
  }
  EXPECT_EQ(testing::decode_code(aged(live, Snapshot::CURRENT_VERSION, older_board(10, 0))),
            Error::ERR_INVALID_DATA);
  // The counterpart to the refusal above: the board is identical, and only the due day differs, 3
  // by default instead of 0.
  EXPECT_EQ(testing::decode_code(aged(live, Snapshot::CURRENT_VERSION, older_board(10))),
            Error::OK);
}

TEST(SaveLegacyPlayer, WeatherSeedFrom20) {
  VillageScope config;
  Village live(5);
  auto no_seed = [](json& d) { d.erase("weather_seed"); };
  // Two separate villages install the same section under the same slot name. Equal seeds show that
  // the filled-in value is repeatable and not drawn at random.
  Village a(0), b(0);
  ASSERT_EQ(install(a, aged(live, 19, no_seed), "slot_7"), Error::OK);
  ASSERT_EQ(install(b, aged(live, 19, no_seed), "slot_7"), Error::OK);
  EXPECT_EQ(a.weather_seed, b.weather_seed);
  // The seed comes from the slot name alone. The mask keeps the low 31 bits, so the result is
  // never negative.
  EXPECT_EQ(a.weather_seed, static_cast<std::int64_t>(engine::stable_hash("slot_7") & 0x7fffffff));
  EXPECT_EQ(testing::decode_code(aged(live, 20, no_seed)), Error::ERR_INVALID_DATA);
  EXPECT_TRUE(saves_as_current(a));
}

TEST(SaveLegacyPlayer, NamesNormalisedBefore12) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  // The lambda keeps just the pointer, which is fine for the string literals used here but would
  // dangle with a temporary string.
  auto named = [](const char* n) { return [n](json& d) { d["player"]["name"] = n; }; };
  Village v(0);
  ASSERT_EQ(install(v, aged(live, 11, named("乡人"))), Error::OK);
  EXPECT_EQ(v.player["name"], std::string(Pack::DEFAULT_NAME));
  Village w(0);
  // Before 12, spaces around a name are trimmed on loading. The last check shows that from 12 a
  // name with a trailing space is refused, not trimmed.
  ASSERT_EQ(install(w, aged(live, 11, named("  小满 "))), Error::OK);
  EXPECT_EQ(w.player["name"], "小满");
  EXPECT_EQ(testing::decode_code(aged(live, 12, named("小满 "))), Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyPlayer, NoPlayerBefore9) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  // Both sections below come from this village with its campaign begun, so the first also shows
  // that a pending choice outranks the campaign when the training state is picked.
  live.campaign_start = 2;
  Village v(0);
  ASSERT_EQ(install(v, aged(live, 8, [](json& d) { d["training_choice_pending"] = true; })),
            Error::OK);
  EXPECT_EQ(v.player["name"], std::string(Pack::DEFAULT_NAME));
  // A pending choice comes back as "choice", which the homestead step below 22 leads into the
  // guide; a campaign already begun means the training is done.
  EXPECT_EQ(v.player["training"], "guided");
  EXPECT_TRUE(saves_as_current(v));
  Village w(0);
  ASSERT_EQ(install(w, aged(live, 8)), Error::OK);
  EXPECT_EQ(w.player["training"], "done");
}

// Town friendships are read from version 28 on: older saves start without any, whatever they
// held; from 28 a bond that fails the town's check refuses the whole save.
TEST(SaveLegacyPlayer, TownBondsFrom28) {
  VillageScope config;
  Village live(5);
  const json good = {{"home03_0", {{"points", 12}, {"gift_day", 4}, {"week", 0}, {"gifts", 1}}}};
  const auto bonds = [](json value) {
    return [value](json& d) { d["player"]["town_bonds"] = value; };
  };
  // The fractional points would fail the check from 28 on. Here the save still loads, because the
  // old bonds are discarded without being judged.
  Village older(0);
  ASSERT_EQ(install(older, aged(live, 27, bonds(json{{"home03_0", {{"points", 2.5}}}}))),
            Error::OK);
  EXPECT_EQ(older.player["town_bonds"], json::object());
  EXPECT_TRUE(saves_as_current(older));
  Village kept(0);
  ASSERT_EQ(install(kept, aged(live, 28, bonds(good))), Error::OK);
  EXPECT_EQ(kept.player["town_bonds"], good);
  // The cases are points with a fraction, a negative week, points far beyond a 64-bit integer, and
  // an array where an object keyed by townsperson belongs.
  for (const json& bad :
       {json{{"home03_0", {{"points", 2.5}, {"gift_day", -1}}}},
        json{{"home03_0", {{"points", 1}, {"gift_day", -1}, {"week", -1}}}},
        json{{"home03_0", {{"points", 1e300}, {"gift_day", -1}}}}, json::array()}) {
    SCOPED_TRACE(bad.dump());
    // The numbers are written as std::int64_t because a braced list in a range-for needs a single
    // element type, here that of CURRENT_VERSION.
    for (const std::int64_t version :
         {std::int64_t{28}, std::int64_t{45}, Snapshot::CURRENT_VERSION})
      EXPECT_EQ(testing::decode_code(aged(live, version, bonds(bad))), Error::ERR_INVALID_DATA);
  }
}

TEST(SaveLegacyPlayer, FlagsBackfilledByVersion) {
  VillageScope config;
  Village live(5);
  // The five erased flags have to be filled in by the decoder. The two set afterwards are kept by
  // the save and fix the player's state: the starter chest emptied, the intro not yet seen.
  auto strip = [](json& d) {
    json& p = d["player"];
    for (const char* k :
         {"seen_tech", "welcome_hint_seen", "heard_reports", "visited_town", "hotbar_guided"}) {
      p.erase(k);
    }
    p["intro_seen"] = false;
    p["starter_looted"] = true;
  };
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 40, strip));
  ASSERT_EQ(r.error, Error::OK);
  const json& p = r.data()["player"];
  EXPECT_EQ(p["seen_tech"], json::array());
  EXPECT_EQ(p["welcome_hint_seen"], false);
  EXPECT_EQ(p["heard_reports"], json::object());
  EXPECT_EQ(p["visited_town"], false);
  // Unlike the other missing flags, which come back empty or false, this one comes back true for a
  // player in the state set above.
  EXPECT_EQ(p["hotbar_guided"], true);
  // From 43 the flags are the save's own and must be there.
  EXPECT_EQ(testing::decode_code(aged(live, 45, strip)), Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyPlayer, NodeMovesFrom128To160Below35) {
  VillageScope config;
  Village live(5);
  // The weed that stood at cell (0, 8) before version 35, worked out.
  auto node = [](json& d) { d["player"]["nodes"] = {{"128", 0}}; };
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 34, node));
  ASSERT_EQ(r.error, Error::OK);
  EXPECT_FALSE(r.data()["player"]["nodes"].contains("128"));
  EXPECT_EQ(r.data()["player"]["nodes"]["160"], 0);
  // From version 35 on the cell is the town road's mouth, which holds no spot: a strike count
  // there is damage.
  const Snapshot::DecodedSectionRecord kept = Snapshot::decode_section(aged(live, 35, node));
  EXPECT_EQ(kept.error, Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyPlayer, DeepestMineSurveyMovesToThePlayer) {
  VillageScope config;
  Village live(5);
  live.add_house(300, "mine");
  live.add_house(400, "mine");
  for (const auto& [deep_a, deep_b, seed] :
       std::vector<std::tuple<int, int, int>>{{5, 8, 400}, {9, 8, 300}, {7, 7, 300}}) {
    const json section = aged(live, 30, [&, deep_a = deep_a, deep_b = deep_b](json& d) {
      d["houses"]["300"]["survey"] = {{"day", 2}, {"deepest", deep_a}};
      d["houses"]["400"]["survey"] = {{"day", 2}, {"deepest", deep_b}};
    });
    const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(section);
    ASSERT_EQ(r.error, Error::OK);
    EXPECT_EQ(r.data()["player"]["range_survey"]["landscape_seed"], seed);
    EXPECT_EQ(r.data()["player"]["range_survey"]["floors"], json::object());  // below 34
    // The survey leaves both mines, including the one whose depth wasn't used, so the player's
    // record is the only one left.
    EXPECT_FALSE(r.data()["houses"]["300"].contains("survey"));
    EXPECT_FALSE(r.data()["houses"]["400"].contains("survey"));
  }
}

TEST(SaveLegacyCargo, ToolDataOfOtherItemsStrippedBelow44) {
  VillageScope config;
  Village live(5);
  auto wet = [](json& d) {
    // Water is data that a rock doesn't carry. At 43 the key is dropped and the piece stays; at 44
    // the whole section is refused.
    json rock = piece(1, "rock", 0, 0);
    rock["water"] = 3;
    d["player"]["bag"]["pieces"] = json::array({rock});
  };
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(aged(live, 43, wet));
  ASSERT_EQ(r.error, Error::OK);
  EXPECT_FALSE(r.data()["player"]["bag"]["pieces"][0].contains("water"));
  EXPECT_EQ(testing::decode_code(aged(live, 44, wet)), Error::ERR_INVALID_DATA);
}

TEST(SaveLegacyChecksum, OnlyFrom44) {
  VillageScope config;
  Village live(5);
  json old = aged(live, 43);
  EXPECT_FALSE(old.contains("checksum"));
  EXPECT_EQ(testing::decode_code(old), Error::OK);
  json unsealed = aged(live, 44);
  // The checksum sits beside "data", outside the part an edit function receives, so it is erased
  // from the finished section.
  unsealed.erase("checksum");
  EXPECT_EQ(testing::decode_code(unsealed), Error::ERR_INVALID_DATA);
  EXPECT_EQ(testing::decode_code(aged(live, 44)), Error::OK);
}

TEST(SaveLegacyBuildings, LockersFrom21AndFarmsRestored) {
  VillageScope config;
  Village live(5);
  // Numbers from 1536 up name quarters of cells, since the map has 1536 cells: 1736 is the first
  // quarter of cell 200.
  live.add_house(1536 + 200, "locker");
  const std::string key = std::to_string(1536 + 200);
  // The chest is copied from a current section so that it is well formed, and its presence at
  // version 20 is what gets refused.
  const json chest = testing::section_of(live)["data"]["houses"][key];
  // The fixture leaves chests out before 21; a section that still has one is refused.
  EXPECT_EQ(testing::decode_code(aged(live, 20, [&](json& d) { d["houses"][key] = chest; })),
            Error::ERR_INVALID_DATA);
  EXPECT_EQ(testing::decode_code(aged(live, 21)), Error::OK);
  // A second village without the locker keeps the farm check apart from the chest rules above.
  Village plain(5);
  plain.add_house(500, "farm");
  const Snapshot::DecodedSectionRecord r = Snapshot::decode_section(
      aged(plain, 44, [](json& d) { d["houses"]["500"]["ruined"] = true; }));
  ASSERT_EQ(r.error, Error::OK);
  // The mark is removed, not set to false, and the farm comes back active.
  EXPECT_FALSE(r.data()["houses"]["500"].contains("ruined"));
  EXPECT_EQ(r.data()["houses"]["500"]["active"], true);
}

TEST(SaveLegacyInstall, StatusesHungerAndMirroring) {
  VillageScope config;
  Village live(5);
  live.add_house(500, "farm");
  json person = live.actor(50, "阿木", 500);
  // The village itself holds a known status and a hunger of 40; the unknown status is written into
  // the section by the edit below.
  person["status"] = "RESIDENT_IDLE";
  person["hunger"] = 40.0;
  live.people.push_back(person);
  live.serial = 50;
  auto odd = [](json& d) {
    d["people"][0]["status"] = "RESIDENT_OLD_MEANING";
    d["houses"]["500"]["mirrored"] = true;
  };
  Village v(0);
  // Version 47 gets three repairs at once: the unknown status falls back to idle, hunger rises
  // from 40 to at least 85, and the farm loses its mirroring.
  ASSERT_EQ(install(v, aged(live, 47, odd)), Error::OK);
  EXPECT_EQ(v.people[0]["status"], "RESIDENT_IDLE");
  EXPECT_GE(v.people[0]["hunger"].get<double>(), 85.0);
  EXPECT_FALSE(v.houses["500"].contains("mirrored"));
  // Mirroring alone still loads at 56 just below, which points to the unknown status as the reason
  // for this refusal.
  EXPECT_EQ(testing::decode_code(aged(live, 48, odd)), Error::ERR_INVALID_DATA);
  Village w(0);
  ASSERT_EQ(install(w, aged(live, 56, [](json& d) { d["houses"]["500"]["mirrored"] = true; })),
            Error::OK);
  EXPECT_FALSE(w.houses["500"].contains("mirrored"));
  // At 56 the hunger stays at the saved 40, so the raise seen at 47 no longer applies, although
  // mirroring is still dropped. From 57 mirroring is kept too.
  EXPECT_EQ(w.people[0]["hunger"], 40.0);
  Village x(0);
  ASSERT_EQ(install(x, aged(live, 57, [](json& d) { d["houses"]["500"]["mirrored"] = true; })),
            Error::OK);
  EXPECT_TRUE(x.houses["500"].contains("mirrored"));
  EXPECT_TRUE(saves_as_current(v));
}

// Every version of the fixture set decodes, installs and saves again as a current section.
TEST(SaveLegacyInstall, EveryFixtureVersionSavesAsCurrent) {
  VillageScope config;
  Village live(5);
  testing::old_layout(live);
  for (const int version : {1,  2,  3,  7,  8,  11, 12, 14, 15, 16, 19, 20, 21,
                            22, 23, 24, 25, 30, 35, 44, 45, 47, 48, 55, 56, 57}) {
    SCOPED_TRACE(version);
    const json section = aged(live, version, [&](json& d) {
      // Versions 1 and 2 need ground of their own size, 208 or 512 cells, because the decoder
      // refuses the whole map there. Later versions keep the ground the fixture wrote.
      if (version < 3) d["ground"] = json(std::vector<int>(version == 1 ? 208 : 512, 0));
    });
    Village v(0);
    ASSERT_EQ(install(v, section), Error::OK);
    EXPECT_TRUE(saves_as_current(v));
  }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Homes and farm fields store nothing and carry no grid; their village saves and loads again.
TEST(SaveLegacyInstall, StorelessBuildingsLoadWithoutAGrid) {
  VillageScope config;
  Village live(5);
  live.add_house(500, "farm");
  live.add_house(Snapshot::LEGACY_SITES.home, "home");
  // This confirms the starting point: the farm has no grid at all, not an empty one, so the
  // sections below really lack the key.
  EXPECT_FALSE(live.houses["500"].contains("grid"));
  EXPECT_TRUE(saves_as_current(live));
  // So does a version-24 section of them; one whose farm has a broken board is refused.
  EXPECT_EQ(testing::decode_code(aged(live, 24)), Error::OK);
  // A grid may be left out, but one that is present is still checked, and a width of 0 fails.
  EXPECT_EQ(
      testing::decode_code(
          aged(live, 24, [](json& d) { d["houses"]["500"]["grid"] = board(0, 2, json::array()); })),
      Error::ERR_INVALID_DATA);
}

// Grids saved at the sizes of their time take the current sizes when installed.
TEST(SaveLegacyInstall, OldGridsAndChestsTakeTheCurrentSizes) {
  VillageScope config;
  Village live(5);
  live.add_house(900, "warehouse");
  live.add_house(1536 + 200, "locker");
  // The order counts: old_layout changes the shared village and isn't undone, so version 8 runs
  // first and the later versions work on the village it leaves behind.
  for (const int version : {8, 24, 25, 26}) {
    if (version < 15) testing::old_layout(live);
    SCOPED_TRACE(version);
    const json section = aged(live, version);
    // This checks the fixture before the installer: the section must hold the size of its time,
    // the older one below 25, or the comparison after installing would prove little.
    EXPECT_EQ(section["data"]["houses"]["900"]["grid"]["w"],
              Village::storage_size("warehouse", 1, version < 25).w);
    Village v(0);
    ASSERT_EQ(install(v, section), Error::OK);
    EXPECT_EQ(v.houses["900"]["grid"]["w"], Village::storage_size("warehouse", 1).w);
    EXPECT_EQ(v.home_chest["h"], Village::LOCKER_SIZES[0].h);
    // Sections before 21 hold no placed chests, so there is a locker to look up only from that
    // version on. The home chest exists in all of them.
    if (version >= 21) {
      EXPECT_EQ(v.houses["1736"]["grid"]["h"], Village::LOCKER_SIZES[0].h);
    }
    EXPECT_TRUE(saves_as_current(v));
  }
}

}  // namespace
}  // namespace vellmar
