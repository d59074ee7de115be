// The raid board: preparing it from the roster and the raid table, defenders' pieces, deployment,
// and the board's accessors for the screens.
#include "game/vellmar/defense/board.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Defense {
namespace {

using engine::get_int;
using engine::get_text;
using engine::Value;

// Builds the raid board inside the village's defence record and lets the player rearrange it
// before the fight. prepare() creates the match from the roster, the remembered cells and the raid
// table, or hands back the one already there. deploy() edits the allies of that match and then
// writes roster and positions back, which is where the next prepare() finds them. The remaining
// functions only read pieces and tables.
constexpr std::int64_t DEPLOY_CELLS = DEPLOY_ROWS * WIDTH;

// A raider's gear by role: weapon, head, body.
struct RaiderGear {
  const char* weapon;
  const char* head;
  const char* body;
};
// The index is the role. Pieces made by raiders() carry no gear fields, so equipment() and
// protection() take a raider's gear from here.
constexpr std::array<RaiderGear, 3> RAIDER_GEAR = {{
    {"blade", "helm", ""},
    {"blade", "", "armor"},
    {"bow", "", ""},
}};

bool cell_taken(const Value& allies, std::int64_t cell) {
  return std::any_of(allies.begin(), allies.end(),
                     [cell](const Value& piece) { return get_int(piece, "cell") == cell; });
}

// Tries cells 0 to 15 in order, the front row first, and gives -1 when all are taken.
std::int64_t lowest_free_cell(const Value& allies) {
  for (std::int64_t cell = 0; cell < DEPLOY_CELLS; ++cell) {
    if (!cell_taken(allies, cell)) return cell;
  }
  return -1;
}

// Gives allies.end() when nobody matches. The iterator is lost once the array grows or shrinks.
Value::iterator piece_with(Value& allies, std::int64_t id) {
  return std::find_if(allies.begin(), allies.end(),
                      [id](const Value& piece) { return get_int(piece, "id") == id; });
}

Value::iterator piece_on(Value& allies, std::int64_t cell) {
  return std::find_if(allies.begin(), allies.end(),
                      [cell](const Value& piece) { return get_int(piece, "cell") == cell; });
}

Value raiders(std::int64_t wave) {
  // These formulas serve waves without a table row: wave 0 brings 3 raiders with 24 hit points,
  // and from wave 12 on it is 12 raiders with 48.
  std::int64_t count = std::min<std::int64_t>(12, 3 + wave);
  std::int64_t health = 24 + 2 * std::min<std::int64_t>(wave, 12);
  // Waves count from 0 and rows from 1. A row replaces both the number and the health.
  if (const VlRaid* row = ConfigDB::tables().tbRaid.get_item(wave + 1)) {
    count = row->enemies;
    health = row->health;
  }
  Value foes = Value::array();
  for (std::int64_t i = 0; i < count; ++i) {
    // Raiders fill the far row first: number 0 stands on cell 64, number 7 on 71 and number 8 on
    // 56, one row nearer. Roles repeat as 0, 1, 2.
    foes.push_back({{"id", i},
                    {"cell", (ROWS - 1 - i / WIDTH) * WIDTH + i % WIDTH},
                    {"role", i % 3},
                    {"hp", health},
                    {"max_hp", health},
                    {"power", role_power(i % 3)}});
  }
  return foes;
}

// The roster after a deployment: the guards in their order, then those on the board.
void rewrite_roster(Village& village, DefenseRecord& defense) {
  Value roster = Value::array();
  if (const Value* old = engine::find(defense, "roster"); old != nullptr && old->is_array()) {
    for (const Value& id : *old) {
      const ResidentRecord* person =
          Residents::find_resident(std::as_const(village), engine::to_int(id));
      // Others on the old roster are dropped here and return only if they have a piece on the
      // board. A guard stays listed even when withdrawn, so a later prepare() can place them
      // again.
      if (person != nullptr && engine::has(*person, "guard_site")) roster.push_back(id);
    }
  }
  Value positions = Value::object();
  for (const Value& piece : defense["match"]["allies"]) {
    const std::int64_t id = get_int(piece, "id");
    // A guard who also stands on the board is already listed and must not appear twice.
    const bool listed = std::any_of(roster.begin(), roster.end(),
                                    [id](const Value& r) { return engine::to_int(r) == id; });
    if (!listed && roster.size() < ROSTER_LIMIT) roster.push_back(id);
    // The key is the id as text, the form in which prepare() looks it up. The object is built
    // anew, so a withdrawn resident's cell is forgotten.
    positions[std::to_string(id)] = get_int(piece, "cell");
  }
  defense["roster"] = std::move(roster);
  defense["positions"] = std::move(positions);
}

}  // namespace

std::int64_t role_power(std::int64_t role) {
  const std::vector<std::int64_t>& power = POWER();
  // The range check comes before the index, so a role from a saved piece cannot read outside the
  // table.
  return role >= 0 && role < static_cast<std::int64_t>(power.size()) ? power[role] : 0;
}

std::int64_t role_reach(std::int64_t role) {
  const std::vector<std::int64_t>& reach = ROLE_REACH();
  return role >= 0 && role < static_cast<std::int64_t>(reach.size()) ? reach[role] : 0;
}

RaidBoardRecord& prepare(Village& village) {
  DefenseRecord& defense = state(village);
  Value& match = defense["match"];
  // A match already under way is returned untouched, so calling this again does not reset pieces
  // or the gate.
  if (match.is_object() && !match.empty()) return match;
  // Runs before the roster and positions are looked up, so the pointers below refer to the record
  // as this call leaves it.
  Militia::restore(village);
  Value allies = Value::array();
  const Value* positions = engine::find(defense, "positions");
  const Value* roster = engine::find(defense, "roster");
  // Stands in for a roster that is absent or no array, so the loop simply does not run.
  const Value none = Value::array();
  for (const Value& entry : roster != nullptr && roster->is_array() ? *roster : none) {
    const std::int64_t id = engine::to_int(entry);
    const ResidentRecord* person = Residents::find_resident(std::as_const(village), id);
    // Someone who is gone or not eligible gets no piece now, but the roster entry itself is left
    // alone.
    if (person == nullptr || !eligible(village, *person)) continue;
    const std::string key = std::to_string(id);
    const Value* remembered = positions != nullptr ? engine::find(*positions, key) : nullptr;
    // Without a remembered cell the number of pieces placed so far is used: the third defender
    // tries cell 2.
    std::int64_t cell = remembered != nullptr ? engine::to_int(*remembered)
                                              : static_cast<std::int64_t>(allies.size());
    // A remembered cell outside the front rows is pulled in, for example 20 to 15. If two want the
    // same cell, the earlier on the roster keeps it.
    cell = std::clamp<std::int64_t>(cell, 0, DEPLOY_CELLS - 1);
    if (cell_taken(allies, cell)) cell = lowest_free_cell(allies);
    if (cell < 0) break;  // every front cell taken (only a roster past its limit gets here)
    allies.push_back(defender(*person, cell));
  }
  const std::int64_t gate = gate_capacity(get_int(defense, "fort_level", 1));
  // The gate starts full, and the phase "deployment" is what deploy() requires before it accepts a
  // move.
  defense["match"] = {{"allies", std::move(allies)},
                      {"foes", raiders(village.wave)},
                      {"gate", gate},
                      {"gate_max", gate},
                      {"turn", 0},
                      {"phase", "deployment"},
                      {"result", ""}};
  return defense["match"];
}

BattlePieceRecord defender(const ResidentRecord& person, std::int64_t cell) {
  const std::string weapon = get_text(person, "weapon");
  const std::string head = get_text(person, "head");
  const std::string body = get_text(person, "body");
  const std::int64_t hp = ALLY_BASE_HP() + (body == "armor" ? ALLY_ARMOR_HP() : 0);
  std::int64_t bonus = weapon.empty() ? 0 : 3;
  // Any weapon adds 3 unless its item row has a positive bonus, which then replaces the 3. Bare
  // hands give power 8, a weapon without a bonus of its own 11.
  if (const VlItem* row = ConfigDB::tables().tbItem.get_item(weapon);
      row != nullptr && row->weapon_bonus > 0) {
    bonus = row->weapon_bonus;
  }
  const Value* look = engine::find(person, "appearance");
  // The values are copied into the piece, so later changes to the resident's gear do not reach a
  // board already prepared.
  return {{"id", get_int(person, "id")},
          {"cell", cell},
          {"role", weapon == "bow" ? 2 : 0},
          {"hp", hp},
          {"max_hp", hp},
          {"power", 8 + bonus},
          {"appearance", look != nullptr && look->is_object() ? *look : Value::object()},
          {"head", head},
          {"body", body},
          {"weapon", weapon}};
}

bool deploy(Village& village, std::int64_t id, std::int64_t cell) {
  DefenseRecord& defense = state(village);
  Value& match = defense["match"];
  // Every refusal comes before the first edit of the allies, so a refused call leaves no half-made
  // move.
  if (!match.is_object() || get_text(match, "phase") != "deployment") return false;
  if (cell < -1 || cell >= DEPLOY_CELLS) return false;
  const ResidentRecord* person = Residents::find_resident(std::as_const(village), id);
  if (person == nullptr || !eligible(village, *person)) return false;
  Value& allies = match["allies"];
  if (!allies.is_array()) return false;
  const auto mover = piece_with(allies, id);
  const bool placed = mover != allies.end();
  if (cell == -1) {
    if (!placed) return false;
    allies.erase(mover);
  } else if (!placed) {
    const auto occupant = piece_on(allies, cell);
    // The limit matters only for an empty cell; taking an occupied one sends its occupant off the
    // board and keeps the count the same.
    if (occupant == allies.end() && allies.size() >= MAX_ALLIES) return false;
    if (occupant != allies.end()) allies.erase(occupant);
    allies.push_back(defender(*person, cell));
  } else {
    const auto occupant = piece_on(allies, cell);
    // The occupant receives the mover's old cell first, because the next line overwrites it.
    // Moving onto one's own cell finds the same piece twice and changes nothing.
    if (occupant != allies.end()) (*occupant)["cell"] = get_int(*mover, "cell");
    (*mover)["cell"] = cell;
  }
  // Must follow the edit, since it reads the allies as they now stand.
  rewrite_roster(village, defense);
  return true;
}

BoardPoint position_of(const BattlePieceRecord& piece) {
  const std::int64_t cell = get_int(piece, "cell");
  return {engine::get_real(piece, "px", static_cast<double>(cell % WIDTH)),
          engine::get_real(piece, "pz", static_cast<double>(cell / WIDTH))};
}

std::int64_t distance(std::int64_t a, std::int64_t b) {
  // Cells 3 and 17 are 4 steps apart: columns 3 and 1, rows 0 and 2.
  return std::abs(a % WIDTH - b % WIDTH) + std::abs(a / WIDTH - b / WIDTH);
}

const BattlePieceRecord* nearest(std::int64_t cell, const engine::Value& units) {
  const BattlePieceRecord* best = nullptr;
  std::int64_t best_steps = 0;
  if (!units.is_array()) return nullptr;
  for (const Value& unit : units) {
    if (get_int(unit, "hp") <= 0) continue;
    const std::int64_t steps = distance(cell, get_int(unit, "cell"));
    // The strict comparison keeps the earlier unit on a tie. The result points into units and
    // holds only while that array is unchanged.
    if (best == nullptr || steps < best_steps) {
      best = &unit;
      best_steps = steps;
    }
  }
  return best;
}

bool held_gate(const RaidBoardRecord& board) { return get_text(board, "result") == "held"; }

std::string enemy_title(std::int64_t role) {
  // Checked before the table is consulted, so this title does not depend on a row for role 1.
  if (role == 1) return engine::tr("COAST_BANNER_BEARER");
  const std::vector<VlDefenseUnit>& roles = ROLES();
  if (role < 0 || role >= static_cast<std::int64_t>(roles.size())) return "";
  return ConfigDB::display_text("defenseunit", roles[role], "title");
}

engine::Value equipment(const BattlePieceRecord& piece, bool enemy) {
  const std::int64_t role = get_int(piece, "role");
  // Only a raider with a role of 0 to 2 gets default gear; a defender's absent field stays empty.
  const bool known = enemy && role >= 0 && role < static_cast<std::int64_t>(RAIDER_GEAR.size());
  const RaiderGear gear = known ? RAIDER_GEAR[role] : RaiderGear{"", "", ""};
  return {{"weapon", get_text(piece, "weapon", gear.weapon)},
          {"head", get_text(piece, "head", gear.head)},
          {"body", get_text(piece, "body", gear.body)}};
}

std::int64_t protection(const BattlePieceRecord& piece, bool enemy) {
  const std::int64_t role = get_int(piece, "role");
  const bool known = enemy && role >= 0 && role < static_cast<std::int64_t>(RAIDER_GEAR.size());
  const RaiderGear gear = known ? RAIDER_GEAR[role] : RaiderGear{"", "", ""};
  const Value* head = engine::find(piece, "head");
  const Value* body = engine::find(piece, "body");
  // Views avoid copying the strings; they point into the piece or the constant gear table, both of
  // which outlive this call. A field that is not text counts as absent.
  const std::string_view h = head != nullptr && head->is_string()
                                 ? std::string_view(head->get_ref<const std::string&>())
                                 : std::string_view(gear.head);
  const std::string_view b = body != nullptr && body->is_string()
                                 ? std::string_view(body->get_ref<const std::string&>())
                                 : std::string_view(gear.body);
  // With default gear, raiders of roles 0, 1 and 2 get 1, 2 and 0.
  return (b == "armor" ? 2 : 0) + (h == "helm" || h == "crest_helm" ? 1 : 0);
}

}  // namespace vellmar::Defense
