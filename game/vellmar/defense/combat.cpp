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

#include "engine/core/steady_math.hpp"
#include "engine/core/value_slot.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/combat_records.hpp"
#include "game/vellmar/defense/defense.hpp"

namespace vellmar::Defense::Combat {
namespace {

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
    me.facing = engine::steady_atan2(dx, dz);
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
        nx += engine::steady_cos(angle) * push;
        nz += engine::steady_sin(angle) * push;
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
  // With every entry of a full list still in flight the shot is not launched: the list never
  // grows past what a saved board may hold, and nothing already flying is cut short.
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
    if (m == nullptr && missiles_.size() >= MAX_MISSILES) return;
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
}  // namespace vellmar::Defense::Combat

namespace vellmar::Defense {

void step(RaidBoardRecord& board, const engine::Value& slots, const ArrivalFn& on_arrival) {
  if (!board.is_object() || engine::get_text(board, "phase") != "combat") return;
  const engine::Value* saved = engine::find(board, "frame");
  const std::int64_t frame =
      (saved != nullptr ? engine::to_int(*saved) : engine::get_int(board, "turn") * TURN_FRAMES) +
      1;
  engine::put_int(engine::slot(board, "frame"), frame);
  engine::put_int(engine::slot(board, "turn"), (frame + TURN_FRAMES - 1) / TURN_FRAMES);
  thread_local std::vector<Combat::Piece> pieces;
  thread_local std::vector<Combat::Missile> missiles;
  Combat::Fight fight(board, frame, pieces, missiles);
  fight.devices(slots);
  for (Combat::Piece& piece : fight.allies()) fight.act(piece, false);
  for (Combat::Piece& piece : fight.foes()) fight.act(piece, true);
  fight.fly(on_arrival);
  fight.finish();
}

}  // namespace vellmar::Defense
