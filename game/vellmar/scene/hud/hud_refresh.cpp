// The heads-up display kept current: the refresh every 0.3 s, the hint line, the floating action
// label over what the avatar can act on, and the backdrop's tint for the time of day.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.hpp"
#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// The timer limits the target lookup alone; the label's text and place are worked out again on
// each call. At 60 calls a second the target is looked up on about every fifth one.
constexpr double PROMPT_LOOKUP = 0.08;  // seconds between looks for the action label's target
constexpr float BEACON_W = 60.0f, BEACON_H = 66.0f;

// Callers run this before they branch on "kind", so an empty object and an object without a kind
// both count as nothing in reach.
bool no_target(const engine::Value& t) {
  return !t.is_object() || t.empty() || engine::get_text(t, "kind").empty();
}

// Gives null both for a target without an id and for an id that no longer has an entry in
// v.houses, so callers need one check.
const engine::Value* house_of(const Village& v, const engine::Value& target) {
  const engine::Value* id = engine::find(target, "id");
  if (!id) return nullptr;
  // The houses are keyed by text, while a target may carry its id as text or as a number: 12 is
  // looked up as "12".
  const std::string key =
      id->is_string() ? id->get<std::string>() : std::to_string(id->get<std::int64_t>());
  return engine::find(v.houses, key);
}

}  // namespace

// Reads sim_ without a check, so a village must be loaded before this is called.
void VillageScene::refresh_ui() {
  // 1-3. The belt, the building window and the field shortcuts.
  if (toolbar) toolbar->refresh();
  if (building_book) building_book->refresh();
  if (field_removal) field_removal->sync();
  // 4-6.
  update_backdrop();
  sync_placement_grid();
  _sync_placement_bar();
  if (vital_hud) vital_hud->update_state(*sim_);
  if (sundial_hud) sundial_hud->update_state(*sim_);
  // 7. The hint line.
  if (hint) {
    // A tool in hand takes the line for its placement hint. With neither a tool nor a 3D view the
    // line keeps its last text.
    if (!tool_.empty())
      hint->set_text(placement_hint());
    else if (view3d)
      show_interaction_hint(interaction_target("any"));
  }
  // 8. New reports while the reports page is open.
  const std::size_t reports = sim_->reports.is_array() ? sim_->reports.size() : 0;
  // The number of reports is compared, not their contents, and a value that is no array counts as
  // zero reports.
  if (tab == "日报" && reports != cached_report_count) rebuild();
  // 9. The manor is never left selected.
  if (selected >= 0 && selected == sim_->manor_site) {
    // The scene and the world each hold a selection, and both are cleared here so that they stay
    // in step.
    selected = -1;
    if (world) world->selected = -1;
  }
  // 10-11.
  update_guide();
  if (selection_panel) selection_panel->set_open(false), selection_panel->hide();
}

// The cases run by priority: work in progress blanks the line, no target gives the general control
// hint, a tool warning replaces the action, and otherwise the target's own text is shown.
void VillageScene::show_interaction_hint(const engine::Value& target) {
  if (!hint) return;
  if (showing_player_progress()) return hint->set_text("");
  if (no_target(target)) {
    static const char* const keys[] = {"HINT_PLAY_KEYBOARD", "HINT_PLAY_PAD", "HINT_PLAY_TOUCH"};
    // The mode's number is the index, so the order of the keys has to follow the numeric values of
    // Controls::mode().
    return hint->set_text(keys[int(game::Controls::mode())]);
  }
  const std::string kind = engine::get_text(target, "kind");
  if (kind == "resource") {
    const std::string warning = resource_tool_warning(target);
    if (!warning.empty()) return hint->set_text(warning);
  }
  const std::string text = engine::tr(engine::get_text(target, "text"));
  const std::string prefix = action_prefix(kind);
  // An empty prefix, as for "coast_road", leaves the text alone instead of putting a blank into
  // the prompt's pattern.
  hint->set_text(prefix.empty() ? text
                                : engine::format(engine::tr("GUIDE_WORLD_PROMPT"), {prefix, text}));
}

// Names the input that triggers the action, for the control mode in use at the moment of the call.
// A kind without a branch of its own falls through to the general interact input.
std::string VillageScene::action_prefix(const std::string& kind) const {
  const int mode = int(game::Controls::mode());
  auto pick = [mode](const char* keyboard, const char* pad, const char* touch) {
    return engine::tr(mode == game::Controls::PAD     ? pad
                      : mode == game::Controls::TOUCH ? touch
                                                      : keyboard);
  };
  if (kind == "coast_road") return {};
  if (kind == "resource") return pick("AIM_MOUSE", "AIM_PAD", "AIM_TOUCH");
  if (kind == "order") return pick("BUILD_MOUSE", "BUILD_PAD", "BUILD_TOUCH");
  // The pad is answered before pick runs, which is why its middle argument can be empty here and
  // in the last line.
  if (kind == "pile")
    return mode == game::Controls::PAD ? "Y" : pick("PICK_MOUSE", "", "INPUT_PICKUP_BUTTON");
  return mode == game::Controls::PAD ? "A" : pick("INPUT_RIGHT", "", "INPUT_INTERACT_BUTTON");
}

// The resource's tile as the avatar offers it (its "tile", else its id).
static int resource_tile(const engine::Value& target) {
  // A target with neither "tile" nor "id" gives -1.
  return int(engine::get_int(target, "tile", engine::get_int(target, "id", -1)));
}

// Uses the same tile and held item as can_use_resource, so the warning and the label's stale check
// judge the same pair.
std::string VillageScene::resource_tool_warning(const engine::Value& target) const {
  return pioneer.resource_tool_warning(resource_tile(target), equipped_item());
}

bool VillageScene::can_use_resource(const engine::Value& target) const {
  return pioneer.can_use_resource(resource_tile(target), equipped_item());
}

// The harvest flag answers first; the work record is computed from the village only when the flag
// is off.
bool VillageScene::showing_player_progress() const {
  if (harvest_progress_shown) return true;
  const ProgressBarRecord work = player_work_progress(*sim_);
  return work.is_object() && !work.empty();
}

void VillageScene::update_interaction_prompt(double dt) { update_action_label(dt); }

void VillageScene::update_action_label(double delta) {
  if (!action_label) return;
  // 1-2.
  if (!tool_.empty() || !tab.empty() || has_world_modal()) {
    action_label->hide();
    // A zero timer makes the first call after the block look at once: 0 less a frame of 0.016 is
    // below zero, so the old target is not shown again.
    prompt_timer = 0.0;
    return;
  }
  if (showing_player_progress()) {
    action_label->hide();
    // Blanked here as well as in show_interaction_hint, because this branch returns before any
    // lookup that would refresh the line.
    if (hint) hint->set_text("");
    prompt_timer = 0.0;
    return;
  }
  // 3. A fresh look on the timer, at once on a hotbar change or a resource the piece cannot work.
  prompt_timer -= delta;
  const std::string item = equipped_item();
  // While the kept target remains such a resource, this is true on each call and the timer is
  // bypassed.
  const bool stale_resource =
      engine::get_text(prompt_target, "kind") == "resource" && !can_use_resource(prompt_target);
  if (prompt_timer <= 0.0 || item != prompt_item || stale_resource) {
    prompt_timer = PROMPT_LOOKUP;
    prompt_item = item;
    // One lookup feeds both the hint line and the label, so the two speak of the same target.
    prompt_target = interaction_target("any");
    show_interaction_hint(prompt_target);
  }
  // 4-6.
  if (no_target(prompt_target)) return action_label->hide();
  const std::string kind = engine::get_text(prompt_target, "kind");
  const engine::Value* house = nullptr;
  if (kind == "station" || kind == "site") {
    // The target is kept between lookups, so its house is fetched again on each call; it may have
    // gone in the meantime.
    house = house_of(*sim_, prompt_target);
    if (!house) {
      // Dropping the target and zeroing the timer makes the next call search afresh instead of
      // holding on to a house that is gone.
      prompt_target = engine::Value::object();
      prompt_timer = 0.0;
      return action_label->hide();
    }
    // A farm in working order gets no label, while a ruined one goes on to the repair verb below.
    if (kind == "site" && engine::get_text(*house, "kind") == "farm" &&
        !engine::get_bool(*house, "ruined"))
      return action_label->hide();
  }
  // 7. The verb and the height.
  std::string verb = engine::tr(engine::get_text(prompt_target, "text"));
  // Added to the actor height at the target's point before projection: a pile's label hangs low at
  // 0.24, a resource's high at 0.95.
  double height = 0.65;
  std::string warning;
  if (kind == "station") {
    // An empty effective queue offers the station's details; a queue with entries offers the work
    // itself.
    verb = engine::tr(Economy::effective_queue(*sim_, *house).empty() ? "WORLD_WORK_DETAILS"
                                                                      : "WORLD_WORK_HOLD");
  } else if (kind == "order") {
    verb = engine::tr("WORLD_BUILD_ORDER");
  } else if (kind == "pile") {
    verb = engine::tr("WORLD_PICK_PILE");
    height = 0.24;
  } else if (kind == "site") {
    if (engine::get_bool(*house, "ruined")) {
      verb = engine::tr("WORLD_SITE_REPAIR");
    } else {
      const VlBuilding* row =
          ConfigDB::tables().tbBuilding.get_item(engine::get_text(*house, "kind"));
      const std::string name = row ? ConfigDB::display_text("building", *row, "title") : "";
      verb = engine::format(engine::tr("WORLD_INSPECT_SITE"), {name});
    }
  } else if (kind == "resource") {
    warning = resource_tool_warning(prompt_target);
    height = 0.95;
  } else if (kind == "ship") {
    verb = engine::tr("WORLD_CONSIGN");
  }
  // 8.
  const std::string prefix = action_prefix(kind);
  // The equality test keeps a verb that equals the prefix from appearing twice. With prefix "A"
  // and verb "Open" the label reads "A Open"; with both "A" it reads "A".
  std::string text = prefix.empty() || prefix == verb ? verb : prefix + " " + verb;
  if (!warning.empty()) text = warning;
  action_label->set_text(text);
  // 9. Bottom centre at the projection of the point, on whole pixels.
  const engine::Value* point = engine::find(prompt_target, "point");
  // The player's own point stands in when the target carries no pair of coordinates.
  MapPoint at = pioneer.point();
  if (point && point->is_array() && point->size() >= 2)
    at = {(*point)[0].get<double>(), (*point)[1].get<double>()};
  if (!view3d) return action_label->hide();
  // Map x and y become the first and third coordinates of the view point, with the height between
  // them.
  const auto screen = view3d->project({at.x, view3d->actor_height(at) + height, at.y});
  if (!screen) return action_label->hide();
  // Measured after set_text, so that the centring below fits the new wording. For an 80 by 20
  // label at screen point (200.4, 150.2) the corner becomes (160, 130).
  const engine::ui::vec2 size = action_label->combined_minimum_size();
  engine::ui::vec2 pos{std::round(screen->x - 0.5f * size.x), std::round(screen->y - size.y)};
  // 10. Off the waypoint's beacon.
  if (waypoint && waypoint->visible() && !waypoint->is_offscreen) {
    const engine::ui::Rect2 beacon{{waypoint->marker_pos.x - 30.0f, waypoint->marker_pos.y - 60.0f},
                                   {BEACON_W, BEACON_H}};
    const engine::ui::Rect2 label{pos, size};
    const engine::ui::Rect2 overlap = label.intersection(beacon);
    // Both extents must be positive, so a label that merely touches the beacon's edge stays where
    // it is.
    if (overlap.size.x > 0.0f && overlap.size.y > 0.0f) {
      // The label goes 3 above the beacon, or 3 below it when that would leave less than 2 at the
      // top. With the marker at y 70 the beacon spans 10 to 76; a label 20 high would land at -13,
      // so it moves to 79.
      pos.y = beacon.position.y - 3.0f - size.y;
      if (pos.y < 2.0f) pos.y = beacon.end().y + 3.0f;
    }
  }
  action_label->set_position(pos);
  action_label->set_size(size);
  // 11. Shown only when wholly inside the map frame.
  const engine::ui::vec2 frame = map_frame ? map_frame->size() : engine::ui::vec2(0.0f);
  // Tested after the beacon shift, on the final place. Without a map frame the size is zero, which
  // keeps a label of any width hidden.
  action_label->set_visible(pos.x >= 0.0f && pos.y >= 0.0f && pos.x + size.x <= frame.x &&
                            pos.y + size.y <= frame.y);
}

void VillageScene::update_backdrop() {
  if (!wash) return;
  // One unit of the clock is one full turn: the cosine is 1 at 0, giving the full tint, and 0 at
  // 0.25, giving none.
  const double c = engine::steady_cos(2.0 * std::numbers::pi * sim_->clock);
  const double u = std::clamp((c - 0.05) / (0.78 - 0.05), 0.0, 1.0);
  // Smoothstep eases both ends of the change. A cosine of 0.415 gives u = 0.5 and night = 0.5.
  const double night = u * u * (3.0 - 2.0 * u);
  const engine::Color dusk = engine::Color::rgb8(0x506278);
  const float t = float(night);
  // Each channel slides from 1, which leaves the picture unchanged, towards the dusk colour; alpha
  // stays 1.
  wash->set_modulate(
      {1.0f + (dusk.r - 1.0f) * t, 1.0f + (dusk.g - 1.0f) * t, 1.0f + (dusk.b - 1.0f) * t, 1.0f});
}

void VillageScene::refresh_resource_totals() {
  if (sundial_hud) sundial_hud->update_state(*sim_);
}

}  // namespace vellmar
