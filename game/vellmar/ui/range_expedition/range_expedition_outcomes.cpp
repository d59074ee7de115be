// What a hit does on a mountain floor in both directions (the player's blows on enemies, the
// enemies' blows on the player) and how the player leaves: back to the town, home to the manor
// or down to the floor below, always under the travel fan.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/hunter.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/defeat.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/cash_book.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
MapPoint times(MapPoint v, double k) { return {v.x * k, v.y * k}; }

// An id missing from the catalogue is returned as it stands, so a drop note still names something.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : item;
}

// All three states shut out a blow, "emerge" included: a fox on its way up cannot be hit until its
// state has changed again.
bool underground(const std::string& state) {
  return state == "burrow" || state == "lock" || state == "emerge";
}

bool shown(const engine::ui::Control* c) { return c && c->visible(); }

}  // namespace

// --- The player's blows ------------------------------------------------------------------------

void RangeExpedition::strike(FloorEnemyRecord& enemy, int amount, MapPoint dir, double push,
                             bool melee, bool charged) {
  // 1. A fox under the ground is out of reach of blade and arrow alike.
  if (underground(enemy.state)) return;
  // 2.
  const double career = sim ? Skills::bonus(sim->player, "combat", 0) : 0.0;
  // Adding 0.5 before the floor rounds halves up: an amount of 10 with a bonus of 0.25 gives 12.5
  // and deals 13. The route's bonus below is added after this, so the combat skill does not scale
  // it.
  int dealt = int(std::floor(double(amount) * (1.0 + career) + 0.5));
  // The finisher and dash flags are masked with melee, because an arrow may land while they are
  // still set from the blade.
  if (trail_action)
    dealt += trail_action->hit_bonus(melee, melee && finisher, melee && dash_strike_active,
                                     charged, enemy.boss);
  enemy.hp -= dealt;
  enemy.hit = true;
  // 3.
  if (enemy.boss && boss_vitals && boss_hud) {
    // hp is not clamped and may drop below zero, so the bar takes its own floor of zero.
    boss_vitals->value = std::max(0, enemy.hp);
    boss_hud->set_visible(enemy.hp > 0);
  }
  // 4-5.
  const bool heavy = push >= 0.6 || charged;
  // A plain arrow leaves only the burst below; the impact mark is for blade hits and charged
  // arrows, and needs a floor root that is still alive.
  if ((melee || charged) && viewport3 && world && viewport3->world.alive(world)) {
    Slash::impact(viewport3->world, world, floor_point(enemy.p, 0.46),
                  melee ? Slash::style_for(weapon) : 0, heavy,
                  melee ? Slash::impact_roll(chain, dash_strike_active) : Slash::DEFAULT_ROLL,
                  &camera);
  }
  if (heavy) burst(enemy.p, dir, "#fff1a8", 11, 0.76);
  else burst(enemy.p, dir, "#ffe596", 7, 0.58);
  combat_sound(enemy.kind == Encounters::CHIEF ? "armor_hit" : "body_hit", enemy.p,
               heavy ? 0.9 : 1.02, heavy ? 2.5 : 0.0);
  // 6. The hit-stop is set, never stacked.
  freeze = heavy ? 0.082 : melee ? 0.045 : 0.052;
  // The larger value wins, so a light hit landing during a heavy shake does not weaken it.
  shake = std::max(shake, heavy ? 0.14 : 0.078);
  shake_dir = dir;
  spawn_damage_popup(enemy.p, dealt, heavy);
  // 7. Deep in the mountain the pack hears the fight.
  enemy.alerted = true;
  // Distance is taken from where the blow landed, before the push below moves the enemy. From
  // floor 21 on, others within 6.5 are alerted too.
  if (depth >= 21)
    for (FloorEnemyRecord& other : tracks)
      if (other.id != enemy.id && dist(other.p, enemy.p) <= 6.5) other.alerted = true;
  // 8.
  enemy.p = move_point(enemy.p, times(dir, push * 0.28));
  // The push works twice, as a step made at once and as a speed kept in the record: a push of 0.6
  // gives 0.168 of ground now and a velocity of 6.48.
  enemy.kb_vel = times(dir, push * 10.8);
  enemy.flash_t = heavy ? 0.11 : 0.085;
  set_actor_overlay(enemy.node, flash_white_mat);
  // 9. A finisher breaks a telegraphed attack; a charged arrow does not.
  if (enemy.hp > 0) {
    // The test reads push and not heavy, because charged alone is enough to make heavy true.
    if (push >= 0.6 && (enemy.state == "roam" || enemy.state == "wind")) {
      enemy.state = "recover";
      enemy.t = 0.4;
      enemy.glinted = false;
    }
    // The figure takes the squash now; the enemy's step eases it back.
    enemy.squash = heavy ? engine::Vec3{1.24f, 0.7f, 1.24f} : engine::Vec3{1.15f, 0.8f, 1.15f};
    return;
  }
  // This must stay the last step: _defeat erases the record from tracks, and the reference held
  // here no longer stands for this enemy afterwards.
  _defeat(enemy);
}

void RangeExpedition::_defeat(FloorEnemyRecord& enemy) {
  // A copy is needed because the erase from tracks moves records about while their ids are
  // compared with this one, and the gate and chest steps come later still.
  const FloorEnemyRecord fallen = enemy;
  // 10.1-10.3. The day remembers the kill; the fighter and the quests learn of it.
  if (sim) {
    // _place_enemies tests this same bit and leaves the slot empty, so re-entering the floor does
    // not bring the enemy back while the mark stands.
    Mining::mark(*sim, depth, Mining::enemy_bit(fallen.id));
    const bool hunt = trail_action && trail_action->route == "hunt";
    // Kind 3 is worth 9 points, or 18 on the hunt route.
    Skills::gain(*sim, "combat", (6 + fallen.kind) * (hunt ? 2 : 1));
    // Kinds from SCOUT upwards are raiders, which do not count towards the hunting quests.
    if (fallen.kind < Encounters::SCOUT) {
      Quests::record(*sim, "hunt");
      Quests::record(*sim, "hunt_" + std::to_string(fallen.kind));
    }
  }
  // 10.4. Its drop lies where it fell, also in today's record.
  const std::size_t kind = std::size_t(std::clamp(fallen.kind, 0, 7));
  // Kinds 0 to 3 index DROPS and 4 to 7 index RAID_GOODS from its start. The clamp above keeps
  // both lookups in range: a kind of 9 would be read as 7 and take RAID_GOODS[3].
  const std::string item = std::string(kind < 4 ? view::RangeEffects::DROPS[kind]
                                                : Hunter::RAID_GOODS[kind - 4]);
  if (sim) {
    engine::Value& data = Mining::survey(*sim);
    if (!data.contains("loot") || !data["loot"].is_object()) data["loot"] = engine::Value::object();
    // Enemy 3 on floor 12 is stored under "12/3". collect_finds builds the same key to erase the
    // entry, so the two formats must change together. The map's y is saved as z.
    data["loot"][std::to_string(depth) + "/" + std::to_string(fallen.id)] =
        engine::Value{{"item", item}, {"x", fallen.p.x}, {"z", fallen.p.y}};
  }
  drop_icon(fallen.p, std::to_string(fallen.id), item, true, false, true, false);
  show_note(engine::format(engine::tr("RANGE_DROP"), {item_name(item)}));
  // 10.5. The figure dissolves; its bar and marks go with it.
  set_actor_overlay(fallen.node, nullptr);
  // The order matters: clearing the tint looks the figure up in this cache and would collect its
  // parts again if the entry were already gone.
  _flash_meshes.erase(fallen.node);
  drop_enemy_marks(enemy);
  if (fallen.hp_bar && fx_overlay) {
    if (auto* parent = fallen.hp_bar->parent()) parent->remove_child(fallen.hp_bar);
  }
  if (viewport3) {
    engine::World& w = viewport3->world;
    if (fallen.node && w.alive(fallen.node)) {
      if (materials) view::defeat::play(w, fallen.node, *materials);
      else w.remove(fallen.node);
    }
  }
  // The raider's entry holds a plain pointer to the Actor and gear built on it, while figures owns
  // the Actor. So this entry goes first, and the merged band is marked for redrawing.
  if (raiders.erase(fallen.node) > 0) band_stale = true;
  if (const auto fig = figures.find(fallen.node); fig != figures.end()) {
    fig->second->abandon();
    figures.erase(fig);
  }
  tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                              [&](const FloorEnemyRecord& e) { return e.id == fallen.id; }),
               tracks.end());
  // 10.6. The last one opens the floor and brings the chest.
  if (!tracks.empty() || !sim) return;
  const engine::Value& data = Mining::survey(*sim);
  const engine::Value* won = engine::find(data, "victories");
  // Coins are due only on the coins route and only if "victories" has no entry for this floor; a
  // missing or malformed "victories" counts as no entry.
  const bool coins_due = trail_action && trail_action->route == "coins" &&
                         !(won && won->is_object() && engine::find(*won, std::to_string(depth)));
  _unlock_gate();
  if (!_restore_chest()) return;
  if (coins_due) cash_change(*sim, "other", CHEST_COINS);
  combat_sound("milestone", pos);
  show_note(engine::tr(coins_due ? "RANGE_CHEST_COINS" : "RANGE_CHEST_READY"), 4.2);
}

// --- The enemies' blows ------------------------------------------------------------------------

void RangeExpedition::injured(int amount, MapPoint from_dir, double push_speed) {
  // 1.
  if (!sim || safe > 0.0 || ended) return;
  if (engine::get_real(sim->player, "grace") > 0.0 || engine::get_bool(sim->player, "passed_out"))
    return;
  // 2.
  _cancel_tapped_mining();
  // 3.
  const std::string head = engine::get_text(sim->player, "head");
  // Body and head add up: armour with a helm takes 5 off the blow.
  const int armour = (engine::get_text(sim->player, "body") == "armor" ? 3 : 0) +
                     (head == "helm" || head == "crest_helm" ? 2 : 0);
  // 4. Even a blow the armour stops leaves a bruise.
  const double guard = trail_action ? trail_action->guard() : 1.0;
  // A blow of 12 against armour 5 with a guard of 0.5 is 3.5 and costs 4; a blow of 4 against the
  // same armour comes out negative and is raised to 1.
  const int taken = int(std::max<long>(1, std::lround(double(amount - armour) * guard)));
  hurt(*sim, sim->player, taken, true);
  // 5.
  combat_sound(armour > 0 ? "armor_hit" : "body_hit", pos);
  const bool woman = engine::get_text(player_appearance_for_stage(*sim), "sex") == "F";
  combat_sound(woman ? "wounded_f" : "wounded_m", pos);
  // 6.
  const double l2 = from_dir.x * from_dir.x + from_dir.y * from_dir.y;
  // A direction shorter than 0.1 is too small to normalise, so the player is thrown back from the
  // way they face.
  const MapPoint push = l2 > 0.01 ? times(from_dir, 1.0 / std::sqrt(l2)) : times(face, -1.0);
  wind_streaks(pos, push, "#f48d73");
  burst(pos, push, "#e66452", 6, 0.54);
  spawn_damage_popup(pos, taken, false, true);
  // 7.
  hurt_vel = times(push, push_speed * (trail_action ? trail_action->stagger() : 1.0));
  // The lunge is dropped so that it does not carry the player on against the push.
  lunge_vel = {0.0, 0.0};
  // 8.
  freeze = std::max(freeze, 0.058);
  shake = std::max(shake, 0.16);
  shake_dir = push;
  // 9.
  const double resolve = trail_action ? trail_action->hurt_safe() : 0.0;
  hero_flash_t = 0.14;
  // Blinking and the safe time set at the end grow by the same resolve, which keeps the blink 0.04
  // shorter than the protection.
  hurt_blink_t = 0.68 + resolve;
  hurt_anim_t = 0.26;
  hurt_vignette_t = 0.46;
  // 10.
  if (roll <= 0.0 && cut_age < 0.0 && draw_time < 0.0) motion(std::string(HIT_REACT_CLIP), 1.45);
  // 11-12.
  set_actor_overlay(hero, flash_hurt_mat);
  // While this is above zero the first check of injured turns blows away, so two enemies striking
  // in the same step cost the player one hit.
  safe = 0.72 + resolve;
}

// --- Leaving -----------------------------------------------------------------------------------

void RangeExpedition::leave_range(const std::string& destination, std::function<void()> arrive) {
  // Leaving happens once. A second call, or one made while the fan is already showing, is ignored
  // and its arrive is dropped.
  if (ended) return;
  TravelFan* fan = game ? game->travel_fan : nullptr;
  if (shown(fan)) return;
  _cancel_tapped_mining();
  // Set before the dialogue and the fan are touched, so a call that comes back here from either
  // stops at the first check. It also ends damage to the player.
  ended = true;
  if (dialogue) dialogue->dismiss();
  if (fan) fan->travel(destination, std::move(arrive), LEAVE_HOLD);
  else if (arrive) arrive();
}

void RangeExpedition::return_to_town() {
  // The callback captures the scene and not this screen, since closing the book may end the
  // screen's life.
  VillageScene* g = game;
  leave_range("market", [g] {
    if (!g) return;
    if (g->town) {
      g->town->position_2d = TOWN_RETURN;
      g->town->stream(true);
      g->town->camera_pose(true);
    }
    g->close_village_book();
  });
}

void RangeExpedition::return_to_manor() {
  VillageScene* g = game;
  leave_range("room", [g] {
    if (!g) return;
    g->close_village_book();
    g->return_from_town();
    g->enter_manor();
  });
}

// Floor 1 leads home to the manor. Deeper floors lead one floor up if that floor may be revisited,
// and to the town if not.
void RangeExpedition::go_back() {
  if (!sim || depth <= 0) return;
  if (depth == 1) return return_to_manor();
  if (!Mining::can_revisit(*sim, depth - 1)) return return_to_town();
  _retreat_gate(depth, day);
}

// The caller passes the floor and day the choice was made on, and nothing happens if either has
// changed. Unlike leave_range this does not set ended, because the same screen goes on with
// another floor.
void RangeExpedition::_retreat_gate(int origin, std::int64_t selected_day) {
  if (ended || !game || !sim || game->village_book != this) return;
  TravelFan* fan = game->travel_fan;
  if (shown(fan) || depth != origin || day != selected_day || sim->day != selected_day) return;
  if (!Mining::can_revisit(*sim, origin - 1)) return;
  VillageScene* g = game;
  RangeExpedition* self = this;
  // The screen may be gone by the time the fan covers: it is asked of the scene first.
  const auto arrive = [g, self, origin, selected_day] {
    if (g->village_book != self || self->ended || self->depth != origin) return;
    if (!self->sim || self->sim->day != selected_day) return;
    self->enter_range(origin - 1, true);
  };
  if (fan) fan->travel("woods", arrive, RETREAT_HOLD);
  else arrive();
}

}  // namespace vellmar
