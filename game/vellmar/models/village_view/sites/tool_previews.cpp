// The tools' screen-space previews (a planned road, a field being aimed at, filled or cleared),
// the water mill's chest markers, and the arrows and hit numbers of fights.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/models/village_view/sites/tool_overlay.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::vec2;
// Draws the tool previews that lie over the picture and keeps the small 3D nodes of chest markers,
// arrows and hit numbers. draw picks the road or the field layer from the flags update_overlay has
// set, and both project ground points from mark_vertex to the screen. Chest markers are synced
// from the list of eligible chests and picked by screen distance. Fight signals add entries to
// `arrows` and `numbers`; update_effects then moves them each frame and removes their nodes when
// their time is up.
engine::Color hex(std::uint32_t rgba) { return engine::Color::rgba8(rgba); }
engine::Color rgb(std::uint32_t rgb) { return engine::Color::rgb8(rgb); }

}  // namespace

// Speed factor for the effects. A playback of zero or less counts as 1, so arrows and numbers
// still run to their end instead of hanging in the air.
double ToolOverlay::playback() const {
  const double p = view_ && view_->world_ ? view_->world_->playback : 1.0;
  return p > 0.0 ? p : 1.0;
}

// A view outside a scene tree (headless runs) counts as shown while it is set visible.
bool ToolOverlay::shown() const {
  if (!view_) return false;
  return view_->is_inside_tree() ? view_->is_visible_in_tree() : view_->visible();
}

// The road preview wins if both flags are set; with neither set nothing is drawn.
void ToolOverlay::draw(engine::ui::Canvas& c) const {
  if (road_overlay) {
    draw_road_preview(c);
  } else if (field_overlay) {
    draw_field_preview(c);
  }
}

void ToolOverlay::draw_road_preview(engine::ui::Canvas& c) const {
  if (!view_ || !view_->world_ || !view_->terrain) return;
  const World& w = *view_->world_;
  const RoadPlan& plan = w.road;
  // A point that cannot be projected is put far off the picture instead of being dropped, so an
  // outline keeps its four corners and the path keeps one point per cell.
  auto screen = [&](glm::vec3 p) {
    return view_->project({p.x, p.y, p.z}).value_or(vec2{-1e4f, -1e4f});
  };
  std::vector<vec2> path;
  int blocked_at = -1;
  for (int cell : w.preview_cells) {
    if (cell < 0) continue;
    std::vector<vec2> outline;
    for (MapPoint o : {MapPoint{-0.48, -0.48}, {0.48, -0.48}, {0.48, 0.48}, {-0.48, 0.48}})
      outline.push_back(screen(mark_vertex(cell, o)));
    engine::Color fill = hex(w.preview_ok ? 0x157a62ad : 0xb74737b0);
    // A blocked plan overrides the other colours: the blocking cell gets the strong one and the
    // remaining cells a weaker one. Without a block, previewed cells that are not part of the plan
    // get a colour of their own.
    if (plan.blocked >= 0) {
      fill = hex(cell == plan.blocked ? 0xc33729dd : 0xac762ba6);
    } else if (std::find(plan.cells.begin(), plan.cells.end(), cell) == plan.cells.end()) {
      fill = hex(0x327a9380);
    }
    c.polygon(outline, fill);
    // A wide dark line under a narrow pale one gives a dark border on both sides, so the outline
    // can be read on light and dark ground.
    c.polyline(outline, rgb(0x233b38), 3.0f, true);
    c.polyline(outline, rgb(0xfff2bc), 1.4f, true);
    // Negative cells are skipped, so positions in `path` can differ from those in preview_cells.
    // The index is taken before the push and therefore names the point about to be added.
    if (cell == plan.blocked) blocked_at = int(path.size());
    path.push_back(screen(mark_vertex(cell, {0.0, 0.0})));
  }
  if (path.size() >= 2) {
    c.polyline(path, rgb(0x233b38), 6.0f);
    c.polyline(path, rgb(0xfff2bc), 3.0f);
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The first and last points get large discs. A path of one cell is both, so it still shows a
    // large disc although no line was drawn.
    const float r = i == 0 || i + 1 == path.size() ? 7.0f : 3.0f;
    c.disc(path[i], r + 1.7f, rgb(0x233b38));
    c.disc(path[i], r, rgb(0xfff2bc));
  }
  // Drawn last so that the cross lies on top of the path and its discs.
  if (blocked_at >= 0) {
    const vec2 p = path[std::size_t(blocked_at)];
    c.disc(p, 10.0f, rgb(0xa72b21));
    c.polyline({p - vec2(4.0f, 4.0f), p + vec2(4.0f, 4.0f)}, rgb(0xfff2bc), 2.6f);
    c.polyline({p - vec2(4.0f, -4.0f), p + vec2(4.0f, -4.0f)}, rgb(0xfff2bc), 2.6f);
  }
}

void ToolOverlay::draw_field_preview(engine::ui::Canvas& c) const {
  if (!view_ || !view_->world_ || !view_->terrain) return;
  const World& w = *view_->world_;
  // The same test as in update_overlay, so the preview appears for the very target whose ground
  // mark was held back there.
  const bool aiming = w.tool_target >= Land::CELL_COUNT && w.preview_cells.empty();
  const int lot = aiming ? w.tool_target : (w.preview_cells.empty() ? -1 : w.preview_cells[0]);
  if (lot < 0) return;
  // Slightly less than half a lot: a quarter is 0.5 wide and a cell 1.0, so outlines of
  // neighbouring lots do not touch.
  const double half = lot >= Land::CELL_COUNT ? 0.23 : 0.48;
  const double lift = aiming ? 0.0 : 0.018;
  std::vector<vec2> outline;
  for (MapPoint o : {MapPoint{-half, -half}, {half, -half}, {half, half}, {-half, half}})
    outline.push_back(view_
                          ->project({mark_vertex(lot, o, lift).x, mark_vertex(lot, o, lift).y,
                                     mark_vertex(lot, o, lift).z})
                          .value_or(vec2{-1e4f, -1e4f}));
  if (!aiming) {
    // The fill appears only if a farm already stands on the lot; otherwise the outline alone is
    // drawn.
    if (w.sim && farm_at(*w.sim, lot) >= 0) c.polygon(outline, hex(0xb747377a));
    c.polyline(outline, rgb(0x543229), 3.5f, true);
    c.polyline(outline, rgb(0xfff2bc), 1.8f, true);
    return;
  }
  const bool valid = w.tool_valid;
  const bool flashing = valid && w.flash_cell == lot && w.flash_left > 0.0;
  const engine::Color ink = rgb(valid ? 0x205c46 : 0x7c302d);
  const engine::Color edge = rgb(flashing ? 0xffe39c : valid ? 0xaff9bd : 0xffaca0);
  c.polygon(outline, hex(valid ? 0x67d99049 : 0xd3544645));
  c.polyline(outline, ink, 3.6f, true);
  c.polyline(outline, edge, 1.8f, true);
  if (valid) return;
  const vec2 mid = (outline[0] + outline[2]) * 0.5f;
  // The cross grows with the lot's diagonal on screen but stays between 2.5 and 5. A diagonal of
  // 40 gives 4.2, and one of 60 would give 6.3 and is held at 5.
  const float s = std::clamp(0.105f * glm::length(outline[2] - outline[0]), 2.5f, 5.0f);
  // Two passes, the wide dark ink first and the narrow pale line over it; the colour itself tells
  // the passes apart when the width is chosen.
  for (const engine::Color& col : {ink, rgb(0xfff0d5)}) {
    const float width = col == ink ? 3.6f : 1.6f;
    c.polyline({mid - vec2(s, s), mid + vec2(s, s)}, col, width);
    c.polyline({mid - vec2(s, -s), mid + vec2(s, -s)}, col, width);
  }
}

// Markers of chests that are no longer eligible go first, then the remaining ones are made or
// moved. Calling it again with the same list creates nothing new and only refreshes colour and
// place.
void ToolOverlay::sync_mill_chest_markers(const std::vector<int>& eligible) {
  if (!view_) return;
  engine::World& w = view_->world3d;
  for (auto it = mill_chest_markers.begin(); it != mill_chest_markers.end();) {
    if (std::find(eligible.begin(), eligible.end(), it->first) != eligible.end()) {
      ++it;
      continue;
    }
    if (w.alive(it->second)) w.remove(it->second);
    it = mill_chest_markers.erase(it);
  }
  for (int chest : eligible) {
    auto model = view_->construction_view.installed.find(chest);
    // A chest whose model is not standing gets no new marker, and one it already has stays where
    // it was.
    if (model == view_->construction_view.installed.end() || !w.alive(model->second)) continue;
    // A new map entry starts with id 0, which is not a live node, so the test below makes the
    // label. The same path replaces a label that has been removed elsewhere.
    engine::NodeId& marker = mill_chest_markers[chest];
    if (!w.alive(marker)) {
      engine::Node3D n;
      n.kind = engine::Node3D::Kind::LABEL;
      n.name = "ChestMarker";
      n.parent = view_->root;
      n.layers = engine::LAYER_OVERLAYS;
      n.shadow = engine::ShadowCasting::OFF;
      n.label.text = "◆";
      n.label.font_size = 22.0f;
      n.label.pixel_size = 0.008f;
      n.label.billboard = true;
      n.label.depth_test = false;
      marker = w.add(std::move(n));
    }
    // Above the middle of the chest's world bounds.
    const engine::Node3D* m = w.node(model->second);
    const engine::Mat4 g = w.global_transform(model->second);
    engine::Vec3 mid{g.m[12], g.m[13], g.m[14]};
    if (m->mesh) {
      const engine::Aabb& b = m->mesh->bounds();
      float top = -1e9f;
      engine::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      // The bits of k choose the corner: 5 is binary 101, so it takes max x, min y and max z. All
      // eight are transformed because a turned model's highest or outermost corner need not come
      // from b.max.
      for (int k = 0; k < 8; ++k) {
        const engine::Vec3 q{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                             k & 4 ? b.max.z : b.min.z};
        const engine::Vec3 p{g.m[0] * q.x + g.m[4] * q.y + g.m[8] * q.z + g.m[12],
                             g.m[1] * q.x + g.m[5] * q.y + g.m[9] * q.z + g.m[13],
                             g.m[2] * q.x + g.m[6] * q.y + g.m[10] * q.z + g.m[14]};
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        top = std::max(top, p.y);
      }
      mid = {(lo.x + hi.x) / 2.0f, top, (lo.z + hi.z) / 2.0f};
    }
    engine::Node3D* n = w.node(marker);
    n->label.color = rgb(chest == mill_chest_focus ? 0xffe08a : 0x82ebb9);
    w.set_transform(marker, engine::translation({mid.x, mid.y + 0.11f, mid.z}));
  }
}

int ToolOverlay::pick_mill_chest_marker(vec2 at) const {
  int best = -1;
  // Squared distance, so a marker has to be less than 12 away from the pointer. On a tie the lower
  // chest number stays, since the map is walked in order.
  float best_d = 144.0f;
  for (const auto& [chest, marker] : mill_chest_markers) {
    if (!view_->world3d.alive(marker)) continue;
    const engine::Mat4 g = view_->world3d.global_transform(marker);
    const auto p = view_->project({g.m[12], g.m[13], g.m[14]});
    if (!p) continue;
    const float d = glm::dot(*p - at, *p - at);
    if (d < best_d) best_d = d, best = chest;
  }
  return best;
}

// A hidden view gets neither sound nor arrow. Close attacks only play their cue; ranged ones also
// send an arrow from attacker to target.
void ToolOverlay::projectile(const engine::Value& a, const engine::Value& b, bool ranged) {
  if (!shown()) return;
  const MapPoint pa{engine::get_real(a, "x"), engine::get_real(a, "y")};
  const glm::vec3 from{float(pa.x), float(view_->actor_height(pa) + 0.24), float(pa.y)};
  if (cue) cue(ranged ? "bow_release" : "blade_swing", from);
  if (!ranged) return;
  const MapPoint pb{engine::get_real(b, "x"), engine::get_real(b, "y")};
  const glm::vec3 to{float(pb.x), float(view_->actor_height(pb) + 0.2), float(pb.y)};
  // The arrow mesh is built on the first shot and shared by later ones. Its long side lies along
  // z, which is the axis update_effects turns into the flight direction.
  if (!arrow_mesh_) {
    VillageMesh kit;
    kit.box(0.0f, -0.014f, 0.0f, 0.028f, 0.028f, 0.27f, color_hex("#714e32"));
    arrow_mesh_ = engine_mesh(kit.commit(), view_->paints_);
  }
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "Arrow";
  n.parent = view_->root;
  n.mesh = arrow_mesh_;
  n.shadow = engine::ShadowCasting::OFF;
  arrows.push_back({view_->world3d.add(std::move(n)), from, to, 0.0});
  // A step of zero moves nothing on, but it puts the new arrow at its start and turns it at once,
  // before the next frame update.
  update_effects(0.0);
}

void ToolOverlay::hit_number(const engine::Value& target, int amount) {
  if (!shown()) return;
  const MapPoint p{engine::get_real(target, "x"), engine::get_real(target, "y")};
  const double ground = view_->actor_height(p);
  const glm::vec3 at{float(p.x), float(ground + 0.32), float(p.y)};
  const bool armour = engine::get_text(target, "body") == "armor";
  if (cue) cue(armour ? "armor_hit" : "body_hit", at);
  // The star faces the view's camera; the view's world plays its fade.
  Slash::impact(view_->world3d, view_->root, {at.x, at.y, at.z}, armour ? 1 : 0, false,
                Slash::DEFAULT_ROLL, &view_->camera);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::LABEL;
  n.name = "HitNumber";
  n.parent = view_->root;
  n.layers = engine::LAYER_OVERLAYS;
  n.shadow = engine::ShadowCasting::OFF;
  // Uses the real minus sign rather than a hyphen, so an amount of 7 reads as −7.
  n.label.text = "\u2212" + std::to_string(amount);
  n.label.pixel_size = 0.004f;
  n.label.font_size = 26.0f;
  n.label.color = rgb(0xffe1a2);
  n.label.outline = 4.0f;
  n.label.outline_color = rgb(0x733d2e);
  const glm::vec3 start{at.x, float(ground + 0.4), at.z};
  n.transform = engine::translation({start.x, start.y, start.z});
  numbers.push_back({view_->world3d.add(std::move(n)), start, 0.0, HIT_SECONDS, 0.28, rgb(0xffe1a2),
                     rgb(0x733d2e)});
}

void ToolOverlay::update_effects(double dt) {
  if (!view_) return;
  engine::World& w = view_->world3d;
  // A negative frame time counts as zero, so effects never run backwards. Twice the playback
  // halves the time an arrow needs.
  const double step = std::max(0.0, dt) * playback();
  std::erase_if(arrows, [&](Flight& f) {
    // `t` runs from 0 to 1 over the flight: a step of 0.07 seconds adds 0.2. The entry is dropped
    // at 1, or earlier if its node has already gone.
    f.t += step / ARROW_SECONDS;
    if (f.t >= 1.0 || !w.alive(f.node)) {
      if (w.alive(f.node)) w.remove(f.node);
      return true;
    }
    const float t = float(f.t), pi = std::numbers::pi_v<float>;
    // A straight line from start to target with a sine arch on top, 0.46 high at half way and zero
    // at both ends.
    const glm::vec3 p =
        f.from + (f.to - f.from) * t + glm::vec3(0.0f, 0.46f * std::sin(pi * t), 0.0f);
    // The derivative of the position above, so the arrow points along its path, upwards at first
    // and downwards at the end. If the arch changes, this has to change with it.
    const glm::vec3 tangent =
        (f.to - f.from) + glm::vec3(0.0f, 0.46f * pi * std::cos(pi * t), 0.0f);
    engine::Mat4 turn;
    const float flat = std::hypot(tangent.x, tangent.z);
    // An arrow going straight up or down has no heading on the map, so it keeps the default turn.
    if (glm::length(tangent) > 1e-4f && flat > 1e-4f) {
      const float yaw = std::atan2(tangent.x, tangent.z);
      // A positive turn about x tips the z axis downwards, so a climbing arrow needs a negative
      // pitch. The pitch is applied first and the yaw after it.
      const float pitch = -std::atan2(tangent.y, flat);
      turn = engine::multiply(engine::rotation(yaw, {0.0f, 1.0f, 0.0f}),
                              engine::rotation(pitch, {1.0f, 0.0f, 0.0f}));
    }
    w.set_transform(f.node, engine::multiply(engine::translation({p.x, p.y, p.z}), turn));
    return false;
  });
  auto fade = [&](std::vector<Rising>& list) {
    std::erase_if(list, [&](Rising& r) {
      r.t += step / r.seconds;
      engine::Node3D* n = w.node(r.node);
      if (r.t >= 1.0 || !n) {
        if (n) w.remove(r.node);
        return true;
      }
      // Text and outline fade together while the number rises: at t = 0.25 the alpha is 0.75 and
      // the number has climbed 0.07.
      const float left = float(1.0 - r.t);
      n->label.color = {r.color.r, r.color.g, r.color.b, left};
      n->label.outline_color = {r.outline.r, r.outline.g, r.outline.b, left};
      w.set_transform(r.node, engine::translation({r.at.x, r.at.y + float(r.rise * r.t), r.at.z}));
      return false;
    });
  };
  fade(numbers);
}

}  // namespace vellmar
