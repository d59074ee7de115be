// The merchant fleet's consign tags, laid out clear of the heads-up display, and the boats'
// picking under the pointer.
#include <algorithm>
#include <optional>

#include "engine/render/camera.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/models/village_view/river/merchant_fleet.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::Rect2;
using engine::ui::vec2;

constexpr float HUD_GROWTH = 3.0f, TAG_GAP = 2.0f;

bool overlap(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

}  // namespace

vec2 MerchantFleet::_view_offset() const {
  return view ? view->global_rect().position - global_rect().position : vec2{0.0f};
}

std::vector<Rect2> MerchantFleet::_hud_rects() const {
  std::vector<Rect2> out;
  if (!hud) return out;
  const vec2 origin = global_rect().position;
  for (std::size_t i = 0; i < hud->child_count(); ++i) {
    auto* child = dynamic_cast<engine::ui::Control*>(hud->child(i));
    if (!child || child == parent()) continue;
    // The scene's own children: their own flags say whether they show.
    if (auto* layer = dynamic_cast<HudMotionLayer*>(child); layer && layer->widget) {
      if (!layer->visible()) continue;
      child = layer->widget;
    }
    if (!child->visible()) continue;
    const Rect2 r{child->global_rect().position - origin, child->global_rect().size};
    // An overlay over the whole layer (the quest waypoint's) is no panel to step around: every
    // tag would be pushed off the top.
    if (r.position.x <= 0.0f && r.position.y <= 0.0f && r.end().x >= size().x &&
        r.end().y >= size().y)
      continue;
    out.push_back(r.grown(HUD_GROWTH));
  }
  return out;
}

void MerchantFleet::_lay_out_tags(bool show_labels) {
  std::vector<Rect2> occupied = _hud_rects();
  const vec2 layer = size();
  const engine::Value& fleet = sim->fleet;
  for (std::size_t b = 0; b < boats.size() && b < fleet.size(); ++b) {
    engine::ui::Button* tag = boats[b].bubble;
    Ferry& skiff = *boats[b].model;
    const engine::Vec3 at = engine::translation_of(view->world3d.global_transform(skiff.node));
    const std::optional<vec2> seen = view->project({at.x, at.y + TAG_RISE, at.z});
    const vec2 anchor = seen ? *seen + _view_offset() : vec2{-1.0f};
    const bool inside =
        seen && anchor.x >= 0.0f && anchor.y >= 0.0f && anchor.x <= layer.x && anchor.y <= layer.y;
    if (!show_labels || !skiff.visible() || !Harbor::moored(*sim, fleet[b]) || !inside) {
      tag->hide();
      continue;
    }
    const vec2 size = glm::max(tag->combined_minimum_size(), tag->size());
    Rect2 r{{anchor.x - size.x / 2.0f, anchor.y - TAG_GAP - size.y}, size};
    r.position.x = std::clamp(r.position.x, 0.0f, std::max(0.0f, layer.x - size.x));
    r.position.y = std::clamp(r.position.y, 0.0f, std::max(0.0f, layer.y - size.y));
    // Lifted above whatever it would cover, in order; not clamped again, so a tag may leave
    // the top of the layer rather than cover the display.
    for (const Rect2& other : occupied) {
      if (overlap(r, other)) r.position.y = other.position.y - TAG_GAP - size.y;
    }
    tag->set_size(size);
    tag->set_position(r.position);
    tag->show();
    occupied.push_back(r);
  }
}

int MerchantFleet::boat_at(vec2 point) const {
  if (!view || view_life_.expired()) return -1;
  const vec2 s = view->size();
  if (s.x <= 1.0f || s.y <= 1.0f) return -1;
  const vec2 local = point - _view_offset();
  engine::PickQuery query;
  query.ray = engine::screen_ray(view->camera, {local.x, local.y}, s.x, s.y);
  query.max_distance = 100.0f;
  query.back_faces = true;
  const std::optional<engine::PickHit> hit = view->world3d.pick(query);
  if (!hit) return -1;
  const engine::PickBody* body = view->world3d.picking.body(hit->handle);
  return body && body->has_tag("merchant") ? int(body->id) : -1;
}

}  // namespace vellmar
