// The ways off a floor: the one interact command (pick up, driver, retreat portal, exit gate), the
// cart driver's dialogue, the passage to the floor above once a route is chosen, the reward
// chest's return and opening, the prompt line and the HUD refresh that keeps them on screen.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/range_status.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

double dist(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool shown(const ui::Control* c) { return c && c->visible(); }

std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it != names.end() ? it->second : item;
}

}  // namespace

// --- Where the player stands -------------------------------------------------------------------

bool RangeExpedition::near_driver() const {
  if (!Encounters::is_elevator(depth) || !std::isfinite(driver_pos.x)) return false;
  const double d = std::min(dist(pos, driver_pos), dist(pos, cart_pos));
  const double b = dist(pos, retreat);
  return d < DRIVER_REACH && (b >= PORTAL_REACH || d < b);
}

bool RangeExpedition::_can_advance(int origin, std::int64_t selected_day, bool in_transit) const {
  if (ended || !game || !sim || game->village_book != this) return false;
  if (depth != origin || day != selected_day || sim->day != selected_day) return false;
  if (depth >= Mining::FLOOR_COUNT) return false;
  if (engine::get_bool(sim->player, "passed_out") || can_answer_alarm(*sim)) return false;
  if (!gate_unlocked || dist(pos, gate) > GATE_REACH) return false;
  return in_transit || !shown(game->travel_fan);
}

bool RangeExpedition::at_open_gate() const {
  return depth > 0 && gate_unlocked && dist(pos, gate) <= GATE_REACH && _can_advance(depth, day);
}

bool RangeExpedition::needs_route() const {
  if (!sim || depth <= 0 || depth >= Mining::FLOOR_COUNT) return false;
  const engine::Value* routes = engine::find(Mining::survey(*sim), "routes");
  const engine::Value* chosen =
      routes && routes->is_object() ? engine::find(*routes, std::to_string(depth)) : nullptr;
  return !chosen || !chosen->is_object() || engine::get_text(*chosen, "route").empty();
}

bool RangeExpedition::can_offer_gate() const {
  if (!at_open_gate() || !can_process() || disabled || dialogue_visible()) return false;
  if (shown(game->fishing_panel) || !game->tab.empty() || game->atlas_overlay) return false;
  return dist(pos, retreat) >= PORTAL_REACH && !near_driver();
}

// --- The interact command ----------------------------------------------------------------------

void RangeExpedition::pass_gate() {
  // 1.
  if (ended || (game && shown(game->travel_fan)) || dialogue_visible()) return;
  // 2. Away from the open gate a find in reach comes first.
  if (!at_open_gate() && collect_finds()) return;
  // 3-4.
  if (near_driver()) return open_driver_dialogue();
  if (dist(pos, retreat) < PORTAL_REACH) return go_back();
  // 5.
  if (depth >= Mining::FLOOR_COUNT || dist(pos, gate) > GATE_REACH) return;
  // 6.
  if (!gate_unlocked) {
    show_note(engine::format(engine::tr("RANGE_TARGETS_LEFT"), {int(tracks.size())}));
    return;
  }
  // 7. The route map; the passage itself follows the choice, for this floor and day only.
  if (!trail_action) return;
  const int origin = depth;
  const std::int64_t selected_day = day;
  trail_action->open_for_descent([this, origin, selected_day] { _advance_gate(origin, selected_day); });
}

// --- The cart driver ---------------------------------------------------------------------------

void RangeExpedition::open_driver_dialogue() {
  // Whatever the hero was doing stops, so the talk starts from a standing figure.
  _cancel_tapped_mining();
  _velocity = {0.0, 0.0};
  roll = 0.0;
  cut_age = -1.0;
  cut_hit = false;
  attack = buffer = dodge_buffer = 0.0;
  dash_strike_queued = dash_strike_active = false;
  lunge_vel = hurt_vel = {0.0, 0.0};
  hurt_anim_t = 0.0;
  draw_time = -1.0;
  chain_time = 0.0;
  _stop_hand_work();
  if (viewport3)
    if (engine::Node3D* n = viewport3->world.node(bow_sight)) n->visible = false;
  if (hero_figure) {
    hero_figure->roll = 0.0f;
    for (CarryPose* carry : {hero_figure->carry_pose(), sword_carry.get()}) {
      if (!carry) continue;
      carry->style.clear();
      carry->target_weight = carry->weight = 0.0f;
    }
    if (engine::Animator* animator = hero_figure->animator())
      animator->player().set_speed_scale(1.0f);
    hero_figure->play_motion("Idle", 0.0f);
  }
  if (!dialogue) return;
  dialogue->conversation(
      engine::tr("RANGE_DRIVER_NAME"), engine::format(engine::tr("RANGE_DRIVER_INTRO"), {depth}),
      {{engine::tr("RANGE_DRIVER_TO_TOWN"), [this] { return_to_town(); }},
       {engine::tr("RANGE_DRIVER_TO_HOME"), [this] { return_to_manor(); }},
       {engine::tr("RANGE_DRIVER_STAY"), [this] { dialogue->dismiss(); }}});
}

// --- Going on ----------------------------------------------------------------------------------

void RangeExpedition::_advance_gate(int origin, std::int64_t selected_day) {
  // 1. Both halves of the passage test it again: a change in between cancels it silently.
  if (!_can_advance(origin, selected_day) || needs_route()) return;
  // 2.
  const int next = depth + 1;
  VillageScene* g = game;
  RangeExpedition* self = this;
  // The screen may be gone by the time the fan covers: it is asked of the scene first.
  const auto arrive = [g, self, origin, selected_day, next] {
    if (g->village_book != self || !self->_can_advance(origin, selected_day, true)) return;
    // The deepest floor before this entry decides whether a station is new.
    const std::int64_t deepest = engine::get_int(Mining::survey(*self->sim), "deepest");
    const bool new_station = next % 5 == 0 && next > deepest;
    self->enter_range(next);
    if (!new_station || self->depth != next) return;
    // Not positioned: the whole station hears it. Kept with the floor's cues for the record.
    if (VillageScene::sounds) VillageScene::sounds->cue("milestone");
    self->cues.push_back({"milestone", self->pos, 1.0, 0.0});
    std::string text = engine::format(engine::tr("RANGE_ELEVATOR_UNLOCKED"), {next});
    const std::string story = Quests::next_ascent(next);
    if (const Quests::StoryRow* row = story.empty() ? nullptr : Quests::STORIES().find(story))
      text += "\n" + engine::format(engine::tr("RANGE_NEXT_STOP"),
                                    {engine::tr(row->title), row->target, row->reward});
    self->show_note(text, UNLOCK_NOTE_SECONDS);
  };
  if (g->travel_fan) g->travel_fan->travel("woods", arrive, ADVANCE_HOLD);
  else arrive();
}

// --- The reward chest --------------------------------------------------------------------------

bool RangeExpedition::_restore_chest() {
  if (!sim || depth <= 0 || depth % 10 == 0 || !tracks.empty() || !gate_unlocked) return false;
  if (!Mining::mark_victory(*sim, depth)) return false;
  if (trail_action && trail_action->claimed(depth)) return false;
  chest.spawn(*this);
  if (minimap) minimap->chest_waiting = true;
  return true;
}

bool RangeExpedition::can_open_chest() const {
  if (!chest.available() || ended || !tracks.empty() || !sim || day != sim->day) return false;
  if (!game || game->village_book != this) return false;
  if (shown(game->travel_fan) || shown(game->fishing_panel)) return false;
  if (engine::get_bool(sim->player, "passed_out") || can_answer_alarm(*sim)) return false;
  if (!game->tab.empty() || game->atlas_overlay) return false;
  if (dist(pos, chest.point) > GATE_REACH) return false;
  return !(trail_action && trail_action->claimed(depth));
}

void RangeExpedition::on_chest_claimed() {
  chest.collect(*this);
  if (minimap) minimap->chest_waiting = false;
  refresh_hud();
}

// --- The prompt and the HUD --------------------------------------------------------------------

std::string RangeExpedition::current_prompt_text() const {
  if (ended || dialogue_visible() || depth <= 0 || !sim) return {};
  const std::string verb = Controls::hint(engine::tr("INPUT_RIGHT"), "A",
                                          engine::tr("INPUT_INTERACT_BUTTON"));
  // 1.
  if (const FloorFindRecord* find = nearest_find(); find && !can_open_chest()) {
    const std::string pick = Controls::hint(engine::tr("PICK_MOUSE"), "Y",
                                            engine::tr("INPUT_PICKUP_BUTTON"));
    return pick + "  " + engine::format(engine::tr("RANGE_PICKUP_ITEM"), {item_name(find->item)});
  }
  // 2.
  if (near_driver()) return verb + "  " + engine::tr("RANGE_PROMPT_DRIVER");
  // 3. The way back: home from the first floor, to the town where today's trip began.
  if (dist(pos, retreat) < PORTAL_REACH) {
    if (depth > 1 && !Mining::can_revisit(*sim, depth - 1))
      return verb + "  " + engine::tr("RANGE_BACK_TO_TOWN");
    if (depth == 1) return verb + "  " + engine::tr("RANGE_PROMPT_HOME");
    return verb + "  " + engine::format(engine::tr("RANGE_PROMPT_PREV"), {depth - 1});
  }
  // 4.
  if (!gate_unlocked && depth < Mining::FLOOR_COUNT && dist(pos, gate) <= GATE_REACH)
    return engine::format(engine::tr("RANGE_TARGETS_LEFT"), {int(tracks.size())});
  return {};
}

void RangeExpedition::refresh_hud() {
  // 1.
  if (sim) {
    if (vital_hud) vital_hud->update_state(*sim);
    if (sundial_hud) sundial_hud->update_state(*sim);
  }
  // 2. Both kinds of arrow, in the pack and on the belt.
  int arrows_carried = 0;
  if (sim && weapon == "bow")
    arrows_carried = Pack::carried(sim->player, "reed_arrow") + Pack::carried(sim->player, "fang_arrow");
  if (header) header->refresh(*this, arrows_carried);
  // 3.
  if (belt) belt->refresh();
  // 4.
  if (prompt) {
    const std::string text = current_prompt_text();
    prompt->set_text(text);
    prompt->set_visible(!text.empty());
  }
  // 5.
  if (gate_action) gate_action->sync();
  if (chest_action) chest_action->sync();
  // 6. The chest button takes over the chest's hint.
  if (shown(chest_action) && shown(note) && note->text() == engine::tr("RANGE_CHEST_READY"))
    note->hide();
}

}  // namespace vellmar

