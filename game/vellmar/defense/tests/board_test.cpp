// The raid board: the raiders of a raid, defenders placed from the roster, a resident's piece,
// deployment and its refusals, and the accessors the screens read.
#include "game/vellmar/defense/board.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/defense/tests/board_fixture.hpp"

namespace vellmar {
namespace {

using nlohmann::json;

// Checks how Defense::prepare builds a board in the village's defence record and how
// Defense::deploy edits it, then the functions that read single pieces or boards. The tests set up
// the wave, fort level or residents first, because prepare turns these into pieces and afterwards
// leaves a running board alone. Results are read back from the same record through board(),
// roster() and cells(), so a change shows up there without being returned. A refusal is proved by
// comparing the whole record with a copy taken before the call. The two fixtures below replace
// table rows, so that the fall-back values can be told from the shipped ones.
class RaidBoard : public testing::BoardTest {};

// With no raid rows every raid follows the fall-back rule.
class NoRaidTable : public testing::BoardTest {
 protected:
  // The patch is called with a file name and its rows; it empties only the raid table, so units
  // and gear keep their shipped rows.
  NoRaidTable()
      : BoardTest([](std::string_view file, json& rows) {
          if (file == "vl_tbraid") rows = json::array();
        }) {}
};

// Without role rows: the fall-back hit points, and no power or reach for any role.
class NoRoleRows : public testing::BoardTest {
 protected:
  NoRoleRows()
      : BoardTest([](std::string_view file, json& rows) {
          // Other tables return early and stay as loaded. Within this one the device rows survive,
          // so what the tests see missing is down to the roles alone.
          if (file != "vl_tbdefenseunit") return;
          json kept = json::array();
          for (json& row : rows) {
            if (row["kind"] == "device") kept.push_back(row);
          }
          rows = kept;
        }) {}
};

// The expected numbers fit a count of 3 + wave stopped at 12 and hit points of 24 + 2 * wave
// stopped at 48. Wave 9 gives 12 and 42, wave 12 gives 12 and 48, and wave 30 shows that both stay
// there.
TEST_F(NoRaidTable, RaidersGrowWithTheWaveUpToTwelveOfFortyEight) {
  struct Case {
    std::int64_t wave, count, hp;
  };
  for (const Case c : {Case{0, 3, 24}, Case{9, 12, 42}, Case{12, 12, 48}, Case{30, 12, 48}}) {
    // The board of the previous case has to go first: prepare returns a board that already has a
    // phase unchanged, and the second case would then count the first one's raiders.
    defense()["match"] = json::object();
    village.wave = c.wave;
    const json& foes = Defense::prepare(village)["foes"];
    ASSERT_EQ(foes.size(), static_cast<std::size_t>(c.count)) << c.wave;
    for (const json& foe : foes) {
      EXPECT_EQ(foe["hp"], c.hp) << c.wave;
      EXPECT_EQ(foe["max_hp"], c.hp) << c.wave;
    }
  }
}

TEST_F(RaidBoard, TwelveRaidersFillTheLastRowThenTheNextWithRolesInTurn) {
  village.wave = 7;  // the eighth raid of the shipped table: 12 raiders of 45
  const json& board = Defense::prepare(village);
  ASSERT_EQ(board["foes"].size(), 12u);
  for (std::int64_t i = 0; i < 12; ++i) {
    const json& foe = board["foes"][i];
    EXPECT_EQ(foe["id"], i);
    // A cell is row * 8 + column. Raiders 0 to 7 fill row 8, cells 64 to 71; raider 8 starts row 7
    // at cell 56, and raider 11 ends at 59.
    EXPECT_EQ(foe["cell"], i < 8 ? 64 + i : 56 + i - 8);
    EXPECT_EQ(foe["role"], i % 3);
    EXPECT_EQ(foe["power"], Defense::POWER()[i % 3]);
    EXPECT_EQ(foe["hp"], 45);
  }
  EXPECT_EQ(board["gate"], 240);
  EXPECT_EQ(board["gate_max"], 240);
  EXPECT_EQ(board["turn"], 0);
  EXPECT_EQ(board["phase"], "deployment");
  EXPECT_EQ(board["result"], "");
  // A prepared board carries no frame yet; the combat step adds it once the fight runs.
  EXPECT_FALSE(board.contains("frame"));
}

TEST_F(RaidBoard, TheGateHoldsTheCapacityOfTheFortLevel) {
  defense()["fort_level"] = 3;
  // The capacity is read when the board is prepared, so the fort level has to be set before this
  // call. Level 3 gives 480, and the gate starts full.
  EXPECT_EQ(Defense::prepare(village)["gate_max"], Defense::gate_capacity(3));
  EXPECT_EQ(board()["gate"], 480);
}

// Members are placed in roster order, and each result depends on those before it. The first gets
// 5; the second wants 5 too and drops to 0; the third takes 2, the count so far; the fourth wants
// 2 and gets 1, as 0 is gone; the last asks for 40 and is held to 15, the end of the two front
// rows.
TEST_F(RaidBoard, RosterMembersTakeTheirCellsTheCountOrTheLowestFreeCell) {
  const std::int64_t first = recruit(), second = recruit(), third = recruit(), fourth = recruit();
  const std::int64_t far = recruit();
  const std::int64_t child = recruit(), recovering = recruit(), fallen = recruit();
  person(child)["young_until"] = village.day + 3;
  person(recovering)["recover_day"] = village.day + 1;
  person(fallen)["hp"] = 0;
  json& positions = defense()["positions"];
  positions[std::to_string(first)] = 5;
  positions[std::to_string(second)] = 5;  // taken: the lowest free cell
  // `third` remembers none: the count placed so far, 2.
  positions[std::to_string(fourth)] = 2;  // taken by the third: the lowest free cell
  positions[std::to_string(far)] = 40;    // off the front rows: clamped
  // A remembered cell does not bring an unfit member onto the board: the child has one and is
  // still left out.
  positions[std::to_string(child)] = 9;
  Defense::prepare(village);
  const std::map<std::int64_t, std::int64_t> expected = {
      {first, 5}, {second, 0}, {third, 2}, {fourth, 1}, {far, 15}};
  EXPECT_EQ(cells(), expected) << "a child, a recovering and a fallen member stay off";
  // The map from cells() is sorted by id, so it cannot show the order of the pieces. The list is
  // read directly to prove that allies follow the roster and not the cells.
  std::vector<std::int64_t> order;
  for (const json& p : board()["allies"]) order.push_back(p["id"]);
  EXPECT_EQ(order, (std::vector<std::int64_t>{first, second, third, fourth, far}));
}

TEST_F(RaidBoard, ARunningBoardIsReturnedUntouchedInEveryPhase) {
  const std::int64_t id = recruit("blade");
  for (const char* phase : {"deployment", "combat", "report"}) {
    // The marker is a key prepare has no use for; a rebuilt board would lose it, so its survival
    // shows that nothing was regenerated.
    defense()["match"] = {{"phase", phase}, {"allies", json::array()}, {"marker", 7}};
    defense()["roster"] = json::array({id, 999});  // 999 is no resident: restore would drop it
    const json before = defense();
    json& board = Defense::prepare(village);
    // Comparing addresses proves that the caller gets the stored board itself. Changes made
    // through the reference therefore land in the village.
    EXPECT_EQ(&board, &defense()["match"]) << phase;
    EXPECT_EQ(defense(), before) << phase;
  }
}

// Power is a base of 8 plus the weapon's bonus, and hit points are 30 plus 20 for armour. A sword
// with armour gives 8 + 7 = 15 and 50; a bow gives 8 + 3 = 11 and makes the role 2, while the
// other weapons and bare hands stay role 0.
TEST_F(RaidBoard, ADefendersPieceComesFromTheirGear) {
  struct Case {
    const char* weapon;
    const char* body;
    std::int64_t role, hp, power;
  };
  const std::vector<Case> cases = {
      {"bow", "", 2, 30, 11},    // an archer, the bow's own bonus of 3
      {"blade", "", 0, 30, 12},  // bonus 4
      {"club", "", 0, 30, 11},   // a weapon with no bonus of its own counts 3
      {"", "armor", 0, 50, 8},   // armour adds the armour hit points; no weapon
      {"sword", "armor", 0, 50, 15}};
  for (const Case& c : cases) {
    // Everyone wears a helm here, which shows that headgear changes neither hit points nor power.
    json person = {{"id", 41}, {"weapon", c.weapon}, {"body", c.body}, {"head", "helm"}};
    const json piece = Defense::defender(person, 6);
    EXPECT_EQ(piece["role"], c.role) << c.weapon;
    EXPECT_EQ(piece["hp"], c.hp) << c.weapon;
    EXPECT_EQ(piece["max_hp"], c.hp) << c.weapon;
    EXPECT_EQ(piece["power"], c.power) << c.weapon;
  }
  const json look = {{"sex", "F"}, {"hair", "Hair_F01"}};
  // The cell is stored as passed, even -1. Comparing the whole piece also fixes its exact set of
  // keys, with gear the resident lacks written as empty strings.
  const json piece = Defense::defender({{"id", 3}, {"appearance", look}, {"head", "helm"}}, -1);
  EXPECT_EQ(piece, (json{{"id", 3},
                         {"cell", -1},
                         {"role", 0},
                         {"hp", 30},
                         {"max_hp", 30},
                         {"power", 8},
                         {"appearance", look},
                         {"head", "helm"},
                         {"body", ""},
                         {"weapon", ""}}));
  EXPECT_EQ(Defense::defender({{"id", 4}}, 0)["appearance"], json::object());
}

TEST_F(NoRoleRows, DefendersHaveTheFallbackHitPointsAndRolesNoPowerOrTitle) {
  // Without the rows the base is 45 and armour adds 12, giving 57, where the shipped rows give 30
  // and 50.
  EXPECT_EQ(Defense::defender({{"id", 1}, {"body", "armor"}}, 0)["hp"], 57);
  EXPECT_EQ(Defense::defender({{"id", 1}}, 0)["hp"], 45);
  village.wave = 2;
  for (const json& foe : Defense::prepare(village)["foes"]) EXPECT_EQ(foe["power"], 0);
  // Role 1 is left out of the loop because its title does not come from these rows: it is still
  // there when they are gone.
  for (std::int64_t role : {0, 2, 3}) {
    EXPECT_EQ(Defense::role_power(role), 0);
    EXPECT_EQ(Defense::role_reach(role), 0);
    EXPECT_EQ(Defense::enemy_title(role), "");
  }
  EXPECT_EQ(Defense::enemy_title(1), "Raider Banner Bearer");
}

TEST_F(RaidBoard, RaidersAreNamedByRole) {
  EXPECT_EQ(Defense::enemy_title(0), "Blade Fighter");
  EXPECT_EQ(Defense::enemy_title(1), "Raider Banner Bearer");
  EXPECT_EQ(Defense::enemy_title(2), "Archer");
  EXPECT_EQ(Defense::enemy_title(3), "");
  EXPECT_EQ(Defense::enemy_title(-1), "");
}

TEST_F(RaidBoard, DeployingSwapsMovesAndReplaces) {
  const std::int64_t a = recruit(), b = recruit();
  Defense::prepare(village);
  // Neither member remembers a cell, so the count placed so far puts them on 0 and 1. The swap
  // below relies on both cells being taken.
  ASSERT_EQ(cells(), (std::map<std::int64_t, std::int64_t>{{a, 0}, {b, 1}}));
  EXPECT_TRUE(Defense::deploy(village, a, 1));
  EXPECT_EQ(cells(), (std::map<std::int64_t, std::int64_t>{{a, 1}, {b, 0}})) << "a swap";
  EXPECT_TRUE(Defense::deploy(village, b, 15));
  EXPECT_EQ(cells(), (std::map<std::int64_t, std::int64_t>{{a, 1}, {b, 15}})) << "a move";
  // The remembered cells follow the swap as well as the move, so the piece that was pushed aside
  // has its new cell on record too.
  EXPECT_EQ(defense()["positions"], (json{{std::to_string(a), 1}, {std::to_string(b), 15}}));
  // Eight more: ten on the board.
  std::vector<std::int64_t> more;
  for (int i = 0; i < 8; ++i) {
    more.push_back(newcomer());
    // Cells 2 to 9 are free at this point, with the others on 1 and 15, so these eight are plain
    // additions. Deploying also enlists them, as the final roster shows.
    ASSERT_TRUE(Defense::deploy(village, more.back(), 2 + i));
  }
  ASSERT_EQ(board()["allies"].size(), 10u);
  const std::int64_t eleventh = newcomer();
  const json before = defense();
  // Ten defenders is the limit. The refusal depends on the target being free: putting someone in
  // an occupant's place keeps the count at ten and is allowed.
  EXPECT_FALSE(Defense::deploy(village, eleventh, 12)) << "no eleventh on a free cell";
  EXPECT_EQ(defense(), before);
  EXPECT_TRUE(Defense::deploy(village, eleventh, 15)) << "an occupant is replaced";
  EXPECT_EQ(board()["allies"].size(), 10u);
  EXPECT_EQ(cells().count(b), 0u);
  EXPECT_EQ(cells()[eleventh], 15);
  // The replacement joins at the end of the list and does not inherit the list position of the
  // piece it removed.
  EXPECT_EQ(board()["allies"].back()["id"], eleventh);
  std::vector<std::int64_t> expected = {a};
  expected.insert(expected.end(), more.begin(), more.end());
  expected.push_back(eleventh);
  EXPECT_EQ(roster(), expected) << "the replaced one is no longer enlisted";
}

TEST_F(RaidBoard, WithdrawingUnenlistsAllButGuards) {
  const std::int64_t guard = recruit(), plain = recruit();
  Defense::prepare(village);
  person(guard)["guard_site"] = armory;
  EXPECT_TRUE(Defense::deploy(village, guard, -1));
  EXPECT_TRUE(Defense::deploy(village, plain, -1));
  EXPECT_TRUE(board()["allies"].empty());
  EXPECT_EQ(roster(), (std::vector<std::int64_t>{guard}));
  // Staying enlisted does not keep a guard's remembered cell: both withdrawals erase theirs.
  EXPECT_EQ(defense()["positions"], json::object());
}

// A deployment rebuilds the roster from the guards and the pieces on the board. The wounded member
// was never placed and guards nothing, so the first successful call drops them, although it
// concerns someone else.
TEST_F(RaidBoard, AfterADeploymentTheRosterIsTheGuardsAndTheBoard) {
  const std::int64_t wounded = recruit(), guard = recruit(), placed = recruit();
  person(wounded)["recover_day"] = village.day + 2;
  Defense::prepare(village);
  person(guard)["guard_site"] = armory;
  // The guard must be on the board for this to succeed, since withdrawing someone who is not
  // placed is refused.
  ASSERT_TRUE(Defense::deploy(village, guard, -1));
  EXPECT_EQ(roster(), (std::vector<std::int64_t>{guard, placed})) << "the wounded one is out";
  const std::int64_t joining = newcomer();
  ASSERT_TRUE(Defense::deploy(village, joining, 4));
  EXPECT_EQ(roster(), (std::vector<std::int64_t>{guard, placed, joining}));
}

TEST_F(RaidBoard, RefusedDeploymentsChangeNothing) {
  const std::int64_t a = recruit(), off = newcomer(), unfit = newcomer();
  person(unfit)["recover_day"] = village.day + 1;
  // The cells 16 and -2 lie just outside the accepted range: 15 is the last front cell and -1
  // means withdraw.
  const std::vector<std::pair<const char*, std::pair<std::int64_t, std::int64_t>>> refused = {
      {"withdrawing one not placed", {off, -1}},
      {"an unfit resident", {unfit, 3}},
      {"no such resident", {9999, 3}},
      {"past the front rows", {a, 16}},
      {"below -1", {a, -2}}};
  EXPECT_FALSE(Defense::deploy(village, a, 3)) << "no board";
  Defense::prepare(village);
  for (const auto& [why, args] : refused) {
    const json before = defense();
    EXPECT_FALSE(Defense::deploy(village, args.first, args.second)) << why;
    EXPECT_EQ(defense(), before) << why;
  }
  board()["phase"] = "combat";
  const json before = defense();
  EXPECT_FALSE(Defense::deploy(village, a, 3)) << "in combat";
  EXPECT_EQ(defense(), before);
}

TEST_F(RaidBoard, TheBoardsAccessors) {
  // Cell 13 is 1 * 8 + 5, hence column 5 and row 1. Once a piece has px and pz, they win over the
  // cell.
  EXPECT_EQ(Defense::position_of({{"cell", 13}}), (Defense::BoardPoint{5.0, 1.0}));
  EXPECT_EQ(Defense::position_of({{"cell", 13}, {"px", 2.5}, {"pz", 0.25}}),
            (Defense::BoardPoint{2.5, 0.25}));
  // Distance counts columns plus rows and ignores diagonals. Cell 3 is (3, 0) and cell 64 is (0,
  // 8), which makes 11.
  EXPECT_EQ(Defense::distance(3, 64), 3 + 8);
  EXPECT_EQ(Defense::distance(71, 0), 7 + 8);
  // From cell 3 the living units are 1 + 8 = 9, 1 + 7 = 8 and 1 + 7 = 8 away. The tie goes to the
  // one listed first, so reordering these rows changes the answer.
  const json units = {{{"id", 0}, {"cell", 64}, {"hp", 0}},  // fallen
                      {{"id", 1}, {"cell", 66}, {"hp", 5}},
                      {{"id", 2}, {"cell", 60}, {"hp", 5}},  // as near as the next, and earlier
                      {{"id", 3}, {"cell", 58}, {"hp", 5}}};
  ASSERT_NE(Defense::nearest(3, units), nullptr);
  EXPECT_EQ((*Defense::nearest(3, units))["id"], 2);
  EXPECT_EQ(Defense::nearest(3, json::array({{{"cell", 3}, {"hp", 0}}})), nullptr);
  EXPECT_TRUE(Defense::held_gate({{"result", "held"}}));
  EXPECT_FALSE(Defense::held_gate({{"result", "breached"}}));
  EXPECT_FALSE(Defense::held_gate(json::object()));
}

TEST_F(RaidBoard, GearAndProtectionOfPieces) {
  struct Case {
    json piece;
    bool enemy;
    json gear;
    std::int64_t protection;
  };
  // A raider's gear follows from its role, while a defender's is read from the piece, with missing
  // keys as empty strings. A helm of either kind protects for 1 and armour for 2, so the last
  // piece reaches 3.
  const std::vector<Case> cases = {
      {{{"role", 0}}, true, {{"weapon", "blade"}, {"head", "helm"}, {"body", ""}}, 1},
      {{{"role", 1}}, true, {{"weapon", "blade"}, {"head", ""}, {"body", "armor"}}, 2},
      {{{"role", 2}}, true, {{"weapon", "bow"}, {"head", ""}, {"body", ""}}, 0},
      {{{"role", 0}}, false, {{"weapon", ""}, {"head", ""}, {"body", ""}}, 0},
      {{{"role", 2}, {"body", "armor"}, {"head", "crest_helm"}, {"weapon", "bow"}},
       false,
       {{"weapon", "bow"}, {"head", "crest_helm"}, {"body", "armor"}},
       3}};
  for (const Case& c : cases) {
    EXPECT_EQ(Defense::equipment(c.piece, c.enemy), c.gear) << c.piece;
    EXPECT_EQ(Defense::protection(c.piece, c.enemy), c.protection) << c.piece;
  }
}

}  // namespace
}  // namespace vellmar
