// The dormant in-village raid: residents fighting raiders and arrows in flight. Only a stored
// village can hold a raid; no rule starts one.
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"

#include "game/vellmar/village/village.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/data/result.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;

// The flight time does not depend on distance. With steps of 0.1 seconds an arrow lands on the
// fourth, when the time left falls from 0.05 to below zero.
constexpr double SHOT_SECONDS = 0.35;

MapPoint where(const engine::Value& actor) { return {get_real(actor, "x"), get_real(actor, "y")}; }

// Any other weapon, or none, fights with the melee range and cooldown.
bool ranged(const ResidentRecord& person) {
  const std::string weapon = get_text(person, "weapon");
  return weapon == "bow" || weapon == "crossbow";
}

// Armour on the body takes 2 (leaving at least 2); a helm 1 and a crest helm 2 (at least 1).
std::int64_t armoured(std::int64_t damage, const engine::Value& target) {
  // The body is reckoned before the head, and the reductions add up: a blow of 10 on armour and a
  // crest helm becomes 8, then 6.
  if (!get_text(target, "body").empty()) damage = std::max<std::int64_t>(2, damage - 2);
  const std::string head = get_text(target, "head");
  if (head == "helm") damage = std::max<std::int64_t>(1, damage - 1);
  if (head == "crest_helm") damage = std::max<std::int64_t>(1, damage - 2);
  return damage;
}

// Raiders without hit points are passed over, and of two at the same distance the earlier in the
// list wins. The pointer leads into the enemies array, so it holds only until that array is
// changed.
engine::Value* nearest_raider(Village& village, MapPoint from) {
  engine::Value* best = nullptr;
  double best_distance = std::numeric_limits<double>::infinity();
  if (!village.enemies.is_array()) return nullptr;
  for (engine::Value& raider : village.enemies) {
    if (get_real(raider, "hp") <= 0.0) continue;
    const MapPoint p = where(raider);
    const double d = std::hypot(p.x - from.x, p.y - from.y);
    if (d < best_distance) {
      best_distance = d;
      best = &raider;
    }
  }
  return best;
}

}  // namespace

// One step of one resident's fight: pick the nearest raider, walk if it is out of reach, otherwise
// strike when the cooldown allows. With no living raider nothing changes, not even the status.
void fight_raiders(Village& village, ResidentRecord& person, double dt) {
  engine::Value* raider = nearest_raider(village, where(person));
  if (!raider) return;
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const bool bow = ranged(person);
  const MapPoint from = where(person);
  const MapPoint to = where(*raider);
  const double reach = bow ? cfg.village_ranged_range : cfg.village_melee_range;
  if (std::hypot(to.x - from.x, to.y - from.y) > reach) {
    Work::set_status(person, "RESIDENT_TO_BATTLE");
    // The goal is the raider's present tile and is taken anew on each call, so the resident
    // follows a raider that moves. If the raider has no tile the resident stays put for this step.
    const int goal = current(village, *raider);
    if (goal >= 0) step_to(village, person, goal, dt, false);
    return;
  }
  Work::set_status(person, "RESIDENT_IN_BATTLE");
  // The turn comes before the cooldown test, so the resident keeps facing the raider between
  // blows.
  person["face"] = Work::look_yaw(to, from);
  if (get_real(person, "cool") > 0.0) return;
  person["cool"] = bow ? cfg.village_ranged_cooldown : cfg.village_melee_cooldown;
  village.attack.emit(person, *raider, bow);
  // Armour is reckoned at the moment of the strike and stored with the shot, so advance_shots must
  // not apply it again.
  const std::int64_t damage = armoured(cfg.village_ally_damage, *raider);
  if (bow) {
    if (!village.shots.is_array()) village.shots = engine::Value::array();
    // The shot keeps the raider's id, not a pointer, since the list may change before it lands. A
    // melee blow needs no such record and hurts at once.
    village.shots.push_back(
        {{"to", get_int(*raider, "id")}, {"time", SHOT_SECONDS}, {"damage", damage}});
  } else {
    hurt(village, *raider, damage);
  }
}

// Every shot is aged first and sorted into flying or landed; damage follows only when the shots
// still in the air are back in the village. A change that hurt made to the shots would therefore
// not be overwritten.
void advance_shots(Village& village, double dt) {
  if (!village.shots.is_array() || village.shots.empty()) return;
  engine::Value flying = engine::Value::array();
  engine::Value landed = engine::Value::array();
  for (ShotRecord& shot : village.shots) {
    shot["time"] = get_real(shot, "time") - dt;
    (get_real(shot, "time") <= 0.0 ? landed : flying).push_back(shot);
  }
  village.shots = std::move(flying);
  for (const ShotRecord& shot : landed) {
    const std::int64_t to = get_int(shot, "to");
    const std::int64_t damage = get_int(shot, "damage");
    // The id is looked for among residents and raiders alike. A target that has left both lists
    // takes nothing and the shot is simply spent.
    for (auto* group : {&village.people, &village.enemies}) {
      if (!group->is_array()) continue;
      for (engine::Value& actor : *group) {
        if (get_int(actor, "id") == to) hurt(village, actor, damage);
      }
    }
    // The player is in neither list and has an id of their own. A shot that lands while they are
    // inside the manor does no harm and is not kept for later.
    if (to == Village::PLAYER_ID && !engine::get_bool(village.player, "inside_manor")) {
      hurt(village, village.player, damage);
    }
  }
}

}  // namespace vellmar
