// The raid board before the fort gate: its geometry, preparing it and deploying defenders, the
// combat step that fights it out frame by frame, and the check of a saved board.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Defense {

// The RaidBoardRecord ("match" of the defence record): "allies", "foes", "gate", "gate_max",
// "turn", "phase", "result", and once fought "frame" and "missiles"; {} while no raid runs.
using RaidBoardRecord = engine::Value;
// A defender or raider on the board: "id", "cell", "role", "hp", "max_hp", "power"; defenders
// also "appearance", "head", "body", "weapon"; once fought "px", "pz", "from_x", "from_z",
// "facing", "walking", "ready", "swing", "hit_frame".
using BattlePieceRecord = engine::Value;
// A shot in flight: "active", "device_slot", "enemy", "x", "z", "tx", "tz", "age", "duration",
// "target", "power", "splash".
using MissileRecord = engine::Value;

// Cell c stands at column c mod 8 and row c / 8; row 0 lies along the fort wall.
inline constexpr std::int64_t WIDTH = 8;
inline constexpr std::int64_t ROWS = 9;
// Defenders stand on the two rows next to the wall, cells 0 to 15.
inline constexpr std::int64_t DEPLOY_ROWS = 2;
inline constexpr std::int64_t GATE_COLUMN = 3;
inline constexpr std::size_t MAX_ALLIES = 10;
inline constexpr std::size_t MAX_FOES = 12;
inline constexpr std::size_t MAX_MISSILES = 64;
inline constexpr std::int64_t TURN_FRAMES = 20;
inline constexpr std::int64_t MAX_TURNS = 90;
inline constexpr std::int64_t MAX_FRAMES = MAX_TURNS * TURN_FRAMES;

// A point of the board: x along the wall, z out to sea.
struct BoardPoint {
  double x = 0.0;
  double z = 0.0;
  friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// The running board as it stands, or a new one built from the roster and the raid table (stored
// as "match").
RaidBoardRecord& prepare(Village& village);
// Places, moves, swaps or (cell -1) withdraws the resident during deployment, then rewrites the
// roster as the armory guards plus the residents on the board. False, and nothing changed, when
// refused.
bool deploy(Village& village, std::int64_t id, std::int64_t cell);
// The resident's piece: an archer with a bow, more hit points in armour, power from the weapon.
BattlePieceRecord defender(const ResidentRecord& person, std::int64_t cell);

// ("px", "pz") where present, else the cell's column and row.
BoardPoint position_of(const BattlePieceRecord& piece);
// Steps along rows and columns between two cells.
std::int64_t distance(std::int64_t a, std::int64_t b);
// The standing unit whose cell is fewest steps from the cell, the earliest on ties; nullptr when
// none stands.
const BattlePieceRecord* nearest(std::int64_t cell, const engine::Value& units);
// The fight ended with the gate held.
bool held_gate(const RaidBoardRecord& board);
// A raider's name by role; "" for a role the unit table lacks.
std::string enemy_title(std::int64_t role);

// A role's power and reach from the unit table; 0 for a role the table lacks.
std::int64_t role_power(std::int64_t role);
std::int64_t role_reach(std::int64_t role);

// Worn gear {"weapon", "head", "body"}: the piece's own fields, else a raider's by its role.
engine::Value equipment(const BattlePieceRecord& piece, bool enemy);
// 2 for armour, plus 1 for a helm (0 to 3).
std::int64_t protection(const BattlePieceRecord& piece, bool enemy);

// Called with a missile as it lands, before its damage is dealt. The board's records are written
// when the frame ends, so the callback reads only the missile.
using ArrivalFn = std::function<void(const MissileRecord&)>;
// One fixed frame of a board in phase "combat"; `slots` are the platforms' devices.
void step(RaidBoardRecord& board, const engine::Value& slots, const ArrivalFn& on_arrival = {});

// The check of a saved non-empty board of `rows` rows whose gate holds `capacity` at most.
bool valid_board(const RaidBoardRecord& board, std::int64_t capacity, std::int64_t rows);

}  // namespace vellmar::Defense
