// The sounds and dust of the fight: what each combat step launched, swung, hit and broke, the
// gate's quarter gong, the end of the fight, and a missile's arrival.
#include <cmath>

#include "engine/render/math3d.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch_picture.hpp"

namespace vellmar {

using engine::Color;
using engine::Vec3;

namespace {

// The final gong of a lost fight sounds here, while blows on the gate use DOOR, which is raised by
// 0.75 and moved 0.53 along z.
const Vec3 GATE_POINT{Gate::GATE.x, Gate::GATE.y, Gate::GATE.z};
const Vec3 DOOR = GATE_POINT + Vec3{0.0f, 0.75f, 0.53f};

// Returns a reference, so a missing or non-array entry must give something that outlives the call:
// the static empty array, over which the callers' loops run zero times.
const engine::Value& list_of(const engine::Value& board, const char* key) {
  static const engine::Value none = engine::Value::array();
  const engine::Value* found = engine::find(board, key);
  return found && found->is_array() ? *found : none;
}

Vec3 unit_point(const engine::Value& piece) {
  const Defense::BoardPoint at = Defense::position_of(piece);
  return {float(at.x), 0.48f, float(at.z)};
}

}  // namespace

void CoastalWatch::emit_sound(const WatchSound& sound) {
  // At 256 entries the oldest 128 go, so the new sound becomes entry 129 and the order of the rest
  // is kept.
  if (sounds_played.size() >= SOUNDS_KEPT) {
    // Dropped in halves, so a long fight's steady stream costs a move now and then, not each time.
    sounds_played.erase(sounds_played.begin(), sounds_played.begin() + SOUNDS_KEPT / 2);
  }
  sounds_played.push_back(sound);
  game::SoundsModule* out = VillageScene::sounds;
  if (!out) return;
  std::optional<glm::vec3> point;
  game::ObjectId anchor = game::NO_OBJECT;
  // A sound without a place leaves both point and anchor unset. A beacon sound, or one asked for
  // while the field or the window's hook is missing, passes its point on unchanged and unanchored.
  if (sound.at) {
    Vec3 at = *sound.at;
    // A board point is heard in the board's own view, where the battle camera listens; the
    // village's listener stands in another world.
    if (!sound.on_beacon && field && window && window->sound_anchor) {
      anchor = window->sound_anchor(field->root);
      at = engine::transform_point(world3d.global_transform(field->root), at);
    }
    point = glm::vec3{at.x, at.y, at.z};
  }
  // The two calls take gain and pitch in opposite order. A footstep ignores the sound's id.
  if (sound.footstep) {
    out->play_at(out->clip(game::SoundsModule::FOOTSTEP), anchor, sound.gain, sound.pitch, point);
  } else {
    out->cue(sound.id, anchor, point, sound.pitch, sound.gain);
  }
}

void CoastalWatch::battle_sound(const std::string& id, std::optional<Vec3> at, double pitch,
                                double gain) {
  // Fills WatchSound by position, so the order of its first four fields matters; footstep and
  // on_beacon stay false.
  emit_sound({id, at, pitch, gain});
}

int CoastalWatch::device_tier(const Value& shot, const Value& slots) {
  const std::int64_t slot = engine::get_int(shot, "device_slot", -1);
  // The negative test must come before the cast, which would turn -1 into a huge index. No slot,
  // an empty one and an unknown device name all give -1.
  if (slot < 0 || !slots.is_array() || std::size_t(slot) >= slots.size()) return -1;
  const Value& item = slots[std::size_t(slot)];
  if (!item.is_string()) return -1;
  const auto& devices = Defense::DEVICES();
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (devices[i] == item.get<std::string>()) return int(i);
  return -1;
}

void CoastalWatch::missile_arrived(const Value& shot, const Value& slots) {
  const Vec3 at{float(engine::get_real(shot, "tx")), 0.37f, float(engine::get_real(shot, "tz"))};
  // A tier 2 shot sounds and raises dust whatever it was aimed at. Any other is heard here only
  // with a negative target; a struck unit is sounded by battle_beat from its hit_frame.
  if (device_tier(shot, slots) == 2) {
    battle_sound("cannon_hit", at);
    if (field) field->combat_puff(at, Color::rgb8(0xAE9675), true);
  } else if (engine::get_int(shot, "target", 0) < 0) {
    battle_sound("wood_hit", at, 1.12, -4.0);
  }
}

// Expects the board as it stands after one combat step and the gate's points from before it.
// Events are matched to the current frame, so a second call for the same step would repeat them
// and a skipped step would lose its own.
void CoastalWatch::battle_beat(const Value& board, const Value& slots, std::int64_t gate_before) {
  const std::int64_t frame = engine::get_int(board, "frame");
  // Missiles launched in the step.
  for (const Value& shot : list_of(board, "missiles")) {
    if (!engine::get_bool(shot, "active") || engine::get_int(shot, "age") != 1) continue;
    const int tier = device_tier(shot, slots);
    const std::int64_t slot = engine::get_int(shot, "device_slot", -1);
    const bool device = slot >= 0;
    const Vec3 origin{float(engine::get_real(shot, "x")), device ? 1.92f : 0.48f,
                      float(engine::get_real(shot, "z"))};
    if (tier == 2) {
      // The muzzle: 0.59 out along the level line toward the target.
      Vec3 level{float(engine::get_real(shot, "tx")) - origin.x, 0.0f,
                 float(engine::get_real(shot, "tz")) - origin.z};
      const float len = engine::length(level);
      // With a level offset of (3, 0, 4), len is 5 and the muzzle lies (0.354, 0, 0.472) from the
      // origin. A target straight above or below gives zero length, and the guard avoids dividing
      // by it.
      const Vec3 muzzle = len > 0.0f ? origin + level * (0.59f / len) : origin;
      battle_sound("cannon_fire", muzzle);
      if (field) {
        field->recoil_device(int(slot), true);
        field->combat_puff(muzzle, Color::rgb8(0xA79983), true);
        Slash::impact(world3d, field->root, muzzle, 0, false, Slash::DEFAULT_ROLL, &camera);
      }
    } else if (device) {
      battle_sound(tier == 1 ? "crossbow" : "bow_release", origin);
      // A device whose name is unknown has tier -1: it still sounds like a bow but gets no recoil.
      if (field && tier >= 0) field->recoil_device(int(slot), false);
    } else {
      battle_sound("bow_release", origin);
    }
  }
  // Every unit, allies then foes.
  for (const char* side : {"allies", "foes"}) {
    const bool enemy = side[0] == 'f';
    for (const Value& piece : list_of(board, side)) {
      const Vec3 at = unit_point(piece);
      // A fallen unit makes no swing sound, but the hit test below ignores hp so that the killing
      // blow is still heard.
      if (engine::get_int(piece, "hp") > 0 && engine::get_int(piece, "swing", -1) == frame)
        battle_sound(engine::get_int(piece, "role") == 2 ? "bow_draw" : "blade_swing", at, 1.0,
                     -2.0);
      if (engine::get_int(piece, "hit_frame", -1) == frame) {
        const bool armour = engine::get_text(Defense::equipment(piece, enemy), "body") == "armor";
        battle_sound(armour ? "armor_hit" : "body_hit", at, 1.0, -2.0);
        if (field) field->combat_puff(at, Color::rgb8(armour ? 0xE0BC87 : 0xB09B83));
      }
    }
  }
  // The gate.
  const std::int64_t gate = engine::get_int(board, "gate");
  const std::int64_t most = engine::get_int(board, "gate_max");
  if (gate < gate_before) {
    battle_sound(gate <= 0 ? "wood_break" : "wood_hit", DOOR);
    if (field) field->combat_puff(DOOR, Color::rgb8(0xAA8A64), gate <= 0);
  }
  // Rings once on crossing the quarter: with most 100, a fall from 30 to 25 passes, since 100 <=
  // 100 and 120 > 100, while a later fall from 25 fails the last test. A gate broken outright
  // skips it.
  if (gate > 0 && gate * 4 <= most && gate_before * 4 > most)
    battle_sound("rally_gong", DOOR, 0.92, 0.0);
  // The end of the fight.
  if (engine::get_text(board, "phase") != "combat") {
    // Plays on each call that finds the phase past combat. A held gate is cued on the screen, with
    // no place; a lost one is heard at the gate, lower than the quarter gong.
    if (Defense::held_gate(board)) {
      battle_sound("milestone", std::nullopt);
    } else {
      battle_sound("rally_gong", GATE_POINT, 0.78, -3.0);
    }
  }
}

}  // namespace vellmar
