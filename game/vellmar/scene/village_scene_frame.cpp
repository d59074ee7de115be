// The village scene's frame: which mode owns it, in a fixed order of checks, the avatar and the
// village's exits, the fixed-step advance of the simulation and the display with the leftover
// fraction of a step.
#include <algorithm>
#include <cmath>

#include "engine/core/value.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/life/world_ambience.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/fleet_link.hpp"
#include "game/vellmar/scene/headless_avatar_body.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

bool passed_out(const Village& v) { return engine::get_bool(v.player, "passed_out"); }

Cell rounded(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

bool is_road(const std::string& tool) {
  return std::find(Village::ROAD_KINDS.begin(), Village::ROAD_KINDS.end(), tool) !=
         Village::ROAD_KINDS.end();
}

// The trip into the town under the fan: the town starts behind it, and the fan folds only once
// the town stands (at once when it was ready, or when the scene has no town of its own).
void enter_town_behind_fan(VillageScene& scene, bool at_mine_mouth, const TravelFan::Done& done) {
  scene.enter_town(at_mine_mouth);
  if (scene.town && scene.visiting_town())
    scene.town->when_arrived(done);
  else
    done();
}

}  // namespace

void VillageScene::advance_village(double seconds) {
  clock_accum += seconds;
  Village& v = *sim_;
  // Whole steps are counted so that the bank loses nothing to rounding: 0.05 has no exact
  // binary form, and repeated subtraction would leave a step's worth just below 0.05.
  while (!passed_out(v)) {
    const double steps = std::floor(clock_accum / STEP + 1e-9);
    if (steps < 1.0) break;
    world->remember_positions();
    update(v, STEP);
    ++steps_run;
    clock_accum = std::max(0.0, clock_accum - STEP);
    if (clock_accum < 1e-9) clock_accum = 0.0;
  }
  if (passed_out(v)) clock_accum = 0.0;
}

void VillageScene::_advance_capped(double dt) { advance_village(std::min(dt, FRAME_CAP) * speed); }

bool VillageScene::needs_farming_turnback() const {
  return Homestead::farming_turnback(sim_->player);
}

void VillageScene::trigger_turnback(const std::string& exit_kind) {
  cancel_atlas_trip();
  const engine::Value story = SystemStories::build("turnback_" + exit_kind, sim_.get());
  if (!story.is_object() || story.empty()) return;  // no catalogue: the player stands at the line
  if (story_director) story_director->start_turnback(exit_kind, story);
}

bool VillageScene::_exits(MapPoint before, MapPoint after) {
  const Cell c = rounded(after);
  if (needs_farming_turnback() && after.y > before.y && after.y >= COAST_TURNBACK_Y &&
      before.y < COAST_TURNBACK_Y && std::abs(after.x - 3.5) <= COAST_TURNBACK_HALF_WIDTH) {
    trigger_turnback("coast");
    return true;
  }
  if (before.y < Land::COAST_ENTRANCE.y && after.y >= Land::COAST_ENTRANCE.y &&
      Land::COAST_MOUTH.contains(c)) {
    if (needs_farming_turnback()) {
      trigger_turnback("coast");
    } else {
      travel_fan->travel(
          "river", [this] { open_coastal_watch(true); }, RIVER_HOLD);
    }
    return true;
  }
  if (needs_farming_turnback() && after.x < before.x && after.x <= TOWN_TURNBACK_X &&
      Land::TOWN_PATH.contains(c)) {
    trigger_turnback("town");
    return true;
  }
  if (after.x <= TOWN_EXIT_X && Land::TOWN_PATH.contains(c)) {
    if (needs_farming_turnback()) {
      trigger_turnback("town");
    } else {
      travel_fan->travel_waiting(
          "market", [this](TravelFan::Done done) { enter_town_behind_fan(*this, false, done); },
          MARKET_HOLD);
    }
    return true;
  }
  return false;
}

void VillageScene::_process(double dt) { frame(dt); }

void VillageScene::frame(double dt) {
  last_frame_end = 0;
  auto end = [this](int step) { last_frame_end = step; };
  // 1. Click-walk guard.
  if (village_click.has_pending() || village_click.tracks_press() || village_click.tip_shown()) {
    const engine::ui::vec2 m = movement ? movement() : engine::ui::vec2{0.0f};
    if (!can_continue_work_hold() || m.x != 0.0f || m.y != 0.0f || atlas_overlay)
      village_click.cancel();
  }
  // 2. Ambient sound.
  AmbienceScene heard;
  heard.sim = sim_.get();
  heard.visible = is_visible_in_tree();
  heard.staging_terrain = stage_initial_terrain;
  heard.travel_fan_visible = travel_fan && travel_fan->visible();
  heard.opening_cover_visible = opening_cover && opening_cover->visible();
  heard.play_opening_on_mount = play_opening_on_mount;
  heard.coastal_watch = coastal_watch != nullptr;
  heard.catalog_open = tab == "营造";
  if (expedition_book_open() && expedition->depth > 0) {
    // On a mountain floor the hero is heard, and a floor by the sea hears it nearer the shore.
    const RangeExpedition& trip = *expedition;
    heard.place.kind = AmbiencePlace::EXPEDITION;
    heard.place.anchor = SoundPoint{trip.pos.x, trip.land.elevation(trip.pos), trip.pos.y};
    heard.place.coastal_floor = Encounters::coast(trip.depth);
    heard.place.inland = heard.place.coastal_floor ? trip.land.shore_x(trip.pos.y) - trip.pos.x : 0.0;
  } else {
    heard.place.kind = AmbiencePlace::VILLAGE;
    heard.place.village_point = pioneer.point();
    heard.place.anchor = SoundPoint{heard.place.village_point.x,
                                    view3d ? view3d->actor_height(heard.place.village_point) : 0.0,
                                    heard.place.village_point.y};
  }
  world_ambience->tick(heard, dt);
  // 3. Receipt. 4. A new alert becomes the toolbar's tip once.
  update_receipt(dt);
  if (alert_ != last_alert) {
    last_alert = alert_;
    if (toolbar) toolbar->show_tip(alert_);
  }
  // 5. Staging or travel fan.
  if (stage_initial_terrain || (travel_fan && travel_fan->visible())) {
    clear_work_hold();
    if (order_cancel_markers) order_cancel_markers->hide();
    // A town still loading behind the fan goes on loading, but its day waits: the fan holds the
    // town's controls, and a slow load must not cost the player game minutes.
    if (!stage_initial_terrain && visiting_town() && town->arriving()) town->tick(dt, clock_accum);
    return end(5);
  }
  // 6. The opening owns the scene.
  if (play_opening_on_mount) {
    update_opening_waypoint(dt);
    return end(6);
  }
  // 7. No world layer or no simulation: nothing runs.
  if (!world || !world->sim || !sim_) return end(7);
  Village& v = *sim_;
  // A tapped plot's flash fades with the frame, whatever mode owns it.
  world->tick_flash(dt);
  // 8. A trip that starts at the mine mouth.
  if (engine::find(v.player, "start_at_mine_mouth")) {
    v.player.erase("start_at_mine_mouth");
    travel_fan->travel_waiting(
        "market", [this](TravelFan::Done done) { enter_town_behind_fan(*this, true, done); });
    return end(8);
  }
  // 9. Atlas trip. 10. Notice dots.
  tick_atlas_trip(dt);
  notice_elapsed -= dt;
  if (notice_elapsed <= 0.0) {
    notice_elapsed = NOTICE_SECONDS;
    refresh_notices();
  }
  // 11. Waypoint and fatigue.
  update_waypoint(dt);
  update_fatigue_feedback(dt);
  // 12. Passed out.
  if (passed_out(v)) {
    if (!rescue_in_progress) {
      const bool in_mountain = expedition_book_open();
      close_village_book();
      if (visiting_town()) return_from_town();
      rescue_player(in_mountain);
    }
    return end(12);
  }
  // 13. Town.
  if (visiting_town()) {
    if (order_cancel_markers) order_cancel_markers->hide();
    if (village_book) return end(13);
    if (town->controls_blocked()) {
      if (town->speaker_id >= 0 || town->playing_story) town->update_conversation_view(dt);
      town->set_exploration_hud_visible(false);
      return end(13);
    }
    _advance_capped(dt);
    town->tick(dt, clock_accum);
    return end(13);
  }
  // 14. Manor stage.
  if (outdoor_blocked()) {
    if (order_cancel_markers) order_cancel_markers->hide();
    if (till_guide) till_guide->_clear();
    if (engine::get_bool(v.player, "inside_manor") && manor_stage->mode == "home") {
      manor_stage->sync_player_gear();
      show_carried_in_manor();
      manor_stage->set_controls_enabled(!has_world_modal());
      if (manor_stage->controls_enabled) {
        _advance_capped(dt);
        manor_stage->set_village_clock(v.clock);
      }
    }
    return end(14);
  }
  // 15. Dock cut-scene. 16. Village story.
  if (cinema_active()) {
    if (order_cancel_markers) order_cancel_markers->hide();
    cinema->tick(dt);
    update_world_signs();
    return end(15);
  }
  if (story_playing()) {
    if (order_cancel_markers) order_cancel_markers->hide();
    // A story moves the camera and the player while the frame stops here: the tilling hand
    // would stay where it last pointed.
    if (till_guide) till_guide->_clear();
    story_director->tick(dt);
    // The story moves the camera under the vitals: the signs keep clear of them meanwhile.
    update_world_signs();
    return end(16);
  }
  // 17. The merchant's arrival.
  if (cinema && cinema->ready) {
    cinema->sync_residents();
    if (cinema->ready_to_begin(dt, has_world_modal()) && cinema->start_arrival() && cinema->active())
      return end(17);
  }
  // 18. A battle report waiting.
  const bool modal = has_world_modal();
  if (!modal) {
    const engine::Value& defense = Defense::state(v);
    if (engine::find(defense, "pending_report")) open_battle_report();
  }
  // 19. A coast visit to resume.
  if (engine::find(v.player, "coast_position") && !has_world_modal() && tab.empty()) {
    open_coastal_watch(true);
    return end(19);
  }
  // 20. A raid.
  if (!has_world_modal() && tab.empty() && (Defense::match_running(v) || can_answer_alarm(v))) {
    if (can_answer_alarm(v)) answer_alarm(v);
    travel_to_battle();
    return end(20);
  }
  // 21. World modal.
  if (has_world_modal()) {
    tool_held = false;
    clear_work_hold();
    // The frame stops here, so the view is not mirrored again: put out the ground highlight
    // once, or it would stay lit under the window that has just opened.
    const int lit = world->tool_target;
    sync_front_tool_highlight();
    if (view3d && world->tool_target != lit) view3d->update_overlay();
    sync_village_figures(dt);
    if (order_cancel_markers) order_cancel_markers->hide();
    // The tilling hand gives way to every world modal, the hotbar lesson's veil among them, and
    // its own sync further down is not reached.
    if (till_guide) till_guide->_clear();
    if (merchant_dialogue && merchant_dialogue->visible() && cinema) cinema->turn_during_greeting(dt);
    // The HUD's refresh below is not reached either: a day or copper that changed just before the
    // window opened would stay stale on the vitals and the sundial for as long as it shows. Both
    // redo only what moved, so they are cheap to read every frame.
    if (vital_hud) vital_hud->update_state(v);
    if (sundial_hud) sundial_hud->update_state(v);
    update_world_signs();
    return end(21);
  }
  // 22. Special stories. 23. The professions notice.
  if (try_village_special_story()) return end(22);
  if (tab.empty() && Quests::count(v, "path_notice") > Quests::count(v, "path_seen")) {
    Quests::set_count(v, "path_seen", Quests::count(v, "path_notice"));
    journal_section = "职业传承";
    change_tab("任务");
    return end(23);
  }
  // 24. Pets.
  _pets(dt);
  // 25. Guide, visitor, departing visitors.
  sync_field_guide_actor(dt);
  sync_household_visitor(dt);
  if (story_director) story_director->tick_departing(dt);
  if (field_duvivo && field_duvivo->is_visible_in_tree())
    field_duvivo->glance_at(pioneer.point(), dt);
  // 26. Guided field talk.
  if (engine::get_text(v.player, "training") == "guided" &&
      engine::get_int(v.player, "guide_step") == 4 && engine::get_bool(v.player, "intro_seen") &&
      tool_.empty() && !drag_in_progress()) {
    start_field_conversation(true);
    return end(26);
  }
  // 27. The world step of this frame.
  world->playback = speed;
  const double world_dt = std::min(dt, FRAME_CAP) * speed;
  // 28. Drag preview.
  if (drag_in_progress() && tool_ != "mill_chest")
    world->preview(tool_, map_frame_hovered() ? pick_build_lot() : -1);
  // 29. Avatar, camera and tools.
  if (view3d) {
    // The avatar's figure, once the view can show one: its clips time the swings.
    pioneer.body = view3d->avatar_body();
    if (!pioneer.body) {  // a view never drawn: the swings keep the clips' time
      if (!headless_body) headless_body = ClipTimingBody::make();
      pioneer.body = headless_body.get();
    }
    const MapPoint before = pioneer.point();
    const bool click_walking = village_click.has_pending();
    pioneer.step(dt, tool_ != "mill_chest", click_walking);
    {
      const ProgressBarRecord bar = pioneer.harvest_progress();
      harvest_progress_shown = bar.is_object() && !bar.empty();
    }
    if (click_walking) village_click.tick(world_dt);
    const MapPoint after = pioneer.point();
    const bool moved = after.x != before.x || after.y != before.y;
    v.field_claim =
        pioneer.field_target >= 0 ? pioneer.field_target : village_click.pending_field();
    if (tool_ == "mill_chest") {
      if (world->mill_chest_focus >= 0) world->focus = Land::lot_point(world->mill_chest_focus);
      refit();
    } else if (!tool_.empty()) {
      if (moved && (pan.x != 0.0f || pan.y != 0.0f)) {
        pan *= float(std::exp(-10.0 * dt));
        if (std::hypot(pan.x, pan.y) < 1.0f) pan = {0.0f, 0.0f};
      }
      if (pan.x != 0.0f || pan.y != 0.0f) {
        world->position = {world->position.x + pan.x, world->position.y + pan.y};
        clamp_camera();
      }
      if (moved && !(is_road(tool_) && pending_build_lot >= 0) && pointer_live() &&
          map_frame_hovered()) {
        const int plot = pick_build_lot();
        if (plot >= 0) pad_build_lot = plot;
        world->preview(tool_, plot);
      }
    }
    if (_exits(before, after)) return end(29);
    sync_front_tool_highlight();
    if (tool_held && tool_.empty() && pioneer.ready()) {
      const int plot = ground_tool_target();
      if (plot != repeat_blocked_lot && can_apply_tool(plot)) use_selected_tool(plot);
    }
    update_work_hold(dt);
  }
  // 30. Advance. 31. Wharf figures again.
  advance_village(world_dt);
  if (cinema && cinema->ready) cinema->sync_residents();
  // 32. Display with the leftover fraction.
  world->display(world_dt, clock_accum / STEP);
  // 33. The view and what is drawn over it.
  if (view3d) {
    // The figure takes this frame's clip, place and hand tool before the view mirrors the village.
    pioneer.sync_figure(world_dt);
    view3d->sync(world_dt, clock_accum);
    sync_village_figures(dt);
    sync_fleet(*this);
    update_interaction_prompt(dt);
    update_order_cancel_markers();
    update_backdrop();
  }
  if (till_guide) till_guide->sync(dt);
  // 34. Bubbles, guide, mail and tips.
  update_alarm_bubble();
  update_mailbox_bubble(dt);
  update_world_signs();
  check_new_mail_tip();
  check_auto_accepted_quests();
  check_tab_tutorials();
  // 35. HUD refresh. 36. The ending.
  ui_clock += dt;
  if (ui_clock >= UI_SECONDS) {
    refresh_ui();
    ui_clock = 0.0;
  }
  if (!v.victory.empty()) show_ending();
}

}  // namespace vellmar
