// Puppets: goods in the hands by gesture progress, activity and the combat clip's run.
#include "game/vellmar/life/puppets.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vellmar {

namespace Motions {

// Derives what an actor shows from its record. Each sync works out goods and activity afresh,
// while the combat clip and its clock carry over until the clip has run its length. animate picks
// the weapon's clip from the record stored by the last sync, so a sync has to come first.
double combat_seconds(std::string_view clip) {
  if (clip == "Hit") return HIT_SECONDS;
  if (clip == "BowShoot") return BOW_SHOOT_SECONDS;
  if (clip == "SwordSlash") return SWORD_SLASH_SECONDS;
  return 0.0;
}

}  // namespace Motions

void Puppet::setup(bool) {
  record = engine::Value::object();
  activity = "idle";
  combat_clip.clear();
  combat_elapsed = 0.0;
  cargo_kind.clear();
  cargo_amount = 0;
  show_cart = false;
  work_cycle = -1.0;
}

void Puppet::sync(const ResidentRecord& actor, double dt) {
  record = actor;
  const std::string cargo = engine::get_text(actor, "cargo");
  cargo_kind = cargo;
  cargo_amount = engine::get_int(actor, "load");
  const bool working = !engine::get_text(actor, "work_kind").empty();
  const std::string gesture = engine::get_text(actor, "work_action");
  const double progress = engine::get_real(actor, "work_progress");
  const std::string item = engine::get_text(actor, "work_item");
  if (gesture == "pickup" || gesture == "drop" || gesture == "sow") {
    // Goods change hands at the middle of the gesture.
    const bool held = gesture == "pickup" ? progress >= 0.5 : progress < 0.5;
    if (held) {
      cargo_kind = item.empty() ? cargo : item;
      // Shows at least one unit, even when the record's load is 0.
      cargo_amount = std::max<std::int64_t>(1, cargo_amount);
    } else {
      cargo_kind.clear();
      cargo_amount = 0;
    }
  } else if (cargo.empty() && !working && !item.empty()) {
    // An item carried in the hands between tasks.
    cargo_kind = item;
    cargo_amount = 1;
  }
  // Eating wins over moving, and a moving actor with a gesture does not count as walking.
  if (engine::get_bool(actor, "eating")) {
    activity = "eat";
  } else if (engine::get_bool(actor, "moving") && gesture.empty()) {
    activity = "walk";
  } else {
    activity = working ? "work" : "idle";
  }
  if (!combat_clip.empty()) {
    combat_elapsed += dt;
    // Elapsed time is scaled by the playback rate before the comparison: at a rate of 2, a 0.9 s
    // clip would end after 0.45 s.
    if (combat_elapsed * Motions::combat_rate(combat_clip) >=
        Motions::combat_seconds(combat_clip)) {
      combat_clip.clear();
    }
  }
}

void Puppet::animate(bool hit) {
  if (hit) {
    combat_clip = "Hit";
  } else {
    combat_clip = engine::get_text(record, "weapon") == "bow" ? "BowShoot" : "SwordSlash";
  }
  combat_elapsed = 0.0;
}

}  // namespace vellmar
