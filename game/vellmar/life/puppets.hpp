// Puppet: what one shown actor is doing between simulation steps, for the crowd renderer and the
// handcart and parcel display.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>  // the record is held by value
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {

// Lengths in seconds of the combat clips of the characters' shared motion library, and the rate
// they play at; the generated library must keep these lengths.
namespace Motions {
inline constexpr double HIT_SECONDS = 0.5;
inline constexpr double BOW_SHOOT_SECONDS = 1.1;
inline constexpr double SWORD_SLASH_SECONDS = 0.9;
inline constexpr double HIT_RATE = figure::HIT_RATE;
inline constexpr double COMBAT_RATE = figure::COMBAT_RATE;
// The playback rate of a combat clip: HIT_RATE for "Hit", COMBAT_RATE for every other clip (the
// figures' own rule).
using figure::combat_rate;
// The clip's length in seconds; 0 for a clip that is not a combat clip.
double combat_seconds(std::string_view clip);
}  // namespace Motions

// The display state of one actor. Nothing of it is saved; the world layer makes one the first
// time an actor is shown, syncs it every displayed frame and drops it when the actor is gone.
struct Puppet {
  ResidentRecord record = engine::Value::object();  // the actor record of the last sync
  std::string activity = "idle";                    // "idle", "walk", "work" or "eat"
  std::string combat_clip;                          // "", "Hit", "BowShoot" or "SwordSlash"
  double combat_elapsed = 0.0;                      // seconds since the clip began
  std::string cargo_kind;                           // goods shown in the hands or on the cart
  std::int64_t cargo_amount = 0;                    // 0 when nothing is shown
  // Set by the world layer after each sync.
  bool show_cart = false;    // a freight worker with cargo, or in a pickup or drop gesture
  double work_cycle = -1.0;  // phase of the work motion, -1 when not given
  // The world layer's own: the interpolated isometric point and the figure's scale.
  MapPoint position;
  double scale = 0.33;

  // Prepares the puppet. Puppets never draw, so portrait mode stays off whatever is asked.
  void setup(bool portrait = false);
  // Takes the record's state: the goods shown (a pickup holds them from progress 0.5, a drop or
  // a sowing until 0.5), the activity, and the running combat clip advanced by dt.
  void sync(const ResidentRecord& actor, double dt);
  // Starts a combat clip from its beginning: "Hit" when hit, else "BowShoot" with a bow, else
  // "SwordSlash"; a running clip is replaced.
  void animate(bool hit);
};

}  // namespace vellmar
