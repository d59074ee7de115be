// Reading a combat step's pieces and missiles from the board's records and writing back what the
// step changed, in place where a member is already there.
#include "game/vellmar/defense/combat_records.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/value_slot.hpp"

namespace vellmar::Defense::Combat {
namespace {

// The fallback serves both an absent member, which find_sorted leaves as nullptr, and the
// conversion of one that is there.
double real_of(const Value* v, double fallback) {
  return v != nullptr ? engine::to_real(*v, fallback) : fallback;
}
std::int64_t int_of(const Value* v, std::int64_t fallback) {
  return v != nullptr ? engine::to_int(*v, fallback) : fallback;
}

// Shared by store and new_record, so a member gets the same type whether its entry is updated in
// place or appended.
void put(Value& v, const Missile& m, int key) {
  switch (key) {
    case ACTIVE:
      engine::put_bool(v, m.active);
      break;
    case ENEMY:
      engine::put_bool(v, m.enemy);
      break;
    case AGE:
      engine::put_int(v, m.age);
      break;
    case DURATION:
      engine::put_int(v, m.duration);
      break;
    case DEVICE_SLOT:
      engine::put_int(v, m.device_slot);
      break;
    case TARGET:
      engine::put_int(v, m.target);
      break;
    case M_POWER:
      engine::put_int(v, m.power);
      break;
    case SPLASH:
      engine::put_int(v, m.splash);
      break;
    case X:
      engine::put_real(v, m.x);
      break;
    case Z:
      engine::put_real(v, m.z);
      break;
    case TX:
      engine::put_real(v, m.tx);
      break;
    case TZ:
      engine::put_real(v, m.tz);
      break;
    default:
      break;
  }
}

}  // namespace

// The entry keeps pointers into the board's record, so that record must stay where it is until
// store has run. from_x, from_z and facing are not read: they stay 0 here and reach the record
// only after act has set and touched them.
void load(Piece& p, Value& record, bool enemy) {
  p = Piece{};
  p.record = &record;
  engine::find_sorted(record, PIECE_KEYS, p.member);
  const auto& m = p.member;
  p.id = int_of(m[ID], 0);
  p.cell = int_of(m[CELL], 0);
  p.role = int_of(m[ROLE], 0);
  p.hp = int_of(m[HP], 0);
  p.power = int_of(m[POWER_], 0);
  p.ready = int_of(m[READY], 0);
  // An absent swing reads as 0, the same as a swing on frame 0. Without this flag a piece still
  // waiting for its ready frame would strike on frame 4, which is 0 + BLOW_DELAY.
  p.has_swing = m[SWING] != nullptr && engine::is_number(*m[SWING]);
  p.swing = int_of(m[SWING], 0);
  p.hit_frame = int_of(m[HIT_FRAME], 0);
  p.walking = m[WALKING] != nullptr && m[WALKING]->is_boolean() && m[WALKING]->get<bool>();
  const BoardPoint at = position_of(record);
  p.x = at.x;
  p.z = at.z;
  // Worked out once a frame for hurt to subtract; it has no key and is never written back.
  p.protection = protection(record, enemy);
}

// Writes only the members whose bit is set. HIT_FRAME is key 4 and HP key 5, so hurt sets 16 + 32
// = 48 and just those two are written for it. The bits are not cleared here; the next load resets
// them.
void store(Piece& p) {
  for (int key = 0; key < PIECE_KEYS_; ++key) {
    if ((p.dirty & (1u << key)) == 0) continue;
    // A missing member is added to the record while pointers to its other members are still in
    // use, so adding a key must not move the existing ones.
    Value& v = p.member[key] != nullptr ? *p.member[key] : engine::slot(*p.record, PIECE_KEYS[key]);
    switch (key) {
      case PX:
        engine::put_real(v, p.x);
        break;
      case PZ:
        engine::put_real(v, p.z);
        break;
      case FROM_X:
        engine::put_real(v, p.from_x);
        break;
      case FROM_Z:
        engine::put_real(v, p.from_z);
        break;
      case FACING:
        engine::put_real(v, p.facing);
        break;
      case CELL:
        engine::put_int(v, p.cell);
        break;
      case HP:
        engine::put_int(v, p.hp);
        break;
      case READY:
        engine::put_int(v, p.ready);
        break;
      case SWING:
        engine::put_int(v, p.swing);
        break;
      case HIT_FRAME:
        engine::put_int(v, p.hit_frame);
        break;
      case WALKING:
        engine::put_bool(v, p.walking);
        break;
      default:
        break;
    }
  }
}

void load(Missile& m, Value& record) {
  m = Missile{};
  m.record = &record;
  // A stray entry is still loaded, to keep positions in step with the stored list. It stays
  // inactive with no dirty bits, so fire, fly and store all leave it as it is.
  if (!record.is_object()) {
    m.usable = false;
    return;
  }
  engine::find_sorted(record, MISSILE_KEYS, m.member);
  const auto& f = m.member;
  m.active = f[ACTIVE] != nullptr && f[ACTIVE]->is_boolean() && f[ACTIVE]->get<bool>();
  m.enemy = f[ENEMY] != nullptr && f[ENEMY]->is_boolean() && f[ENEMY]->get<bool>();
  m.age = int_of(f[AGE], 0);
  m.duration = int_of(f[DURATION], 0);
  m.device_slot = int_of(f[DEVICE_SLOT], -1);
  // No whole piece id equals -1, so a missile without a target finds no piece in fly and strikes
  // the gate.
  m.target = int_of(f[TARGET], -1);
  m.power = int_of(f[M_POWER], 0);
  m.splash = int_of(f[SPLASH], 0);
  m.x = real_of(f[X], 0.0);
  m.z = real_of(f[Z], 0.0);
  m.tx = real_of(f[TX], 0.0);
  m.tz = real_of(f[TZ], 0.0);
}

// Can run twice in a frame, once in fly before the arrival callback and again in finish. Clearing
// the bits leaves the second run only what changed in between, and the remembered member pointers
// spare another slot lookup.
void store(Missile& m) {
  for (int key = 0; key < MISSILE_KEYS_; ++key) {
    if ((m.dirty & (1u << key)) == 0) continue;
    if (m.member[key] == nullptr) m.member[key] = &engine::slot(*m.record, MISSILE_KEYS[key]);
    put(*m.member[key], m, key);
  }
  m.dirty = 0;
}

// Writes every key whatever the dirty bits say, because the new object starts empty. fly has
// already run by then, so a shot launched this frame is saved with age 1.
Value new_record(const Missile& m) {
  Value record = Value::object();
  for (int key = 0; key < MISSILE_KEYS_; ++key) put(record[MISSILE_KEYS[key]], m, key);
  return record;
}

}  // namespace vellmar::Defense::Combat
