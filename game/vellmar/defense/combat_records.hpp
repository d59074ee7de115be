// The records of a combat step: a piece and a missile as the step works on them, read from the
// board's records at the start of a frame and written back, member by member, at its end.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/vellmar/defense/board.hpp"

namespace vellmar::Defense::Combat {

using engine::Value;

// A piece's members that the step reads or writes, in the record's (byte) key order.
enum PieceKey {
  CELL,
  FACING,
  FROM_X,
  FROM_Z,
  HIT_FRAME,
  HP,
  ID,
  POWER_,
  PX,
  PZ,
  READY,
  ROLE,
  SWING,
  WALKING,
  PIECE_KEYS_
};
constexpr std::array<std::string_view, PIECE_KEYS_> PIECE_KEYS = {
    "cell",  "facing", "from_x", "from_z", "hit_frame", "hp",    "id",
    "power", "px",     "pz",     "ready",  "role",      "swing", "walking"};

enum MissileKey {
  ACTIVE,
  AGE,
  DEVICE_SLOT,
  DURATION,
  ENEMY,
  M_POWER,
  SPLASH,
  TARGET,
  TX,
  TZ,
  X,
  Z,
  MISSILE_KEYS_
};
constexpr std::array<std::string_view, MISSILE_KEYS_> MISSILE_KEYS = {
    "active", "age",    "device_slot", "duration", "enemy", "power",
    "splash", "target", "tx",          "tz",       "x",     "z"};

// A piece as the step works on it; the members it changed are written back at the end.
struct Piece {
  Value* record = nullptr;
  std::array<Value*, PIECE_KEYS_> member{};
  double x = 0, z = 0, from_x = 0, from_z = 0, facing = 0;
  std::int64_t id = 0, cell = 0, role = 0, hp = 0, power = 0, ready = 0, swing = 0, hit_frame = 0;
  std::int64_t protection = 0;
  bool has_swing = false, walking = false;
  std::uint32_t dirty = 0;

  bool standing() const { return hp > 0; }
  BoardPoint at() const { return {x, z}; }
  void touch(PieceKey key) { dirty |= 1u << key; }
};

struct Missile {
  Value* record = nullptr;  // nullptr for an entry launched in this frame onto the list's end
  std::array<Value*, MISSILE_KEYS_> member{};
  bool usable = true;  // not a stray entry that is no record
  bool active = false, enemy = false;
  std::int64_t age = 0, duration = 0, device_slot = -1, target = -1, power = 0, splash = 0;
  double x = 0, z = 0, tx = 0, tz = 0;
  std::uint32_t dirty = 0;
  void touch(MissileKey key) { dirty |= 1u << key; }
};

// Reads the piece's members; `enemy` for a raider.
void load(Piece& p, Value& record, bool enemy);
// Writes back the members the step changed.
void store(Piece& p);
void load(Missile& m, Value& record);
// Writes the changed members into the entry's record (which must exist).
void store(Missile& m);
// The record of an entry launched onto the end of the list.
Value new_record(const Missile& m);

}  // namespace vellmar::Defense::Combat
