// The avatar's figure each frame: its place and look, the clip it plays (an action, a gait at
// the pace it walks, or the motion of the job it works at), and what it holds.
#include <cmath>

#include "game/vellmar/player/craft.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {

// Needs a non-null sim. The jobs are tried in the order craft job, hand batch, fort expansion, and
// the first one present decides: if it is out of reach the answer is empty, even when a later one
// could be worked at.
engine::Value Pioneer::_active_work_job() const {
  const PlayerRecord& p = sim->player;
  auto building = [&](const engine::Value& job) -> const engine::Value* {
    return engine::find(sim->houses, std::to_string(engine::get_int(job, "site", -1)));
  };
  if (const engine::Value* job = engine::find(p, "craft_job");
      job && job->is_object() && !job->empty()) {
    if (building(*job) && Craft::within_job_reach(*sim, *job)) return *job;
    return engine::Value::object();
  }
  const engine::Value* job = engine::find(p, "hand_batch");
  if (!job || !job->is_object() || job->empty()) {
    const engine::Value* defense = engine::find(p, "defense");
    job = defense ? engine::find(*defense, "expansion") : nullptr;
  }
  if (!job || !job->is_object() || job->empty()) return engine::Value::object();
  const engine::Value* house = building(*job);
  if (!house || engine::get_bool(*house, "ruined")) return engine::Value::object();
  if (!Economy::near(*sim, sim->player, static_cast<int>(engine::get_int(*job, "site", -1))))
    return engine::Value::object();
  return *job;
}

// Sets just the values sync_figure reads to pick a gait; velocity_ and the position stay as they
// are.
void Pioneer::show_gait(double travel_speed, bool running, double step_fraction) {
  travel_speed_ = travel_speed;
  running_ = running;
  step_fraction_ = step_fraction;
}

void Pioneer::sync_figure(double world_delta) {
  if (!body || !sim || !engine::find(sim->player, "x") || !engine::find(sim->player, "y")) return;
  PlayerRecord& p = sim->player;
  const engine::Value* appearance = engine::find(p, "appearance");
  const engine::Value look = engine::Value::array(
      {appearance ? *appearance : engine::Value::object(), engine::get_text(p, "head")});
  // The look is applied again only when its serialized form changes, not each frame.
  const std::string key = look.dump();
  if (key != look_key_) {
    body->apply_look(look[0], engine::get_text(p, "head"));
    look_key_ = key;
  }
  const MapPoint at = point();
  body->place(at.x, height_at(at) + 0.006, at.y, engine::get_real(p, "facing"));
  const bool acting = action_time_ > 0;
  // An action outranks both gait and job, so the job is not even looked up while one runs.
  const engine::Value job = acting ? engine::Value::object() : _active_work_job();
  const bool working = !acting && travel_speed_ <= 0.025 && !job.empty();
  std::string clip = "Idle", job_tool;
  double rate = 1.0;
  if (acting) {
    clip = action_;
    rate = rate_;
  } else if (travel_speed_ > 0.025) {
    clip = running_ ? "travel/Run" : "travel/Walk";
    // Playback follows the real pace: at half the gait's speed the clip runs at half its cadence,
    // which keeps the feet from sliding.
    rate = body->cadence(running_) * step_fraction_;
  } else if (working) {
    const int site = static_cast<int>(engine::get_int(job, "site", -1));
    const engine::Value* house = engine::find(sim->houses, std::to_string(site));
    const std::string kind = house ? engine::get_text(*house, "kind") : std::string();
    if (kind == "timber") {
      clip = "work/SwordSlash", job_tool = "wood_axe";
    } else if (kind == "quarry" || kind == "mine") {
      clip = "work/BuildHammer", job_tool = "wood_pick";
    } else if (kind == "smith" || kind == "workshop" || kind == "armory") {
      clip = "work/BuildHammer", job_tool = "hammer";
    } else {
      clip = "work/PickUp";
    }
    p["facing"] = Work::station_yaw(*sim, site, at);
  }
  // During an action the tool chosen by perform stays in hand. Otherwise the hand follows the job,
  // and an empty job_tool puts the tool away.
  if (!acting && tool_name_ != job_tool) {
    tool_name_ = job_tool;
    body->show_tool(tool_name_);
  }
  // A job clip starts without a blend because its position is set outright by the seek below.
  if (body->current_clip() != clip) body->play(clip, working ? 0.0 : 0.14, rate);
  // Set every frame, since the pace can change while the clip stays the same.
  body->set_rate(rate);
  // _advance_action has already moved a non-combat action's clip, and advancing it here too would
  // play it at double speed.
  if (!(acting && !combat_)) {
    if (working) {
      double time = 0.0;
      if (const engine::Value* e = engine::find(job, "elapsed")) {
        time = engine::to_real(*e);
      } else if (const engine::Value* t = engine::find(job, "time")) {
        // A countdown is negated so that the clip runs forward as it falls. With a 2 s clip, 5.5 s
        // left gives fmod(-5.5, 2) = -1.5, wrapped to 0.5; at 5.4 s left the phase is 0.6.
        time = -engine::to_real(*t);
      } else {
        time = -engine::get_real(job, "remaining");
      }
      const double length = body->clip_length(clip);
      double phase = length > 0 ? std::fmod(time, length) : 0.0;
      if (phase < 0) phase += length;
      // Adding the length to a tiny negative phase can round to the full length, which is the
      // start of the next loop.
      if (phase >= length) phase = 0.0;
      body->seek(phase);
    } else {
      body->advance(world_delta);
    }
  }
  // The hotbar piece is hidden for any job in reach, even while the avatar walks.
  body->show_carried(!acting && job.empty() ? engine::get_text(hotbar_item(*sim), "item")
                                            : std::string());
  body->footfalls();
  body->show_worn(engine::get_text(p, "body"));
  // The tool is placed last because it depends on the pose set by the steps above.
  body->pose_tool();
}

}  // namespace vellmar
