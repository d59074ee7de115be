// Held work: hammering at a construction order or crafting batch after batch at a station for as
// long as the key or button that began it stays down and the avatar stays in reach, with a tap
// action for a quick release; and one hammer stroke of construction.
#include <algorithm>

#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/construction/construction_work.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/labour/station_hand.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Keeps at most one hold in the held_work fields, where an empty kind means none. Beginning a hold
// fills them, update_work_hold drives it, and a release or a failed check clears them. Once the
// tap delay has run out and the tool is ready, an update starts a hammer swing, whose callback
// adds the work, or asks for the next batch at the station. Orders are looked up afresh by anchor
// or id at every step, since a finished one leaves the list.
const engine::Value* order_with(const Village& v, const char* key, std::int64_t value) {
  if (!v.orders.is_array()) return nullptr;
  for (const engine::Value& order : v.orders)
    if (engine::get_int(order, key, -1) == value) return &order;
  return nullptr;
}

bool player_down(const Village& v) {
  return engine::get_bool(v.player, "passed_out") || engine::get_real(v.player, "hp", 100.0) <= 0;
}

}  // namespace

// Gates both the running hold and the tap on release. sim_ is tested before player_down
// dereferences it.
bool VillageScene::can_continue_work_hold() {
  return is_inside_tree() && tool_.empty() && !has_world_modal() &&
         !(travel_fan && travel_fan->visible()) && !(manor_stage && manor_stage->visible()) &&
         !visiting_town() && !game_paused() && sim_ && !player_down(*sim_);
}

// Replaces a running hold without firing its tap. The update with no elapsed time lets a hold
// without a tap start its first stroke at once.
void VillageScene::begin_work_hold(const std::string& kind, int target, int source,
                                   std::function<void()> tap) {
  tool_held = false;
  held_work_kind = kind;
  held_work_target = target;
  held_work_source = source;
  // Has to read tap before the move below takes it away.
  held_work_delay = tap ? WORK_HOLD_DELAY : 0.0;
  held_work_tap = std::move(tap);
  update_work_hold(0.0);
}

void VillageScene::begin_work_hold(const std::string& kind, int id, int source,
                                   bool tap_opens_sheet) {
  std::function<void()> tap;
  if (tap_opens_sheet && kind == "order") {
    // Captures the anchor and searches on release, because the order may be gone by then.
    tap = [this, id] {
      if (const engine::Value* order = order_with(*sim_, "anchor", id))
        _open_order_modal(engine::get_int(*order, "id", -1));
    };
  }
  begin_work_hold(kind, id, source, std::move(tap));
}

void VillageScene::clear_work_hold() {
  held_work_kind.clear();
  held_work_target = -1;
  held_work_source = 0;
  held_work_delay = 0.0;
  held_work_tap = nullptr;
}

// Source 0 marks an idle hold, so it never matches; another key's release leaves the hold running.
void VillageScene::release_work_hold(int source, bool cancelled) {
  if (source == 0 || source != held_work_source) return;
  // Taken out before clearing wipes them. The tap then runs with no hold left, so it may begin a
  // new one undisturbed.
  std::function<void()> tap = std::move(held_work_tap);
  const std::string kind = held_work_kind;
  const int target = held_work_target;
  clear_work_hold();
  if (tap && !cancelled && can_continue_work_hold() && pioneer.in_reach(kind, target)) tap();
}

void VillageScene::update_work_hold(double dt) {
  if (held_work_kind.empty()) return;
  if (!can_continue_work_hold() || !pioneer.in_reach(held_work_kind, held_work_target))
    return clear_work_hold();
  // A release after 0.2 s still finds its tap; by 0.3 s the delay is over and the tap is dropped.
  held_work_delay = std::max(0.0, held_work_delay - dt);
  if (held_work_delay > 0.0) return;
  held_work_tap = nullptr;  // from now on a release only ends the hold
  // A swing still under way only postpones the next one; the hold stays.
  if (!pioneer.tool_ready()) return;
  Village& v = *sim_;
  if (held_work_kind == "order") {
    const std::string problem = work_at_order(held_work_target);
    if (!problem.empty()) {
      set_alert(problem);
      clear_work_hold();
    }
    return;
  }
  if (held_work_kind != "station") return;
  // The running hand batch, else the personal craft job: while it is at this station, wait.
  const engine::Value* job = engine::find(v.player, "hand_batch");
  if (!job || !job->is_object() || job->empty()) job = engine::find(v.player, "craft_job");
  // A job at another site does not wait here; start_next decides whether a batch may begin.
  if (job && job->is_object() && !job->empty() &&
      engine::get_int(*job, "site", -1) == held_work_target)
    return;
  const Result r = Economy::start_next(v, held_work_target);
  set_alert(r.message());
  // A refusal ends the hold. With 7 wood and 3 to a batch, two batches run and the third is
  // refused with 1 left.
  if (!r.ok) clear_work_hold();
}

// An empty answer means a swing began or there was nothing to do; only a non-empty one is a
// problem that ends the hold.
std::string VillageScene::work_at_order(int anchor) {
  Village& v = *sim_;
  if (!pioneer.tool_ready() || engine::get_bool(v.player, "passed_out")) return {};
  const engine::Value* order = order_with(v, "anchor", anchor);
  if (!order) return {};
  if (std::string problem = player_build_problem(v, *order); !problem.empty()) return problem;
  const int contact = project_contact(*order, pioneer.point());
  pioneer.face(Land::lot_point(contact));
  // The swing keeps the id rather than the pointer, which may dangle by the time the stroke lands.
  const std::int64_t id = engine::get_int(*order, "id", -1);
  pioneer.start_swing("BuildHammer", HAMMER_RATE, "hammer",
                      [this, id]() -> ToolOutcome { return apply_order_swing(id); });
  return {};
}

// Checks order and reach again as the stroke lands. Progress on a standing order is answered with
// an empty string; otherwise player_build's answer is passed on.
std::string VillageScene::apply_order_swing(std::int64_t order_id) {
  Village& v = *sim_;
  const engine::Value* order = order_with(v, "id", order_id);
  if (!order) return {};
  const int anchor = static_cast<int>(engine::get_int(*order, "anchor", -1));
  if (!pioneer.in_reach("order", anchor)) return {};
  const double length = pioneer.body ? pioneer.body->clip_length("work/BuildHammer") : 0.0;
  const double before = engine::get_real(*order, "work");
  // A 0.9 s clip plus 0.16 recovery, times 1.45, gives 1.537 s of work; with 0.5 s left to do,
  // only 0.5 is given and paid for in stamina.
  const double seconds =
      std::min((length + Pioneer::TOOL_RECOVERY) * HAMMER_RATE, required_work(*order) - before);
  const engine::Value copy = *order;  // a completed order leaves the list
  std::string answer = player_build(v, copy, seconds);
  const engine::Value* after = order_with(v, "id", order_id);
  if (after && engine::get_real(*after, "work") > before) return {};
  return answer;
}

}  // namespace vellmar
