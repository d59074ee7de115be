// The combat step: one fixed frame of a raid board in combat. Devices fire on a turn's first
// frame, defenders then raiders act in list order, missiles fly, and the end is decided. There is
// no randomness, and everything the next frame needs is in the board, so a saved board resumes
// exactly.
#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/value_slot.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"

namespace vellmar::Defense {
namespace {

using engine::Value;

constexpr double WALK = 0.066;
constexpr double MIN_REACH = 0.65;
constexpr double REACH_MARGIN = 0.24;
constexpr double CROWD = 0.48;
constexpr double CROWD_SQUARED = 0.23;
constexpr double PUSH = 0.12;
constexpr double SAME_SPOT = 0.0001;
constexpr std::int64_t SWING_FRAMES = 20;
constexpr std::int64_t BLOW_DELAY = 4;
constexpr double FLIGHT_PER_UNIT = 2.8;
constexpr std::int64_t MIN_FLIGHT = 4;
constexpr double SPLASH_RADIUS = 1.35;
constexpr double DEVICE_Z = -4.25;
// Where each platform's shots are measured from: its point on the wall line.
constexpr std::array<BoardPoint, 3> RANGE_POINTS = {{{1.0, 0.0}, {6.0, 0.0}, {0.0, 0.0}}};
constexpr BoardPoint GATE{static_cast<double>(GATE_COLUMN), 0.0};
constexpr std::int64_t ARCHER = 2;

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

double real_of(const Value* v, double fallback) {
  return v != nullptr ? engine::to_real(*v, fallback) : fallback;
}
std::int64_t int_of(const Value* v, std::int64_t fallback) {
  return v != nullptr ? engine::to_int(*v, fallback) : fallback;
}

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
  p.has_swing = m[SWING] != nullptr && engine::is_number(*m[SWING]);
  p.swing = int_of(m[SWING], 0);
  p.hit_frame = int_of(m[HIT_FRAME], 0);
  p.walking = m[WALKING] != nullptr && m[WALKING]->is_boolean() && m[WALKING]->get<bool>();
  const BoardPoint at = position_of(record);
  p.x = at.x;
  p.z = at.z;
  p.protection = protection(record, enemy);
}

void store(Piece& p) {
  for (int key = 0; key < PIECE_KEYS_; ++key) {
    if ((p.dirty & (1u << key)) == 0) continue;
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
  m.target = int_of(f[TARGET], -1);
  m.power = int_of(f[M_POWER], 0);
  m.splash = int_of(f[SPLASH], 0);
  m.x = real_of(f[X], 0.0);
  m.z = real_of(f[Z], 0.0);
  m.tx = real_of(f[TX], 0.0);
  m.tz = real_of(f[TZ], 0.0);
}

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

// Writes the changed members into the entry's record (which must exist).
void store(Missile& m) {
  for (int key = 0; key < MISSILE_KEYS_; ++key) {
    if ((m.dirty & (1u << key)) == 0) continue;
    if (m.member[key] == nullptr) m.member[key] = &engine::slot(*m.record, MISSILE_KEYS[key]);
    put(*m.member[key], m, key);
  }
  m.dirty = 0;
}

Value new_record(const Missile& m) {
  Value record = Value::object();
  for (int key = 0; key < MISSILE_KEYS_; ++key) put(record[MISSILE_KEYS[key]], m, key);
  return record;
}

// One frame of one board. Scratch lists are kept between frames so a step allocates nothing
// once they have grown to the board's size.
class Fight {
 public:
  Fight(Value& board, std::int64_t frame, std::vector<Piece>& pieces,
        std::vector<Missile>& missiles)
      : board_(board), frame_(frame), pieces_(pieces), missiles_(missiles) {
    pieces_.clear();
    for (const bool enemy : {false, true}) {
      Value* side = engine::find(board, enemy ? "foes" : "allies");
      if (side != nullptr && side->is_array()) {
        for (Value& record : *side) {
          if (!record.is_object()) continue;
          pieces_.emplace_back();
          load(pieces_.back(), record, enemy);
        }
      }
      if (!enemy) ally_count_ = pieces_.size();
    }
    Value& list = engine::slot(board, "missiles");
    if (!list.is_array()) list = Value::array();
    missiles_.clear();
    for (Value& record : list) {
      missiles_.emplace_back();
      load(missiles_.back(), record);
    }
    stored_ = missiles_.size();
    gate_ = engine::get_int(board, "gate");
  }

  std::span<Piece> allies() { return {pieces_.data(), ally_count_}; }
  std::span<Piece> foes() { return {pieces_.data() + ally_count_, pieces_.size() - ally_count_}; }

  void devices(const Value& slots) {
    if (frame_ % TURN_FRAMES != 1 || !slots.is_array()) return;
    const std::int64_t turn = (frame_ + TURN_FRAMES - 1) / TURN_FRAMES;
    const std::vector<std::string>& kinds = DEVICES();
    for (std::size_t i = 0; i < slots.size() && i < DEVICE_X.size(); ++i) {
      if (!slots[i].is_string()) continue;
      const std::string& device = slots[i].get_ref<const std::string&>();
      const auto kind = std::find(kinds.begin(), kinds.end(), device);
      if (kind == kinds.end()) continue;
      const auto tier = static_cast<std::size_t>(kind - kinds.begin());
      if (turn % DEVICE_INTERVAL()[tier] != 0) continue;
      const Piece* target = nearest_to_gate();
      if (target == nullptr) continue;
      fire({DEVICE_X[i], DEVICE_Z}, RANGE_POINTS[i], target, DEVICE_DAMAGE()[tier],
           DEVICE_SPLASH()[tier], static_cast<std::int64_t>(i), false);
    }
  }

  void act(Piece& me, bool enemy) {
    if (!me.standing()) return;
    const BoardPoint p = me.at();
    me.from_x = p.x;
    me.from_z = p.z;
    me.touch(FROM_X);
    me.touch(FROM_Z);
    Piece* target = closest(enemy ? allies() : foes(), p);
    if (target == nullptr && !enemy) return;
    const BoardPoint goal = target != nullptr ? target->at() : GATE;
    const double dx = goal.x - p.x;
    const double dz = goal.z - p.z;
    const double length = std::sqrt(dx * dx + dz * dz);
    const double reach =
        std::max(MIN_REACH, static_cast<double>(role_reach(me.role)) - REACH_MARGIN);
    me.facing = std::atan2(dx, dz);
    me.walking = length > reach;
    me.touch(FACING);
    me.touch(WALKING);
    if (me.walking) {
      walk(me, p, dx / length, dz / length, std::min(WALK, length - reach), enemy);
      return;
    }
    if (frame_ >= me.ready) {
      me.swing = frame_;
      me.has_swing = true;
      me.ready = frame_ + SWING_FRAMES;
      me.touch(SWING);
      me.touch(READY);
    }
    if (!me.has_swing || frame_ != me.swing + BLOW_DELAY) return;
    if (me.role == ARCHER) {
      fire(p, p, target, me.power, 0, -1, enemy);
    } else if (target != nullptr) {
      hurt(*target, me.power);
    } else {
      hurt_gate(me.power);
    }
  }

  void fly(const ArrivalFn& on_arrival) {
    // Nothing is fired while missiles fly, so the list no longer grows here.
    for (std::size_t i = 0; i < missiles_.size(); ++i) {
      Missile& m = missiles_[i];
      if (!m.active) continue;
      m.age += 1;
      m.touch(AGE);
      const std::span<Piece> side = m.enemy ? allies() : foes();
      Piece* found = nullptr;
      for (Piece& piece : side) {
        if (piece.id == m.target) {
          found = &piece;
          break;
        }
      }
      if (found != nullptr) {
        m.tx = found->x;
        m.tz = found->z;
        m.touch(TX);
        m.touch(TZ);
      }
      if (m.age < m.duration) continue;
      m.active = false;
      m.touch(ACTIVE);
      // Launched this frame is never arriving (a flight lasts 4 frames at least), so the entry
      // has its record.
      if (on_arrival && m.record != nullptr) {
        store(m);
        on_arrival(*m.record);
      }
      if (found != nullptr) {
        hurt(*found, m.power);
      } else {
        hurt_gate(m.power);
      }
      if (m.splash <= 0) continue;
      for (Piece& piece : side) {
        const double ox = piece.x - m.tx;
        const double oz = piece.z - m.tz;
        if (&piece != found && std::sqrt(ox * ox + oz * oz) <= SPLASH_RADIUS) {
          hurt(piece, m.splash);
        }
      }
    }
  }

  // Writes back what changed and decides the end.
  void finish() {
    for (Piece& piece : pieces_) store(piece);
    Value& list = board_["missiles"];
    for (std::size_t i = 0; i < stored_; ++i) {
      if (missiles_[i].record != nullptr) store(missiles_[i]);
    }
    for (std::size_t i = stored_; i < missiles_.size(); ++i)
      list.push_back(new_record(missiles_[i]));
    engine::put_int(engine::slot(board_, "gate"), gate_);
    const bool raiders_stand =
        std::any_of(foes().begin(), foes().end(), [](const Piece& p) { return p.standing(); });
    const char* result = nullptr;
    if (gate_ == 0) {
      result = "breached";
    } else if (!raiders_stand || frame_ >= MAX_FRAMES) {
      result = "held";
    }
    if (result != nullptr) {
      board_["result"] = result;
      board_["phase"] = "report";
    }
  }

 private:
  // The standing piece nearest the point in a straight line, the earliest on ties.
  static Piece* closest(std::span<Piece> units, BoardPoint p) {
    Piece* best = nullptr;
    double best_squared = 0.0;
    for (Piece& unit : units) {
      if (!unit.standing()) continue;
      const double dx = unit.x - p.x;
      const double dz = unit.z - p.z;
      const double squared = dx * dx + dz * dz;
      if (best == nullptr || squared < best_squared) {
        best = &unit;
        best_squared = squared;
      }
    }
    return best;
  }

  // The standing raider fewest steps from the gate's cell, the earliest on ties.
  const Piece* nearest_to_gate() {
    const Piece* best = nullptr;
    std::int64_t best_steps = 0;
    for (const Piece& raider : foes()) {
      if (!raider.standing()) continue;
      const std::int64_t steps = distance(GATE_COLUMN, raider.cell);
      if (best == nullptr || steps < best_steps) {
        best = &raider;
        best_steps = steps;
      }
    }
    return best;
  }

  // Moves towards the goal, then steps aside from the own side's pieces crowding the start.
  void walk(Piece& me, BoardPoint p, double ux, double uz, double stride, bool enemy) {
    double nx = p.x + ux * stride;
    double nz = p.z + uz * stride;
    for (const Piece& other : enemy ? foes() : allies()) {
      if (&other == &me || !other.standing()) continue;
      const double ox = p.x - other.x;
      const double oz = p.z - other.z;
      const double squared = ox * ox + oz * oz;
      if (squared >= CROWD_SQUARED) continue;
      const double d = std::sqrt(squared);
      const double push = (CROWD - d) * PUSH;
      if (squared <= SAME_SPOT) {
        // Two on one point part along a direction of the mover's own.
        const double angle = static_cast<double>(me.id);
        nx += std::cos(angle) * push;
        nz += std::sin(angle) * push;
      } else {
        nx += ox / d * push;
        nz += oz / d * push;
      }
    }
    me.x = std::clamp(nx, 0.0, static_cast<double>(WIDTH - 1));
    me.z = std::clamp(nz, 0.0, static_cast<double>(ROWS - 1));
    const auto column = std::clamp<std::int64_t>(std::llround(me.x), 0, WIDTH - 1);
    const auto row = std::clamp<std::int64_t>(std::llround(me.z), 0, ROWS - 1);
    me.cell = row * WIDTH + column;
    me.touch(PX);
    me.touch(PZ);
    me.touch(CELL);
  }

  // Launches at the target piece, or at the gate without one; the flight is timed from `range`.
  void fire(BoardPoint from, BoardPoint range, const Piece* target, std::int64_t power,
            std::int64_t splash, std::int64_t device_slot, bool enemy) {
    const BoardPoint goal = target != nullptr ? target->at() : GATE;
    Missile* m = nullptr;
    for (Missile& entry : missiles_) {
      if (entry.usable && !entry.active) {
        m = &entry;
        break;
      }
    }
    if (m == nullptr) {
      missiles_.emplace_back();
      m = &missiles_.back();
      m->record = nullptr;
    }
    const double gx = goal.x - range.x;
    const double gz = goal.z - range.z;
    m->active = true;
    m->device_slot = device_slot;
    m->x = from.x;
    m->z = from.z;
    m->tx = goal.x;
    m->tz = goal.z;
    m->age = 0;
    m->enemy = enemy;
    m->target = target != nullptr ? target->id : -1;
    m->power = power;
    m->splash = splash;
    m->duration = std::max<std::int64_t>(
        MIN_FLIGHT,
        static_cast<std::int64_t>(std::ceil(FLIGHT_PER_UNIT * std::sqrt(gx * gx + gz * gz))));
    m->dirty = (1u << MISSILE_KEYS_) - 1;
  }

  void hurt(Piece& piece, std::int64_t power) {
    piece.hp =
        std::max<std::int64_t>(0, piece.hp - std::max<std::int64_t>(1, power - piece.protection));
    piece.hit_frame = frame_;
    piece.touch(HP);
    piece.touch(HIT_FRAME);
  }

  void hurt_gate(std::int64_t power) { gate_ = std::max<std::int64_t>(0, gate_ - power); }

  Value& board_;
  std::int64_t frame_;
  std::vector<Piece>& pieces_;
  std::vector<Missile>& missiles_;
  std::size_t ally_count_ = 0;
  std::size_t stored_ = 0;
  std::int64_t gate_ = 0;
};

}  // namespace

void step(RaidBoardRecord& board, const engine::Value& slots, const ArrivalFn& on_arrival) {
  if (!board.is_object() || engine::get_text(board, "phase") != "combat") return;
  const Value* saved = engine::find(board, "frame");
  const std::int64_t frame =
      (saved != nullptr ? engine::to_int(*saved) : engine::get_int(board, "turn") * TURN_FRAMES) +
      1;
  engine::put_int(engine::slot(board, "frame"), frame);
  engine::put_int(engine::slot(board, "turn"), (frame + TURN_FRAMES - 1) / TURN_FRAMES);
  thread_local std::vector<Piece> pieces;
  thread_local std::vector<Missile> missiles;
  Fight fight(board, frame, pieces, missiles);
  fight.devices(slots);
  for (Piece& piece : fight.allies()) fight.act(piece, false);
  for (Piece& piece : fight.foes()) fight.act(piece, true);
  fight.fly(on_arrival);
  fight.finish();
}

}  // namespace vellmar::Defense
