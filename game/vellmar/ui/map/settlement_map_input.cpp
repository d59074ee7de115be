// The map page's camera: framing by zoom and pan, zooming about a point, the pan's bounds and the
// focus on the quest route; picking a place, a label or ground; and the mouse, touch and pad.
#include <algorithm>
#include <cmath>

#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"

namespace vellmar {

using engine::ui::vec2;

namespace {

// Infinite when one point is NO_TAP, so a cleared tap origin fails each "< TAP_SLOP" test.
float distance(vec2 a, vec2 b) { return glm::length(a - b); }

}  // namespace

// --- Framing -------------------------------------------------------------------------------

float SettlementMap::pixels_per_unit() const {
  // Page pixels per world unit at zoom 1. It reads atlas_ unchecked, so callers test that first.
  const vec2 s = size();
  return s.y / std::max(1e-3f, atlas_->fit_height({s.x, s.y}));
}

void SettlementMap::frame_camera() {
  const vec2 s = size();
  if (!atlas_ || !shown.camera || s.x < 2.0f || s.y < 2.0f) return;
  const vec2 view{std::round(s.x), std::round(s.y)};
  const float ppu = pixels_per_unit();
  // Starts from the atlas's own camera on each call, so repeated framings add up no error; zoom
  // and pan hold the whole state.
  engine::Camera cam = atlas_->camera;
  const engine::Vec3 right = engine::camera_right(cam), up = engine::camera_up(cam);
  const engine::Vec3 forward = engine::camera_forward(cam);
  // Pan is in page pixels and moves the map, so the camera goes the other way: with 10 pixels a
  // unit, zoom 2 and pan.x 40, it shifts 40 / 20 = 2 units left. Page y runs down, hence +up for a
  // positive pan.y.
  cam.target = atlas_->center + (right * -pan.x + up * pan.y) * (1.0f / (ppu * zoom));
  cam.position = cam.target - forward * BACK;
  cam.ortho_height = atlas_->fit_height({s.x, s.y}) / zoom;
  // The labels and pick_at read the camera and size from here, so they are stored before the
  // redraw.
  shown.camera = cam;
  shown.view_size = view;
  shown.zoom = zoom;
  if (quest_card->visible()) shown.quest_card = quest_card->rect();
  picture->camera = cam;
  picture->request_picture();
  labels->redraw();
  fan_preview(s);
  ++camera_frames;
}

void SettlementMap::bound_pan(bool stick) {
  const vec2 half = size() * 0.5f;
  // At zoom z the map overhangs the page by half * (z - 1) on each side: nothing at zoom 1, 800 px
  // at zoom 3 on an 800 px page. The stick may go half a page further, so that even the map's edge
  // can reach the centre, where the pad picks.
  const vec2 reach = stick ? half * zoom : half * (zoom - 1.0f);
  pan = glm::clamp(pan, -reach, reach);
}

void SettlementMap::zoom_at(float factor, vec2 point) {
  const float before = zoom;
  zoom = std::clamp(zoom * factor, MIN_ZOOM, MAX_ZOOM);
  // Keeps the ground under `point` still: doubling from zoom 1 with no pan about (100, 0) gives
  // pan -100, and the spot drawn at 200 lands on 100 again. The ratio uses the clamped zoom, so at
  // a limit it is 1 and the pan stays.
  pan = point - (point - pan) * (zoom / before);
  bound_pan();
  frame_camera();
}

void SettlementMap::focus_goal() {
  const vec2 s = size();
  if (!atlas_ || !shown.camera || !shown.goal || s.x < 2.0f || s.y < 2.0f) return;
  std::vector<engine::Vec3> points = shown.route;
  if (points.empty()) points.push_back(shown.goal_point);
  const engine::Camera& cam = atlas_->camera;
  const engine::Vec3 right = engine::camera_right(cam), down = -engine::camera_up(cam);
  vec2 lo{1e30f}, hi{-1e30f};
  for (const engine::Vec3& p : points) {
    const engine::Vec3 d = p - atlas_->center;
    // Measured along the page's axes, right and down, so the box matches what is seen and not the
    // ground's x and z.
    const vec2 flat{engine::dot(d, right), engine::dot(d, down)};
    lo = glm::min(lo, flat);
    hi = glm::max(hi, flat);
  }
  const float ppu = pixels_per_unit();
  const vec2 extent = (hi - lo) * ppu;
  // The route fills at most 76% of the width and 68% of the height. On 800 x 460, an extent of 200
  // x 100 px gives min(3.04, 3.13) = 3.04. A lone goal has no extent; the floor of 1 px avoids
  // dividing by zero and the clamp then gives FOCUS_MAX_ZOOM.
  zoom = std::clamp(
      std::min(0.76f * s.x / std::max(1.0f, extent.x), 0.68f * s.y / std::max(1.0f, extent.y)),
      MIN_ZOOM, FOCUS_MAX_ZOOM);
  pan = -(lo + hi) * 0.5f * ppu * zoom;
  bound_pan();
  frame_camera();
}

// --- Picking -------------------------------------------------------------------------------

MapPoint SettlementMap::local_point(const std::string& region, engine::Vec3 p) const {
  // Inverts the region's placement: the images of its origin and two unit steps give a 2 x 2
  // system in x and z, solved by Cramer's rule. With steps (2, 0) and (0, 2), an offset of (6, 4)
  // gives (3, 2).
  const engine::NodeId node = atlas_->region_named(region);
  const engine::Vec3 o = atlas_->world_point(node, {0.0f, 0.0f});
  const engine::Vec3 ex = atlas_->world_point(node, {1.0f, 0.0f}) - o;
  const engine::Vec3 ez = atlas_->world_point(node, {0.0f, 1.0f}) - o;
  const engine::Vec3 d = p - o;
  const float det = ex.x * ez.z - ex.z * ez.x;
  // Flattened axes have no inverse; pick_at skips a region that answers NaN.
  if (std::abs(det) < 1e-9f) return {NAN, NAN};
  return {double((d.x * ez.z - d.z * ez.x) / det), double((ex.x * d.z - ex.z * d.x) / det)};
}

void SettlementMap::pick_at(vec2 point) {
  if (!host_ || !atlas_ || !shown.camera || fan->visible()) return;
  const vec2 s = size();
  if (s.x < 1.0f || s.y < 1.0f) return;
  const vec2 view = shown.view_size;
  // The camera works in the rounded view size, so the page point is scaled to it; the labels below
  // still take the page point.
  const vec2 q = point * view / s;
  const engine::Camera& cam = *shown.camera;
  // The nearest pin, then a drawn label over it.
  const AtlasPlaceRecord* pin = nullptr;
  // Ten page pixels, in view pixels. It shrinks to the nearest pin so far, and on a tie the
  // earlier one stays.
  float best = 10.0f * view.y / s.y;
  for (const AtlasPlaceRecord& place : shown.landmarks) {
    engine::Vec2 at;
    if (!engine::world_to_screen(cam, place.anchor, view.x, view.y, at)) continue;
    const float d = distance({at.x, at.y}, q);
    if (d < best) {
      best = d;
      pin = &place;
    }
  }
  if (const AtlasPlaceRecord* label = labels->place_at(point)) pin = label;
  if (pin) {
    const std::string region =
        pin->region == "city" || pin->region == "coast" ? pin->region : "village";
    host_->start_atlas_trip(region, {pin->map_point.x, pin->map_point.y}, true);
    return;
  }
  // Open ground: where the ray meets the ground plane, tested in each region's coordinates.
  const engine::Ray ray = engine::screen_ray(cam, {q.x, q.y}, view.x, view.y);
  if (std::abs(ray.direction.y) < 1e-6f) return;
  const float t = -ray.origin.y / ray.direction.y;
  if (t < 0.0f) return;
  const engine::Vec3 hit = ray.at(t);
  // The first region to claim the point wins, so the order matters.
  for (const char* region : {"village", "coast", "city"}) {
    const MapPoint p = local_point(region, hit);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    bool inside = false;
    if (std::string_view(region) == "village") {
      inside = p.x >= 0 && p.x < Land::W && p.y >= 0 && p.y < Land::H;
    } else if (std::string_view(region) == "coast") {
      const double off = std::abs(p.x - Coast::path_x(p.y));
      // A strip along the path, narrower beyond -7.5: 2 units off the path counts at y = 0 but not
      // at y = -20.
      inside = p.y >= -43.0 && p.y <= 12.0 && off <= (p.y < -7.5 ? 1.7 : 4.0);
    } else {
      const long cx = std::lround(p.x), cy = std::lround(p.y);
      // The city's rectangle, plus a three-cell strip that runs out past its y = 0 edge: (55.3,
      // -4.2) rounds to cell (55, -4) and is accepted.
      inside = (p.x >= 0 && p.x < 88 && p.y >= 0 && p.y < 64) ||
               (cx >= 54 && cx <= 56 && cy >= -10 && cy <= 12);
    }
    if (inside) {
      host_->start_atlas_trip(region, p, false);
      return;
    }
  }
}

// --- Mouse ---------------------------------------------------------------------------------

void SettlementMap::_gui_input(engine::InputEvent& e) {
  bool handled = false;
  if (e.type == engine::InputType::MOUSE_BUTTON) {
    if ((e.button == engine::MOUSE_BUTTON_WHEEL_UP ||
         e.button == engine::MOUSE_BUTTON_WHEEL_DOWN) &&
        e.pressed) {
      // Zooming bounds the pan and frames the camera itself: once per notch.
      zoom_at(e.button == engine::MOUSE_BUTTON_WHEEL_UP ? ZOOM_STEP : 1.0f / ZOOM_STEP,
              e.position - size() * 0.5f);
      accept_event();
      return;
    } else if (e.button == engine::MOUSE_BUTTON_LEFT && e.pressed) {
      tap_origin = e.position;
      dragging = true;
      handled = true;
    } else if (e.button == engine::MOUSE_BUTTON_LEFT) {
      // The pick waits for the release, so a press can still turn into a drag; a cancelled release
      // only ends the drag.
      if (dragging && !e.canceled && distance(e.position, tap_origin) < TAP_SLOP)
        pick_at(e.position);
      dragging = false;
      handled = true;
    }
  } else if (e.type == engine::InputType::MOUSE_MOTION && dragging && (e.button_mask & 1)) {
    // Forgets the origin for good, so a drag that returns to its start is no tap. Shorter moves
    // pan too.
    if (distance(e.position, tap_origin) >= TAP_SLOP) tap_origin = vec2(NO_TAP);
    pan += e.relative;
    handled = true;
  }
  if (!handled) return;
  accept_event();
  bound_pan();
  frame_camera();
}

// --- Touch ---------------------------------------------------------------------------------

void SettlementMap::direct_touch(engine::InputEvent& e) {
  if (e.type == engine::InputType::SCREEN_TOUCH && e.pressed) {
    if (e.canceled) return;
    // Only a finger that lands alone can tap; a second one clears the origin for both.
    tap_origin = touches.empty() ? e.position : vec2(NO_TAP);
    // A third finger is not stored, so its drags and its release do nothing to the map.
    if (touches.size() < 2) touches[e.index] = e.position;
    return;
  }
  if (e.type == engine::InputType::SCREEN_TOUCH) {
    const bool tracked = touches.count(e.index) > 0;
    if (!e.canceled && tracked && distance(e.position, tap_origin) < TAP_SLOP) pick_at(e.position);
    tap_origin = vec2(NO_TAP);
    touches.erase(e.index);
    return;
  }
  if (e.type != engine::InputType::SCREEN_DRAG) return;
  auto it = touches.find(e.index);
  if (it == touches.end()) return;
  if (distance(e.position, tap_origin) >= TAP_SLOP) tap_origin = vec2(NO_TAP);
  const vec2 before = it->second;
  it->second = e.position;
  if (touches.size() == 1) {
    pan += e.position - before;
    bound_pan();
    frame_camera();
    return;
  }
  vec2 other{0.0f};
  // With two fingers held, finds the one that did not move.
  for (const auto& [finger, at] : touches) {
    if (finger != e.index) other = at;
  }
  const float d0 = distance(before, other), d1 = distance(e.position, other);
  // Fingers almost touching would give a huge or undefined ratio; the new position is already
  // stored for the next move.
  if (d0 > 1.0f) {
    // One finger's step moves the midpoint by half. Panning by that first, then zooming about the
    // new midpoint, keeps the same ground between the fingers; 100 px apart growing to 150 zooms
    // by 1.5.
    pan += (e.position - before) * 0.5f;
    zoom_at(d1 / d0, (e.position + other) * 0.5f - size() * 0.5f);
  }
}

// --- Pad -----------------------------------------------------------------------------------

bool SettlementMap::handle_pad_button(int button, bool pressed) {
  if (button == engine::PAD_BUTTON_X || button == engine::PAD_BUTTON_RIGHT_STICK) {
    if (pressed) pick_at(size() * 0.5f);
    // The release is claimed as well, though only the press acts.
    return true;
  }
  if (button == engine::PAD_BUTTON_LEFT_SHOULDER || button == engine::PAD_BUTTON_RIGHT_SHOULDER) {
    if (pressed)
      zoom_at(button == engine::PAD_BUTTON_LEFT_SHOULDER ? 1.0f / ZOOM_STEP : ZOOM_STEP,
              {0.0f, 0.0f});
    return true;
  }
  return false;
}

bool SettlementMap::pan_with_stick(glm::vec2 offset) {
  // The view follows the stick, so the map slides the opposite way.
  pan -= offset;
  bound_pan(true);
  frame_camera();
  return true;
}

std::optional<glm::vec2> SettlementMap::pad_click_position() {
  // The page centre in global coordinates, the same spot handle_pad_button picks in page
  // coordinates.
  const engine::ui::Rect2 r = global_rect();
  return r.position + r.size * 0.5f;
}

}  // namespace vellmar
