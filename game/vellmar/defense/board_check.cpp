// The check of a saved raid board: its phase and result, the gate, the pieces and the missiles.
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"

namespace vellmar::Defense {
namespace {

using engine::Value;

// Fails on a missing member, and since whole refuses negatives the callers test upper bounds only,
// apart from duration, which must also not be 0.
bool whole_at(const Value& record, const char* key) {
  const Value* v = engine::find(record, key);
  return v != nullptr && whole(*v);
}

// A whole number where present.
bool whole_or_absent(const Value& record, const char* key) {
  // Absence passes because combat's store adds such members through engine::slot the first time it
  // changes them; a member that is there must still be whole.
  const Value* v = engine::find(record, key);
  return v == nullptr || whole(*v);
}

// Negative and fractional numbers pass, which a missile aimed at the gate needs: its target is
// saved as -1.
bool number_at(const Value& record, const char* key) {
  const Value* v = engine::find(record, key);
  return v != nullptr && v->is_number();
}

bool flag_at(const Value& record, const char* key) {
  const Value* v = engine::find(record, key);
  return v != nullptr && v->is_boolean();
}

// The cell must lie on a board of the given rows, and the role must index ROLES, so with an empty
// role table no piece passes.
bool valid_piece(const Value& piece, std::int64_t rows) {
  if (!piece.is_object()) return false;
  for (const char* key : {"cell", "role", "id", "power", "hp"}) {
    if (!whole_at(piece, key)) return false;
  }
  if (engine::get_int(piece, "cell") >= WIDTH * rows) return false;
  if (engine::get_int(piece, "role") >= static_cast<std::int64_t>(ROLES().size())) return false;
  // A piece that has not acted yet may lack these, as act and walk are what first write them.
  for (const char* key : {"px", "pz", "from_x", "from_z", "facing"}) {
    const Value* v = engine::find(piece, key);
    if (v != nullptr && !v->is_number()) return false;
  }
  for (const char* key : {"ready", "swing", "hit_frame", "max_hp"}) {
    if (!whole_or_absent(piece, key)) return false;
  }
  return true;
}

// A landed missile stays in the list as an inactive entry for fire to reuse, so inactive entries
// are held to the same rules as flying ones.
bool valid_missile(const Value& missile) {
  if (!missile.is_object() || !flag_at(missile, "active") || !flag_at(missile, "enemy")) {
    return false;
  }
  for (const char* key : {"age", "duration", "power", "splash"}) {
    if (!whole_at(missile, key)) return false;
  }
  // Age may equal duration but not pass it: fly adds 1 each frame and stops the missile once age
  // reaches duration, so a flight of 4 ends as an inactive entry with age 4.
  const std::int64_t duration = engine::get_int(missile, "duration");
  if (duration < 1 || engine::get_int(missile, "age") > duration) return false;
  for (const char* key : {"x", "z", "tx", "tz", "target"}) {
    if (!number_at(missile, key)) return false;
  }
  return true;
}

// A missing side is refused while an empty list passes.
bool valid_side(const Value* side, std::size_t limit, std::int64_t rows) {
  if (side == nullptr || !side->is_array() || side->size() > limit) return false;
  for (const Value& piece : *side) {
    if (!valid_piece(piece, rows)) return false;
  }
  return true;
}

}  // namespace

// The capacity comes from the fort level through gate_capacity, and gate_max must match it
// exactly, so a saved board is tied to the level it was made for.
bool valid_board(const RaidBoardRecord& board, std::int64_t capacity, std::int64_t rows) {
  if (!board.is_object()) return false;
  const std::string phase = engine::get_text(board, "phase");
  if (phase != "deployment" && phase != "combat" && phase != "report") return false;
  if (!whole_at(board, "turn") || engine::get_int(board, "turn") > MAX_TURNS) return false;
  if (!whole_at(board, "gate_max") || engine::get_int(board, "gate_max") != capacity) return false;
  if (!whole_at(board, "gate") || engine::get_int(board, "gate") > capacity) return false;
  const std::int64_t gate = engine::get_int(board, "gate");
  const Value* result = engine::find(board, "result");
  if (result == nullptr || !result->is_string()) return false;
  // The result must agree with the gate: in a report, gate 0 goes with breached and gate 5 with
  // held. Before the report the result is empty and the gate stands above 0, because finish moves
  // the board to report in the same frame the gate reaches 0.
  if (phase == "report") {
    if (result->get_ref<const std::string&>() != (gate == 0 ? "breached" : "held")) return false;
  } else if (!result->get_ref<const std::string&>().empty() || gate == 0) {
    return false;
  }
  if (!valid_side(engine::find(board, "allies"), MAX_ALLIES, rows) ||
      !valid_side(engine::find(board, "foes"), MAX_FOES, rows)) {
    return false;
  }
  // Without a frame, step starts counting from turn * TURN_FRAMES.
  if (!whole_or_absent(board, "frame") || engine::get_int(board, "frame") > MAX_FRAMES) {
    return false;
  }
  // The list may be absent, since Fight creates it; its limit is the one fire keeps to when it
  // appends.
  const Value* missiles = engine::find(board, "missiles");
  if (missiles == nullptr) return true;
  if (!missiles->is_array() || missiles->size() > MAX_MISSILES) return false;
  for (const Value& missile : *missiles) {
    if (!valid_missile(missile)) return false;
  }
  return true;
}

}  // namespace vellmar::Defense
