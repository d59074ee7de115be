// The expedition's one fixed-rate step: village time in batches, the player's timers, the roll,
// the cut, tool contacts, click-to-walk and free movement with the gait, the bow draw, the
// enemies and projectiles, the camera, the minimap, the overlay and the HUD; and where the trip
// ends for the clock, a raid alarm or exhaustion.
#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/math3d.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/village_lighting.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

constexpr double PI = 3.141592653589793;

bool shown(const ui::Control* c) { return c && c->visible(); }
bool is_zero(MapPoint v) { return v.x == 0.0 && v.y == 0.0; }
double length(MapPoint v) { return std::hypot(v.x, v.y); }

double fall(double value, double by) { return std::max(0.0, value - by); }

MapPoint toward(MapPoint v, MapPoint goal, double by) {
  const MapPoint d{goal.x - v.x, goal.y - v.y};
  const double l = length(d);
  if (l <= by || l <= 1e-12) return goal;
  return {v.x + d.x * by / l, v.y + d.y * by / l};
}


bool is_blade(const std::string& item) {
  return item == "sword" || item == "blade" || item == "bronze_blade" || item == "steel_blade";
}

}  // namespace

bool RangeExpedition::bow_held() const {
  const engine::Input& in = engine::Input::current();
  return in.is_mouse_button_pressed(engine::MOUSE_BUTTON_LEFT) ||
         in.is_action_pressed("village_use_tool");
}

bool RangeExpedition::_tool_held() const {
  const engine::Input& in = engine::Input::current();
  if (in.is_action_pressed("village_use_tool")) return true;
  if (!_press_pending() || !in.is_mouse_button_pressed(engine::MOUSE_BUTTON_LEFT)) return false;
  return hand_class(weapon) != Hand::PICK || field_press_age >= FIELD_HOLD_DELAY;
}

void RangeExpedition::step(double dt) {
  step_floor(dt);
  if (band_stale) draw_band_by_paint();
}

void RangeExpedition::step_floor(double dt) {
  // A window that lost the focus never sends the release of what was held: the held action
  // ends here, before the released keys could loose an arrow.
  const bool focused = engine::Input::current().window_focused();
  if (had_focus && !focused) cancel_held_action();
  had_focus = focused;
  // 1. Nothing runs off a floor or under the travel fan, the fishing panel or another book.
  if (depth <= 0 || ended || !game || !sim || shown(game->travel_fan) ||
      game->village_book != this || shown(game->fishing_panel)) {
    _cancel_tapped_mining();
    return;
  }
  Village& v = *sim;
  // 2. The note.
  if (note_timer > 0.0) {
    note_timer = fall(note_timer, dt);
    if (note_timer <= 0.0 && note) note->hide();
  }
  // 3. A dialogue holds everything but the camera, the driver's glance and the HUD.
  if (dialogue_visible()) {
    _cancel_tapped_mining();
    if (const auto d = figures.find(driver_actor); d != figures.end())
      d->second->glance_at({float(pos.x), float(pos.y)}, float(dt));
    follow_camera(dt);
    refresh_hud();
    return;
  }
  // 4. Exhaustion ends the trip.
  if (engine::get_real(v.player, "stamina") <= 0.0 || engine::get_bool(v.player, "passed_out")) {
    _cancel_tapped_mining();
    v.player["exhausted"] = true;
    v.player["passed_out"] = true;
    return;
  }
  // 5. The movement input.
  MapPoint dir = direction();
  // 6. A walk to the reward chest opens it on arrival.
  if (chest.approaching) {
    if (!is_zero(dir) || !click_walk.active() || roll > 0.0) {
      chest.approaching = false;
    } else if (can_open_chest()) {
      chest.approaching = false;
      trail_action->open_chest();
      return;
    }
  }
  // 7-9. The hand, tap-mining and the field press.
  select_hand();
  if (!tapped_stone.empty() && _mining_interrupted(dir))
    _cancel_tapped_mining();
  _update_field_hold(dt);
  // 10. Village time runs in batches of a quarter second.
  clock_time += dt;
  if (clock_time >= CLOCK_BATCH) {
    if (build && build->camp_hearth && VillageScene::sounds) {
      const engine::Mat4 m = viewport3->world.global_transform(build->camp_hearth);
      const engine::Vec3 at{m.m[12], m.m[13], m.m[14]};
      VillageScene::sounds->ambience("camp_fire", game::ObjectId(build->camp_hearth), 1.0,
                                     glm::vec3{at.x, at.y, at.z});
    }
    update(v, clock_time);
    ++clock_batches;
    update_light();
    clock_time = 0.0;
    if (v.day != day || can_answer_alarm(v)) {
      // Only the book closes on arrival: the player is back in the town where the trip began.
      leave_range("market", [this] {
        if (game) game->close_village_book();
      });
      return;
    }
  }
  // 11-12. The hit-stop holds the floor; the clock above runs on.
  shake_phase += dt;
  if (freeze > 0.0) {
    freeze = fall(freeze, dt);
    shake = fall(shake, 0.55 * dt);
    follow_camera(dt);
    update_fx_overlay(dt);
    return;
  }
  // 13-16. Timers, the buffered dodge and the cut.
  safe = fall(safe, dt);
  cooldown = fall(cooldown, dt);
  chain_time = fall(chain_time, dt);
  if (dodge_buffer > 0.0) {
    dodge_buffer = fall(dodge_buffer, dt);
    if (roll <= 0.0 && cooldown <= 0.0) dodge();
  }
  if (cut_age >= 0.0) pose_cut(dt);
  attack = fall(attack, dt);
  const bool weapon_in_hand = is_weapon(weapon);
  const auto carry_again = [&] {
    if (hero_figure) hero_figure->show_carried(weapon_in_hand ? "" : weapon);
  };
  // 17. The watering can's arm action.
  if (range_field_action) {
    if (FieldAction::advance(hero_figure, dt)) _contact_range_field_action();
    if (!FieldAction::running(hero_figure)) {
      range_field_action = false;
      carry_again();
    }
  }
  // 18. A tool swing counts down to its contact.
  if (pick_swing_time > 0.0) {
    pick_swing_time = fall(pick_swing_time, dt);
    sync_pick_tool();
    if (pick_contact_in >= 0.0) {
      pick_contact_in = fall(pick_contact_in, dt);
      if (pick_contact_in <= 0.0) {
        pick_contact_in = -1.0;
        contact_lode();
      }
    }
    if (pick_swing_time <= 0.0) {
      show_pick_tool("");
      carry_again();
    }
  } else if (!pending_lode.empty() || !pending_boulder.empty() || !pending_container.empty() ||
             pending_tool_action == "pick" || pending_tool_action == "hoe" ||
             pending_tool_action == "axe" || pending_tool_action == "scythe") {
    contact_lode();
  }
  // 19. A waiting use fires, tap-mining swings again, a held tool repeats.
  const Hand hand = hand_class(weapon);
  if (buffer > 0.0) {
    buffer = fall(buffer, dt);
    if (roll <= 0.0 && attack <= 0.0 && (hand != Hand::BOW || bow_held())) {
      buffer = 0.0;
      use_hand();
    }
  } else if (!tapped_stone.empty()) {
    if (attack <= 0.0) _swing_at_stone();
  } else if ((hand == Hand::HOE || hand == Hand::PICK || hand == Hand::AXE ||
              hand == Hand::SCYTHE) &&
             roll <= 0.0 && attack <= 0.0 && _tool_held()) {
    use_hand();
  }
  // 20-21. The tool's marker; the shake settles.
  _update_tool_marker();
  shake = fall(shake, 1.35 * dt);
  // 22. The hurt tint, then the blink (never shown in a roll).
  if (hero_flash_t > 0.0) {
    hero_flash_t = fall(hero_flash_t, dt);
    if (hero_flash_t <= 0.0) set_actor_overlay(hero, nullptr);
  } else if (hurt_blink_t > 0.0 && roll <= 0.0) {
    hurt_blink_t = fall(hurt_blink_t, dt);
    const bool lit = hurt_blink_t > 0.0 && int(std::floor(hurt_blink_t * 26.0)) % 2 == 0;
    set_actor_overlay(hero, lit ? flash_white_mat : nullptr);
  } else {
    hurt_blink_t = fall(hurt_blink_t, dt);
    set_actor_overlay(hero, nullptr);
  }
  // 23. Click-walk.
  MapPoint route{0.0, 0.0};
  bool routed = false;
  if (!is_zero(dir) || roll > 0.0 || hurt_anim_t > 0.0) {
    click_walk.clear();
  } else if (attack > 0.0) {
    // A pick swing past its contact pauses the walk; anything else ends it.
    if (pending_tool_action == "pick" || hand != Hand::PICK) click_walk.clear();
  } else if (click_walk.active()) {
    route = click_walk.advance(pos, dt, 0.04);
    routed = true;
    const double l = length(route);
    dir = l > 1e-12 ? MapPoint{route.x / l, route.y / l} : MapPoint{0.0, 0.0};
  }
  // 24. Lunge and push.
  if (lunge_vel.x * lunge_vel.x + lunge_vel.y * lunge_vel.y > 0.001) {
    pos = move_point(pos, {lunge_vel.x * dt, lunge_vel.y * dt});
    lunge_vel = toward(lunge_vel, {0.0, 0.0}, 25.0 * dt);
  }
  if (hurt_vel.x * hurt_vel.x + hurt_vel.y * hurt_vel.y > 0.001) {
    pos = move_point(pos, {hurt_vel.x * dt, hurt_vel.y * dt});
    hurt_vel = toward(hurt_vel, {0.0, 0.0}, 28.0 * dt);
  }
  hurt_anim_t = fall(hurt_anim_t, dt);
  const float world_scale = Stature::WORLD_SCALE;
  const double walk_top = Gait::WALK * MOVE_RATE, run_top = Gait::RUN * MOVE_RATE;
  if (roll > 0.0) {
    // 25. The roll: fast at first, easing off.
    _velocity = {0.0, 0.0};
    const double speed =
        ROLL_END_SPEED + (ROLL_START_SPEED - ROLL_END_SPEED) * std::min(1.0, roll / DASH_DURATION);
    const double span = std::min(dt, roll);
    pos = move_point(pos, {roll_dir.x * span * speed, roll_dir.y * span * speed});
    const double before = roll;
    roll = fall(roll, dt);
    // Streaks every 0.075 s of roll while more than 0.03 s remain.
    roll_streak_clock += before - roll;
    if (roll_streak_clock >= 0.075 && roll > 0.03) {
      roll_streak_clock = 0.0;
      wind_streaks(pos, {-roll_dir.x, -roll_dir.y}, ROLL_TINT);
    }
    if (roll <= 0.0) {
      roll_streak_clock = 0.0;
      combat_sound("land_thud", pos, 1.06, -4.0);
      throw_soil(pos, false, {-roll_dir.x, -roll_dir.y});
    }
    _facing_angle = std::atan2(face.x, face.y);
    travel_speed = 0.0;
    if (hero_figure) {
      hero_figure->yaw = float(_facing_angle);
      hero_figure->roll = 0.0f;
      hero_figure->scale = world_scale;
    }
  } else {
    // 26. Walking.
    if (hero_figure) {
      hero_figure->roll = 0.0f;
      hero_figure->scale = world_scale;
    }
    const bool sprint = click_walk.active() || game::Controls::sprinting();
    double top = sprint ? run_top : walk_top;
    if (draw_time >= 0.0) top = walk_top * 0.75;
    else if (attack > 0.0) top = walk_top * 0.5;
    top *= trail_action ? trail_action->speed() : 1.0;
    const MapPoint before = _velocity;
    const MapPoint wanted{dir.x * top, dir.y * top};
    _velocity = toward(_velocity, wanted, (is_zero(dir) ? MOVE_BRAKE : MOVE_ACCEL) * dt);
    MapPoint shift{(before.x + _velocity.x) * 0.5 * dt, (before.y + _velocity.y) * 0.5 * dt};
    if (routed && !is_zero(route)) {
      const double want = length(shift), whole = length(route);
      if (whole <= want) {
        shift = route;
        if (click_walk.final_step()) _velocity = {0.0, 0.0};
      } else {
        shift = {route.x * want / whole, route.y * want / whole};
      }
    }
    const MapPoint from = pos;
    if (shift.x * shift.x + shift.y * shift.y > 0.000001) {
      const MapPoint free{pos.x + shift.x, pos.y + shift.y};
      pos = move_point(pos, shift);
      const double dx = pos.x - free.x, dy = pos.y - free.y;
      if (dx * dx + dy * dy > 0.00001) {
        const double d = std::max(dt, 0.0001);
        _velocity = {(pos.x - from.x) / d, (pos.y - from.y) / d};
      }
    }
    const MapPoint walked{pos.x - from.x, pos.y - from.y};
    travel_speed = length(walked) / std::max(dt, 0.0001);
    engine::ClipPlayer* player =
        hero_figure && hero_figure->animator() ? &hero_figure->animator()->player() : nullptr;
    if (draw_time >= 0.0) {
      // The draw: posed along its clip, then held at full charge.
      draw_time += dt * (trail_action ? trail_action->charge_rate() : 1.0);
      const double charge = std::min(1.0, draw_time / FULL_DRAW);
      if (player) {
        if (charge < 1.0) {
          if (player->current() != "combat/BowDraw") {
            if (player->play("combat/BowDraw", 0.05f)) player->set_speed_scale(0.0f);
          }
          player->set_paused(true);
          player->seek(float(charge) * player->length());
        } else if (player->current() != "combat/BowHold") {
          player->set_paused(false);
          player->set_speed_scale(1.0f);
          player->play("combat/BowHold", 0.08f);
        }
      }
      face = aim();
      _facing_angle = std::atan2(face.x, face.y);
      if (charge >= 1.0 && !bow_charged_notified) {
        bow_charged_notified = true;
        combat_sound("bow_draw", pos, 1.45, -5.0);
        spawn_glint({pos.x + face.x * 0.32, pos.y + face.y * 0.32}, 0.52);
      }
    } else if (attack > 0.0 || hurt_anim_t > 0.0) {
      _facing_angle = std::atan2(face.x, face.y);
    } else {
      // Free walking: the yaw turns along the shorter arc, the gait follows the pace.
      if (!is_zero(dir)) {
        face = dir;
        const double goal = std::atan2(face.x, face.y);
        const double turn = std::remainder(goal - _facing_angle, 2.0 * PI);
        _facing_angle += turn * (1.0 - std::exp(-15.0 * dt));
      }
      if (player) {
        if (travel_speed > 0.025) {
          const bool running = sprint && travel_speed > 1.05 * walk_top;
          const std::string clip = running ? "ProjectWalk" : "Walk";
          if (player->current() != clip) hero_figure->play_motion(clip, 0.12f);
          player->set_paused(false);
          if (const auto c = player->find(clip)) {
            const float stride = float(c->meta(figure::STRIDE_KEY, 1.0));
            const double gait = (running ? run_top : walk_top);
            if (stride > 0.0f)
              player->set_speed_scale(
                  Gait::cadence(running, c->length, stride, hero_figure->scale) *
                  float(std::clamp(travel_speed / gait, 0.35, 1.25)));
          }
          hero_figure->sync_footfalls();
          // A footstep puff at the heel when a running foot comes down.
          const float len = player->length();
          const float cycle = len > 0.0f ? player->position() / len : 0.0f;
          const int foot =
              std::clamp(int(std::floor((cycle - std::floor(cycle)) * 2.0f)), 0, 1);
          if (running && clip == step_clip && foot != step_foot) {
            const MapPoint h{walked.x / std::max(length(walked), 1e-9),
                             walked.y / std::max(length(walked), 1e-9)};
            const double side = foot == 0 ? 0.05 : -0.05;
            throw_soil({pos.x - h.x * 0.08 - h.y * side, pos.y - h.y * 0.08 + h.x * side}, false,
                       {-h.x, -h.y}, true);
          }
          step_clip = clip;
          step_foot = foot;
        } else {
          step_clip.clear();
          player->set_paused(false);
          if (is_blade(weapon)) {
            // The actor's own motions are its gaits only; the fighting idle plays on its player.
            if (player->current() != "combat/SwordIdle") {
              player->set_speed_scale(1.0f);
              player->set_loop(true);
              player->play("combat/SwordIdle", 0.14f);
            }
          } else if (player->current() != "Idle") {
            player->set_speed_scale(1.0f);
            hero_figure->play_motion("Idle", 0.12f);
          }
        }
      }
    }
    if (hero_figure) hero_figure->yaw = float(_facing_angle);
  }
  // 27. The blade trails behind a walker; anything else lets the arm go back to its clip.
  if (sword_carry && hero_figure && hero_figure->animator()) {
    const std::string& playing = hero_figure->animator()->player().current();
    const bool drag = (playing == "Walk" || playing == "ProjectWalk") && is_blade(weapon) &&
                      attack <= 0.0 && roll <= 0.0 && hurt_anim_t <= 0.0;
    sword_carry->configure(drag ? "trail_sword" : "", playing);
  }
  // 28. The bow sight shows exactly while drawn.
  if (viewport3) {
    if (engine::Node3D* n = viewport3->world.node(bow_sight)) {
      n->visible = draw_time >= 0.0;
      if (n->visible) {
        const double charge = std::clamp(draw_time / FULL_DRAW, 0.0, 1.0);
        const engine::Vec3 at = floor_point({pos.x + face.x * 0.36, pos.y + face.y * 0.36}, 0.13);
        const float yaw = float(std::atan2(face.x, face.y));
        n->transform = engine::multiply(
            engine::translation(at),
            engine::multiply(engine::rotation(yaw, {0.0f, 1.0f, 0.0f}),
                             engine::scaling({0.42f, 1.0f, float(1.6 + 3.2 * charge)})));
        // The lane's paint is its own (never shared), so its charge is set in place.
        if (n->material_override)
          std::const_pointer_cast<engine::Material>(n->material_override)
              ->set("charge", engine::ShaderParam::real(float(charge)));
      }
    }
  }
  // 29. The driver looks at the player; the hero stands where it is.
  if (const auto d = figures.find(driver_actor); d != figures.end()) {
    d->second->glance_at({float(pos.x), float(pos.y)}, float(dt));
    d->second->process(float(dt));
  }
  if (hero_figure) {
    hero_figure->position = floor_point(pos, 0.0);
    hero_figure->process(float(dt));
    if (hero_gear) hero_gear->follow();
  }
  // 30-32. Finds, enemies, projectiles (over a copy: hits leave the list).
  if (!finds.empty()) tick_finds(dt);
  for (std::size_t i = 0; i < tracks.size(); ++i) tick_enemy(tracks[i], dt);
  const auto flying = arrows;
  for (const ProjectileRecord& a : flying) {
    // A projectile removed earlier in this pass is skipped.
    const auto live = std::find_if(arrows.begin(), arrows.end(), [&](const ProjectileRecord& r) {
      return r.node == a.node && r.p == a.p;
    });
    if (live != arrows.end()) tick_arrow(*live, dt);
  }
  // The floor's world moves with the floor and stands with it: a hit-stop, a dialogue or the
  // idle guard above leave the figures, trails, sparks, dissolves and rings where they are.
  tick_floor(dt);
  // 33. Camera, minimap and overlay.
  follow_camera(dt);
  if (minimap) minimap->sync_state(dt, pos, face, gate_unlocked, boulders, rocks, containers, finds, tracks);
  update_fx_overlay(dt);
  // 34. The HUD, ten times a second.
  hud_time += dt;
  if (hud_time > 0.1) {
    refresh_hud();
    hud_time = 0.0;
  }
}

void RangeExpedition::update_fx_overlay(double dt) {
  // The hurt vignette.
  hurt_vignette_t = fall(hurt_vignette_t, dt);
  if (hurt_vignette) hurt_vignette->set_intensity(smoothstep(0.0, 1.0, hurt_vignette_t / 0.46));
  // Damage numbers rise, settle and fade.
  for (std::size_t i = 0; i < popups.size();) {
    DamagePopupRecord& r = popups[i];
    r.age += dt;
    if (!r.label || r.age >= r.life) {
      if (r.label) r.label->queue_free();
      popups.erase(popups.begin() + std::ptrdiff_t(i));
      continue;
    }
    const double f = r.age / r.life;
    const vec2 p = world_to_overlay(r.world);
    const double rise = (1.0 - std::pow(1.0 - f, 1.0 / 0.35)) * (r.heavy ? 44.0 : 34.0);
    const double top = r.heavy ? 1.38 : 1.18;
    const double scale = f < 0.2 ? top + (1.0 - top) * f / 0.2 : 1.0;
    const vec2 s = r.label->combined_minimum_size();
    r.label->add_theme_font_size_override("font_size", float(r.font * scale));
    r.label->set_position({p.x + r.offset.x - s.x * 0.5f, p.y + r.offset.y - s.y * 0.5f - float(rise)});
    r.label->set_modulate({1.0f, 1.0f, 1.0f, float(1.0 - smoothstep(0.58, 1.0, f))});
    ++i;
  }
  // Enemy health bars over the damaged.
  for (FloorEnemyRecord& e : tracks) {
    if (!e.hp_bar) continue;
    const double most = std::max(1.0, double(e.max_hp > 0 ? e.max_hp : e.hp));
    const engine::Node3D* n = viewport3 ? viewport3->world.node(e.node) : nullptr;
    if (e.boss || e.hp >= most || e.hp <= 0 || !n || !n->visible) {
      e.hp_bar->hide();
      continue;
    }
    e.hp_trail = toward({e.hp_trail, 0.0}, {double(e.hp), 0.0}, dt * std::max(6.0, 1.4 * most)).x;
    const bool raider = e.kind >= 4 && e.kind <= 7;
    const vec2 at = world_to_overlay(floor_point(e.p, raider ? 0.92 : 0.68));
    const vec2 size = e.hp_bar->size();
    e.hp_bar->set_position({at.x - size.x * 0.5f, at.y - 12.0f});
    const float inner = std::max(0.0f, size.x - 2.0f);
    if (auto* fill = e.hp_bar->find_child("Fill"))
      static_cast<ui::Control*>(fill)->set_size(
          {inner * float(std::clamp(e.hp / most, 0.0, 1.0)), size.y - 2.0f});
    if (auto* trail = e.hp_bar->find_child("Trail"))
      static_cast<ui::Control*>(trail)->set_size(
          {inner * float(std::clamp(e.hp_trail / most, 0.0, 1.0)), size.y - 2.0f});
    e.hp_bar->show();
  }
}

}  // namespace vellmar
