// Sampling the village for the work overlay: speech, dry fields, the player's and the residents'
// bars, and the intent bubbles of residents, the merchant, the official, a booked table, the
// waiting household and the guide.
#include "game/vellmar/models/village_view/overlays/work_progress.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

using engine::Value;

namespace {

bool has_id(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

MapPoint point_of(const Value& person) {
  return {engine::get_real(person, "x"), engine::get_real(person, "y")};
}

bool present(const Value& person) { return person.is_object() && !person.empty(); }

// How far a resident's work has come, 0 when nothing shows: its steps of production work, none
// during a gesture, its gathering time at a resource, else its workplace's batch.
double work_ratio(const Village& sim, const Value& r) {
  // This ratio is the fallback: it stands unless a gesture, a resource site or a batch below
  // replaces it.
  double ratio = engine::get_real(r, "act") / Village::PRODUCTION_WORK;
  if (!engine::get_text(r, "work_action").empty()) return 0.0;
  // A missing resource_site reads as -1, so site 0 is a real site and takes this branch.
  if (engine::get_int(r, "resource_site", -1) >= 0)
    return engine::get_real(r, "resource_time") / Village::PRODUCTION_WORK;
  const std::int64_t contract = engine::get_int(r, "contract", -1);
  const Value* house = contract >= 0 ? engine::find(sim.houses, std::to_string(contract)) : nullptr;
  const Value* batch = house ? engine::find(*house, "batch") : nullptr;
  // A resident without a contract, or whose workplace has no batch or an empty one, keeps the
  // ratio taken from act.
  if (batch != nullptr && batch->is_object() && !batch->empty()) {
    const std::string kind = engine::get_text(*house, "kind");
    const double full = kind == "canteen" || kind == "restaurant"
                            ? Canteen::COOK_SECONDS()
                            : ConfigDB::cfg().worker_batch_seconds;
    // The guard avoids dividing by a zero batch length. The result can pass 1.0, so _sample_people
    // clamps it before storing the bar.
    if (full > 0.0) ratio = engine::get_real(*batch, "time") / full;
  }
  return ratio;
}

IntentRecord exclaim() { return Value{{"tone", "quest"}, {"glyph", "!"}, {"priority", 100}}; }

}  // namespace

WorkProgress::WorkProgress() : Control("WorkProgress") {
  // The control covers the whole view, so without this it would take the pointer input meant for
  // whatever lies beneath it.
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
}

void WorkProgress::sync(VillageView& v, double dt) {
  view = &v;
  // The bubble clock advances on every call, not only on those that sample, so the bubbles keep
  // moving between samples. A negative dt counts as zero in both clocks.
  bubble_clock += std::max(0.0, dt);
  sample_in -= std::max(0.0, dt);
  // With frames of 0.016 s the countdown goes from 0.075 to 0.059, 0.043, 0.027, 0.011 and then
  // -0.005, so the fifth frame samples. It starts at zero, so the first call samples at once.
  if (sample_in > 0.0) {
    redraw_wanted = !dry_crops.empty() || !speech.empty() || !bars.empty() || !intents.empty();
    return;
  }
  // The countdown is reset, not topped up, so one long frame leads to a single sample and never to
  // a burst of them.
  sample_in = SAMPLE_SECONDS;
  _sample();
}

// An empty record or a missing or negative cell adds no bar, so callers can pass their result on
// unchecked. The ratio is stored as it comes and is limited only when drawn.
void WorkProgress::at_cell(const Value& job) {
  if (!job.is_object() || job.empty()) return;
  const int cell = int(engine::get_int(job, "cell", -1));
  if (cell < 0) return;
  bars.push_back(
      {Land::lot_point(cell), engine::get_real(job, "ratio"), engine::get_text(job, "kind"), ""});
}

void WorkProgress::_sample() {
  ++samples;
  // This is taken before the lists are cleared: when everything has just vanished, one more redraw
  // is still wanted to wipe the old marks off the screen.
  const bool shown_before =
      !dry_crops.empty() || !speech.empty() || !bars.empty() || !intents.empty();
  dry_crops.clear();
  speech.clear();
  bars.clear();
  intents.clear();
  World* world = view ? view->world_layer() : nullptr;
  Village* sim = world ? world->sim : nullptr;
  if (sim == nullptr || !sim->player.is_object()) {
    redraw_wanted = shown_before;
    return;
  }
  // Ids of people who already show something. Speech claims first, then bars, then intent bubbles,
  // so one resident is not given two of them.
  std::vector<std::int64_t> taken;
  speech = VillageLife::of(*sim).bubbles(*sim);
  for (const Bubble& b : speech) taken.push_back(b.speaker);
  for (int site : sim->sites("farm")) {
    const Value* field = engine::find(sim->houses, std::to_string(site));
    if (field == nullptr || !Crops::needs_water(*field)) continue;
    const MapPoint p = Land::lot_point(site);
    // A map point's y is the world's z; the height comes from the ground under the lot, raised by
    // 0.09.
    dry_crops.push_back({float(p.x), float(view->actor_height(p) + 0.09), float(p.y)});
  }
  // The scene may leave this callback unset, and calling an empty std::function throws.
  if (harvest_progress) at_cell(harvest_progress());
  at_cell(player_work_progress(*sim));
  // People go before places because this call adds the ids of those with a bar to taken, which
  // _sample_places then reads.
  _sample_people(*sim, taken);
  _sample_places(*sim, taken);
  // The drawing walks this list in order, so the highest priority gets its chance at free space
  // first. Equal priorities keep the order in which they were gathered.
  std::stable_sort(intents.begin(), intents.end(), [](const Intent& a, const Intent& b) {
    return IntentBubble::priority(a.record) > IntentBubble::priority(b.record);
  });
  redraw_wanted =
      shown_before || !dry_crops.empty() || !speech.empty() || !bars.empty() || !intents.empty();
}

void WorkProgress::_sample_people(const Village& sim, std::vector<std::int64_t>& taken) {
  if (!sim.people.is_array()) return;
  for (const Value& r : sim.people) {
    // A resident without an hp entry counts as alive.
    if (engine::get_real(r, "hp", 100.0) <= 0.0) continue;
    const std::int64_t id = engine::get_int(r, "id", -1);
    if (has_id(taken, id)) continue;  // speaking: no bar and no bubble
    const IntentRecord intent = IntentBubble::for_resident(sim, r);
    const std::string kind = engine::get_text(r, "work_kind");
    // Residents who are walking, building or hauling get no bar here and go on to the intent
    // bubble below.
    if (!engine::get_bool(r, "moving") && !kind.empty() && kind != "build" && kind != "haul") {
      const double ratio = work_ratio(sim, r);
      // A ratio of zero falls through to the bubble. With a bar, the intent survives only as the
      // bar's icon, and the id is marked as taken.
      if (ratio > 0.0) {
        bars.push_back({point_of(r), std::clamp(ratio, 0.0, 1.0), Work::status_text(r),
                        IntentBubble::icon(intent)});
        taken.push_back(id);
        continue;
      }
    }
    if (!IntentBubble::shown(intent)) continue;
    // The seed gives residents different values, 0.73 for id 1 and 1.46 for id 2, and it reaches
    // draw_bubble together with the shared clock.
    intents.push_back(
        {point_of(r), engine::get_bool(r, "eating") ? 0.62 : 0.56, intent, double(id) * 0.73});
  }
}

void WorkProgress::_sample_places(const Village& sim, const std::vector<std::int64_t>& taken) {
  const Value& merchant = sim.dock_merchant;
  if (present(merchant) && Harbor::merchant_at_dock(sim) &&
      !has_id(taken, engine::get_int(merchant, "id", -1))) {
    if (IntentRecord r = IntentBubble::for_dock_merchant(sim); IntentBubble::shown(r))
      intents.push_back({point_of(merchant), 0.58, r, 9.02});
  }
  const Value& official = sim.official;
  // The official shows no bubble while a battle value above zero is running.
  if (present(official) && sim.battle <= 0.0 &&
      !has_id(taken, engine::get_int(official, "id", -1))) {
    if (IntentRecord r = IntentBubble::for_official(sim); IntentBubble::shown(r))
      intents.push_back({point_of(official), 0.58, r, 9.01});
  }
  // The booked table: over the top of its building's model.
  if (const Value* order = engine::find(sim.player, "table_order");
      order != nullptr && order->is_object() && !order->empty()) {
    const int site = int(engine::get_int(*order, "site", -1));
    // Without model bounds for the site there is no roof to place the mark over, so nothing is
    // added.
    if (const std::optional<engine::Aabb> box = view->model_bounds(site)) {
      const engine::Vec3 c = box->center();
      const MapPoint p{c.x, c.z};
      const double top = box->max.y;
      // The drawing adds actor_height back to the lift, so it is subtracted here. With a top of
      // 2.0 over a walking height of 0.5 the lift is 1.62 and the mark is drawn at 2.12.
      intents.push_back({p, top + 0.12 - view->actor_height(p), exclaim(), 0.0, site});
    }
  }
  const engine::World& w = view->world3d;
  // An id of 0 means no node; the alive check covers a node that was removed from the world after
  // the scene set the id.
  if (household_node && w.alive(household_node)) {
    const engine::Vec3 at = engine::translation_of(w.global_transform(household_node));
    // Only the node's x and z are kept, as the drawing takes the height from the ground at that
    // point.
    intents.push_back({{at.x, at.z}, 0.62, exclaim(), 0.0});
  }
  if (duvivo_node && w.alive(duvivo_node) && w.visible_in_tree(duvivo_node)) {
    if (IntentRecord r = IntentBubble::for_duvivo(sim); IntentBubble::shown(r)) {
      const engine::Vec3 at = engine::translation_of(w.global_transform(duvivo_node));
      intents.push_back({{at.x, at.z}, 0.62, r, 4.2});
    }
  }
}

}  // namespace vellmar
