// The in-map bubbles over the 3D view: the official's "enemies" alarm in an old-style village
// battle, and the bobbing "！" over the manor's mailbox while letters wait unread.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::ui::Rect2;
using engine::ui::vec2;

namespace {

// The inset shrinks the map area a bubble may use, the gap lifts it off its point, and the
// clearance widens its box for the panel test.
constexpr float ALARM_INSET = 5.0f, ALARM_GAP = 5.0f, ALARM_CLEARANCE = 3.0f;
constexpr float MAIL_INSET = 6.0f, MAIL_GAP = 4.0f;
// The rate is in radians per second, so one bob takes about 1.5 seconds and swings 0.06 to either
// side of the anchor.
constexpr double MAIL_BOB = 0.06, MAIL_BOB_RATE = 4.2;
constexpr double OFFICIAL_LIFT = 0.6;

bool shown(const engine::ui::Control* c) { return c != nullptr && c->is_visible_in_tree(); }

// The comparisons are strict, so boxes that share just an edge do not overlap: spans 0 to 10 and
// 10 to 20 are apart.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

Rect2 joined(const Rect2& a, const Rect2& b) {
  const vec2 lo{std::min(a.position.x, b.position.x), std::min(a.position.y, b.position.y)};
  const vec2 hi{std::max(a.end().x, b.end().x), std::max(a.end().y, b.end().y)};
  return {lo, hi - lo};
}

// The point above the manor's mailbox where its bubble hangs: the view's mailbox model's anchor,
// none while the model is not built.
std::optional<ViewPoint> mailbox_anchor(const IsometricView* view) {
  // The cast gives null for a null view as well as for another kind of view, so one test covers
  // both.
  const auto* village = dynamic_cast<const VillageView*>(view);
  if (!village || !village->mailbox.node) return std::nullopt;
  const engine::Vec3 at = village->mailbox.bubble_anchor();
  return ViewPoint{at.x, at.y, at.z};
}

}  // namespace

// Places the bubble but leaves its visibility alone. Callers hide it first and show it only after
// a true result; on false its old position stands.
bool VillageScene::place_bubble(engine::ui::Label* bubble, const ViewPoint& point, float inset,
                                float gap) {
  if (!bubble || !view3d || !map_frame) return false;
  const std::optional<vec2> seen = view3d->project(point);
  if (!seen) return false;
  // Adding the view's position brings the projected point into the map frame's coordinates, in
  // which the area below is given.
  const vec2 at = *seen + view3d->position();
  const Rect2 area = Rect2{{0.0f, 0.0f}, map_frame->size()}.grown(-inset);
  // The point itself must lie inside the inset area. The clamping below shifts the bubble's box,
  // but does not bring back a bubble whose point is outside.
  if (!area.has_point(at)) return false;
  const vec2 size = bubble->combined_minimum_size();
  bubble->set_size(size);
  // With inset 5 and gap 5, a 40 by 16 bubble for the point (12, 100) starts at (-8, 79) and is
  // clamped to (5, 79).
  vec2 top_left{at.x - 0.5f * size.x, at.y - size.y - gap};
  // The inner max keeps the upper bound from falling below the lower one when the bubble is wider
  // than the area, which std::clamp does not allow.
  top_left.x =
      std::clamp(top_left.x, area.position.x, std::max(area.position.x, area.end().x - size.x));
  top_left.y =
      std::clamp(top_left.y, area.position.y, std::max(area.position.y, area.end().y - size.y));
  bubble->set_position(top_left);
  return true;
}

void VillageScene::update_alarm_bubble() {
  if (!official_bubble) return;
  // Hidden first, so each early return below leaves no bubble on screen.
  official_bubble->hide();
  if (!sim_ || sim_->battle <= 0.0 || sim_->official.empty()) return;
  const auto* village = dynamic_cast<const VillageView*>(view3d);
  if (!village) return;
  const auto actor = village->actors.find(engine::get_int(sim_->official, "id", -1));
  if (actor == village->actors.end()) return;
  const engine::Vec3 at = actor->second.at;
  // The official must be on screen as they stand; the bubble hangs a little above them.
  if (!view3d->project({at.x, at.y, at.z})) return;
  // The text is set before placing, because place_bubble measures the bubble by its content.
  official_bubble->set_text("WORLD_ENEMIES");
  if (!place_bubble(official_bubble, {at.x, at.y + OFFICIAL_LIFT, at.z}, ALARM_INSET, ALARM_GAP))
    return;
  // Never over the HUD's panels, measured in the map frame.
  const vec2 origin = map_frame->global_rect().position;
  // Panels report global rectangles and the bubble a position in the map frame; taking off the
  // frame's origin makes them comparable.
  auto local = [&](const engine::ui::Control* c) { return c->global_rect().moved(-origin); };
  std::vector<Rect2> covered;
  if (shown(drawer_panel)) covered.push_back(local(drawer_panel));
  if (shown(selection_panel)) covered.push_back(local(selection_panel));
  if (shown(field_guide)) {
    // The guide counts by its body where it has one, joined with the portrait when that is shown,
    // so the box also spans any gap between the two.
    Rect2 card = field_guide->body() ? local(field_guide->body()) : local(field_guide);
    if (shown(field_guide->portrait_stage()))
      card = joined(card, local(field_guide->portrait_stage()));
    covered.push_back(card);
  }
  if (shown(vital_hud)) covered.push_back(local(vital_hud));
  if (shown(sundial_hud)) covered.push_back(local(sundial_hud));
  // Grown by 3 on each side, so a bubble that comes closer than that to a panel stays hidden too.
  const Rect2 mine =
      Rect2{official_bubble->position(), official_bubble->size()}.grown(ALARM_CLEARANCE);
  for (const Rect2& r : covered)
    if (overlaps(mine, r)) return;
  official_bubble->show();
}

void VillageScene::update_mailbox_bubble(double dt) {
  if (!mailbox_bubble) return;
  // The bubble is shown again only at the very end, once all conditions hold and a place is found.
  mailbox_bubble->hide();
  if (!sim_ || !view3d || visiting_town() || outdoor_blocked() || has_world_modal() ||
      !tab.empty() || ending)
    return;
  const std::optional<ViewPoint> anchor = mailbox_anchor(view3d);
  if (!anchor) return;
  // The action label already marks the mailbox when it is the target, so the bubble gives way to
  // it.
  if (shown(action_label) && engine::get_text(prompt_target, "kind") == "mailbox") return;
  if (Quests::unread_mail_count(*sim_) <= 0) return;
  // The clock advances only past the checks above, so the bobbing resumes where it stopped after a
  // pause.
  mail_bubble_clock += dt;
  ViewPoint at = *anchor;
  at.height += MAIL_BOB * std::sin(MAIL_BOB_RATE * mail_bubble_clock);
  if (!place_bubble(mailbox_bubble, at, MAIL_INSET, MAIL_GAP)) return;
  const vec2 p = mailbox_bubble->position();
  // Rounded after the clamping, so the slow bob moves the text in whole pixels.
  mailbox_bubble->set_position({std::round(p.x), std::round(p.y)});
  mailbox_bubble->show();
}

void VillageScene::update_world_signs() {
  if (!view3d || !map_frame) return;
  const vec2 origin = map_frame->global_rect().position;
  std::vector<Rect2> panels;
  for (const engine::ui::Control* c : {static_cast<const engine::ui::Control*>(vital_hud),
                                       static_cast<const engine::ui::Control*>(tracked_quest_hud),
                                       static_cast<const engine::ui::Control*>(sundial_hud)})
    if (shown(c)) panels.push_back(c->global_rect().moved(-origin));
  // The same index serves sign_rect and show_sign, so the count is taken from the view's own list
  // of sign points.
  const std::size_t signs = view3d->sign_points().size();
  for (std::size_t i = 0; i < signs; ++i) {
    const std::optional<Rect2> words = view3d->sign_rect(i);
    // A sign without a rectangle keeps this value and is passed on as clear.
    bool clear = true;
    if (words)
      for (const Rect2& r : panels) clear = clear && !overlaps(*words, r);
    // Called for each sign with either result, so a sign held back by a panel returns once the
    // panel is out of its way.
    view3d->show_sign(i, clear);
  }
}

}  // namespace vellmar
