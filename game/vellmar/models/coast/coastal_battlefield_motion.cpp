// What the board's figures play and show: their keys, the clip a piece's swing, hit and walk
// choose, the stats label, the raiders' brandish while they wait, and the dust puffs' bursts.
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"

namespace vellmar::BattleShapes {

namespace {
// Turns board state and time into clip names, offsets and burst settings, keeping no state of its
// own. During play, board_clip compares the board's frame with the frames stored on a piece. For
// waiting raiders, flourish_phase gives a place in a repeating cycle, and that phase is what
// flourish_clip, flourish_depth and pennant_tilt take.
constexpr std::int64_t NEVER = -100;  // the frame of a swing or hit that never happened
constexpr float CYCLE = 4.6f, GROUP_STEP = 0.42f, ATTACK_SPAN = 2.1f;
}  // namespace

std::string troop_key(bool enemy, std::int64_t id) {
  return (enemy ? "foes" : "allies") + std::to_string(id);
}

std::string board_clip(const engine::Value& board, const engine::Value& piece, bool walking) {
  const std::string phase = engine::get_text(board, "phase", "deployment");
  if (phase == "report" && Defense::held_gate(board)) return "";
  const std::int64_t frame = engine::get_int(board, "frame", 0);
  std::string clip = walking ? "Walk" : "Idle";
  // Later tests win: a hit covers a swing, and a swing covers walking. If both happen at frame
  // 200, the hit shows for 200 to 203 and the rest of the swing for 204 to 209. NEVER puts a
  // missing frame outside both windows.
  if (frame - engine::get_int(piece, "swing", NEVER) < 10)
    clip = engine::get_int(piece, "role") == 2 ? "work/BowShoot" : "work/SwordSlash";
  if (frame - engine::get_int(piece, "hit_frame", NEVER) < 4) clip = "work/Hit";
  return clip;
}

float clip_speed(const std::string& clip) { return clip.starts_with("work/") ? 1.5f : 1.0f; }

std::string stats_text(const engine::Value& piece, bool enemy) {
  return engine::format(engine::tr("COAST_PIECE_STATS"),
                        {engine::get_int(piece, "hp"), Defense::protection(piece, enemy),
                         engine::get_int(piece, "power")});
}

float flourish_phase(float time, std::int64_t id) {
  // The second modulo keeps negative ids in 0 to 3, since % keeps the sign in C++: -1 becomes 3.
  // The groups brandish 0.42 apart instead of all together.
  const std::int64_t group = ((id % 4) + 4) % 4;
  const float phase = std::fmod(time + float(group) * GROUP_STEP, CYCLE);
  return phase < 0.0f ? phase + CYCLE : phase;
}

std::string flourish_clip(std::int64_t role, float phase) {
  if (phase >= ATTACK_SPAN || role == 1) return "Idle";
  return role == 2 ? "work/BowShoot" : "work/SwordSlash";
}

// The lunge peaks at phase 1.05 and is back to 0 at ATTACK_SPAN. The phase is not checked here:
// beyond the span the sine turns negative, so 3.15 would give the full reach backwards.
float flourish_depth(std::int64_t role, float phase) {
  const float reach = role == 2 ? 0.39f : 0.52f;
  return float(engine::steady_sin(std::numbers::pi * phase / ATTACK_SPAN)) * reach;
}

float pennant_tilt(float phase) {
  // At 2.1 the sine's argument is 6.3, almost a full turn, so the sway is nearly 0 when it is cut
  // off.
  return phase < ATTACK_SPAN ? 0.17f * float(engine::steady_sin(3.0 * phase)) : 0.0f;
}

PuffBurst puff_burst(bool heavy, bool reduced) {
  PuffBurst b;
  // A light burst keeps PuffBurst's defaults, and reduced has no effect on it.
  if (!heavy) return b;
  b.count = reduced ? 5 : 9;
  b.lifetime = 0.47f;
  b.speed_max = 2.4f;
  b.gravity = 3.2f;
  b.scale_max = 2.1f;
  return b;
}

int puff_cap(float render_scale) { return render_scale < REDUCED_SCALE ? 4 : 10; }

}  // namespace vellmar::BattleShapes
