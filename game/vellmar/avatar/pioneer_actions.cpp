// The avatar's actions: work clips played once and arm actions, their contacts landing exactly
// at the clip's impact marker, cancelling, the hit reaction and the resource progress bar.
#include <algorithm>
#include <cmath>

#include "engine/core/translation.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// The marker at which a work clip's tool meets its target.
std::string impact_marker(const std::string& clip) {
  // SwordSlash and PickUp have marker names of their own. A clip listed here under a name it does
  // not carry makes start_swing refuse the swing.
  if (clip == "work/SwordSlash") return "Strike";
  if (clip == "work/PickUp") return "握稳起箱";
  return "Contact";
}

// The tool a clip shows when the caller names none.
std::string default_prop(const std::string& clip) {
  if (clip == "work/BuildHammer") return "hammer";
  if (clip == "work/Hoe") return "hoe";
  return {};
}

}  // namespace

// Returns the seconds the clip will run, or 0 with no state changed when there is no figure, no
// such clip or an action still running. Cooldown is not tested, so a hit reaction can play during
// recovery; start_swing tests it for tools.
double Pioneer::perform(const std::string& action, double rate, const std::string& prop,
                        bool combat) {
  const std::string clip = "work/" + action;
  if (!body || !body->has_clip(clip) || action_time_ > 0) return 0.0;
  action_ = clip;
  combat_ = combat;
  rate_ = rate;
  // Clip time becomes real time here: a 1.2 s clip at rate 1.5 lasts 0.8 s.
  action_time_ = body->clip_length(clip) / rate;
  velocity_ = {0.0, 0.0};
  travel_speed_ = 0.0;
  body->play(clip, 0.07, rate);
  body->show_carried("");
  tool_name_ = prop.empty() ? default_prop(clip) : prop;
  body->show_tool(tool_name_);
  return action_time_;
}

bool Pioneer::start_swing(const std::string& action, double rate, const std::string& prop,
                          Contact contact, int resource_tile) {
  if (!tool_ready() || !body) return false;
  const std::string clip = "work/" + action;
  // A clip without its marker is refused outright: the contact never falls back to a timer.
  const double marker = body->has_clip(clip) ? body->marker_time(clip, impact_marker(clip)) : -1;
  if (marker < 0 || perform(action, rate, prop) <= 0) return false;
  // The marker shrinks with the rate just as the length does: a marker at 0.6 s played at rate 1.5
  // is due after 0.4 s.
  impact_in_ = marker / rate;
  contact_ = std::move(contact);
  cooldown_ = action_time_ + TOOL_RECOVERY;
  // A tile of -1 means no progress bar, and it also decides in _on_slot_changed whether the swing
  // is broken off or only loses its contact.
  progress_tile_ = resource_tile;
  if (resource_tile >= 0) {
    impact_duration_ = impact_in_;
    swing_day_ = sim->day;
  }
  return true;
}

bool Pioneer::_start_field_action(const std::string& action, double x, double height, double y,
                                  Contact contact) {
  if (!body) return false;
  // The arm is asked before anything else changes, so a refusal leaves motion and any current
  // action as they were.
  const double duration = body->arm_play(action, x, height, y);
  if (duration <= 0) return false;
  stop_travel();
  // The body idles underneath while the arm moves; the contact is timed by arm_advance, so
  // impact_in_ is not used.
  action_ = "Idle";
  rate_ = 1.0;
  combat_ = false;
  field_playing_ = true;
  contact_ = std::move(contact);
  progress_tile_ = -1;
  action_time_ = duration;
  cooldown_ = duration + TOOL_RECOVERY;
  if (body->current_clip() != "Idle") body->play("Idle", 0.07, 1.0);
  body->set_rate(1.0);
  return true;
}

void Pioneer::_advance_action(double time) {
  if (action_time_ <= 0) return;
  const double t = std::min(action_time_, time);
  // A combat clip is not moved here; sync_figure advances it by the world's time.
  if (!combat_ && body) {
    if (field_playing_) {
      body->advance(t);
      if (body->arm_advance(t) && contact_) _resolve_contact();
    } else if (contact_ && impact_in_ <= t) {
      // The frame is split at the marker so the contact sees the pose of the impact itself. With
      // 0.03 s to go in a 0.05 s step, the clip moves 0.03, the contact runs, then the remaining
      // 0.02 is played.
      const double before = impact_in_;
      body->advance(before);
      body->pose_tool();
      _resolve_contact();
      body->advance(t - before);
    } else {
      body->advance(t);
      if (contact_) impact_in_ -= t;
    }
  }
  // The contact may itself have zeroed action_time_, for instance through stop_for_story, so the
  // subtraction is clamped.
  action_time_ = std::max(0.0, action_time_ - t);
  if (action_time_ <= 0) {
    field_playing_ = false;
    field_target = -1;
  }
}

void Pioneer::_resolve_contact() {
  // The contact is taken out before it runs, so it fires once, and a slot change it causes finds
  // nothing pending to cancel.
  Contact contact = std::move(contact_);
  contact_ = nullptr;
  if (!contact) return;
  const ToolOutcome outcome = contact();
  if (progress_tile_ >= 0) progress_linger_ = LINGER;
  if (const Result* r = std::get_if<Result>(&outcome)) {
    if (!r->key.empty()) tool_resolved.emit(r->message(), r->key);
  } else if (const std::string& text = std::get<std::string>(outcome); !text.empty()) {
    tool_resolved.emit(text, "");
  }
}

// Works only before the contact lands; afterwards the follow-through plays out. Clearing the
// cooldown too lets the next swing start at once.
void Pioneer::cancel_resource_swing(int tile) {
  if (!contact_ || progress_tile_ != tile) return;
  contact_ = nullptr;
  progress_tile_ = -1;
  progress_linger_ = 0.0;
  action_time_ = 0.0;
  cooldown_ = 0.0;
  if (body) {
    body->stop();
    body->show_tool("");
  }
  tool_name_.clear();
}

void Pioneer::_on_slot_changed() {
  if (!contact_) return;
  if (progress_tile_ >= 0) {
    cancel_resource_swing(progress_tile_);
    return;
  }
  // Without a resource tile only the effect is dropped, and the motion plays to its end.
  contact_ = nullptr;
  field_target = -1;
}

void Pioneer::_on_impact(const engine::Value& target, int) {
  if (!body || !sim || action_time_ > 0) return;
  // The two defaults differ so that a target and a player both lacking an id do not match.
  if (engine::get_int(target, "id", -1) != engine::get_int(sim->player, "id", -2)) return;
  perform("Hit", figure::combat_rate("Hit"), "", true);
  tool_name_.clear();
  body->show_tool("");
}

ProgressBarRecord Pioneer::harvest_progress() const {
  // The bar shows during the wind-up and for LINGER seconds after the contact, and vanishes when
  // the day changes.
  if (progress_tile_ < 0 || !sim || swing_day_ != sim->day || impact_duration_ <= 0 ||
      !(contact_ || progress_linger_ > 0))
    return engine::Value::object();
  const std::string& kind = FieldNodes::kind_at(progress_tile_);
  const int total = FieldNodes::full_yield(kind);
  if (kind.empty() || total <= 0) return engine::Value::object();
  const double wind_up = contact_ ? std::clamp(1.0 - impact_in_ / impact_duration_, 0.0, 1.0) : 0;
  // The wind-up counts as up to one unit of yield. With 3 of 5 left and the swing half wound up,
  // the ratio is (5 - 3 + 0.5) / 5 = 0.5; a contact that takes one unit then carries on from 0.6
  // without a jump.
  const double ratio =
      std::clamp((total - remaining(progress_tile_) + wind_up) / double(total), 0.0, 1.0);
  static const std::map<std::string, std::string, std::less<>> LABELS = {
      {"weed", "ACTION_WEED"},
      {"bush", "ACTION_CLEAR_BUSH"},
      {"outcrop", "ACTION_QUARRY"},
      {"bamboo", "ACTION_BAMBOO"},
      {"tree", "ACTION_LOGGING"}};
  const auto label = LABELS.find(kind);
  return engine::Value{{"cell", progress_tile_},
                       {"ratio", ratio},
                       {"kind", label == LABELS.end() ? std::string() : engine::tr(label->second)}};
}

}  // namespace vellmar
