// The village view's shell: its world and picture, the camera over the world layer, the clock's
// light, fog and weather, and the per-frame mirror of the village.
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "engine/render/utf8.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/characters/actor/avatar_body.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/coast/coastal_beacon.hpp"
#include "game/vellmar/terrain/ground_flora.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {

using engine::ui::vec2;

// Keeps a 3D world in step with the village and draws it into a picture that this control then
// shows. The constructor builds nodes, paints and helpers; start ties the view to a map layer, and
// sync does nothing until that layer has a village. A sync brings terrain, props, light, goods and
// construction up to date, then fits the camera, then updates the figures and overlays that depend
// on it. render_picture draws the world into scene_target, and _draw paints that target, through
// the sun shaft paint when shafts are on. land_stamp_ and surface_state decide whether the terrain
// is rebuilt.
VillageView::VillageView() : IsometricView("IsometricView") {
  // Both lights must exist before the next lines, because sun() and moon() index this list
  // directly.
  world3d.lights.resize(2);
  VillageLighting::studio(world3d.environment, sun());
  VillageLighting::add_moon(moon(), sun());
  world3d.environment.transparent_background = true;
  engine::Node3D r;
  r.name = "Root";
  root = world3d.add(std::move(r));
  engine::Node3D t;
  t.name = "Terrain";
  t.parent = root;
  terrain_root_ = world3d.add(std::move(t));
  engine::Node3D p;
  p.name = "Props";
  p.parent = root;
  props = world3d.add(std::move(p));
  _setup_crowd();
  _setup_preview();
  resource_batches.attach(world3d, root);
  _setup_cutaway();
  // The grass set is read at the time of each call, so meshes added to it after construction count
  // too.
  resource_batches.casts_shadow = [this](const std::shared_ptr<engine::Mesh>& mesh) {
    return !grass_meshes_.contains(mesh.get());
  };
  stage_ = std::make_unique<TerrainNodes>(world3d, terrain_root_, paints_);
  goods = std::make_unique<FieldGoods>(world3d, root, paints_);
  terrain = std::make_unique<Terrain>();
  terrain->stage = stage_.get();
  auto rain_paint = paints_.program("rain");
  rain_paint->blend = engine::BlendMode::ALPHA;
  // Streaks blend over the scene without writing depth, so they do not cut holes in one another.
  rain_paint->depth_write = false;
  rain_paint->cull = engine::CullMode::NONE;
  // The batch holds this same material as const; rain.paint is the writable handle through which
  // update_at sets its parameters.
  rain.paint = rain_paint;
  rain.build(world3d, root, rain_paint);
  shaft_paint_ = paints_.post("sun_shafts");
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.near_plane = 1.0f;
  camera.far_plane = 120.0f;
  add_to_group(game::WorldPicture::GROUP);
  mailbox.build(world3d, root, paints_);
  work_progress = add_child(std::make_unique<WorkProgress>());
  // The picture takes the quality on its next draw.
  viewport.setup([](const game::ViewportQuality&) {});
}

// The flag falls before the members are destroyed. Pointers from life() expire later, when alive_
// itself goes, so a holder that locks one in between reads false.
VillageView::~VillageView() { *alive_ = false; }

// Keeps the address of world, which must therefore outlive the view's use of it. With
// prepare_terrain false the costly first build is left to a later rebuild_initial or sync.
void VillageView::start(World& world, bool prepare_terrain) {
  // The picture fills the map frame above the map layer and lets the pointer through.
  world_ = &world;
  set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(engine::ui::MouseFilter::IGNORE);
  set_z_index(1);
  if (world.sim) terrain->land = &world.sim->land;
  construction_view.start(*this);
  tools.start(*this);
  // The arrows' release and the hits' thud sound where they are drawn.
  tools.cue = [this](std::string_view id, glm::vec3 at) { cue_at(id, root, {at.x, at.y, at.z}); };
  beacon.enter(world3d, engine_mesh(coastal_beacon::tower(), paints_),
               paints_.program("beacon_smoke"));
  _connect_signals();
  if (prepare_terrain) sync(0.0, 0.0);
}

// Undoes the map's diamond projection: the sum of the scaled axes gives x and their difference
// gives z. The map point (32, 0) becomes (0.5, 0, -0.5), and (0, 18.475) becomes (0.5, 0, 0.5).
engine::Vec3 VillageView::grid_point(vec2 point) {
  const double a = point.x / HALF_X, b = point.y / HALF_Y;
  return {float((a + b) / 2.0), 0.0f, float((b - a) / 2.0)};
}

// Derives the camera entirely from the control's size and the map layer's pan and zoom, so it can
// be called between syncs. A size of one pixel or less leaves the old camera in place.
void VillageView::sync_camera() {
  const vec2 s = size();
  if (s.x <= 1.0f || s.y <= 1.0f || !world_) return;
  const double scale = world_->scale > 0.0 ? world_->scale : 1.0;
  // A map step of 32 pixels spans 0.7071 world units, and 0.7071 * 45.25 = 32, which keeps the
  // models on the map's cells. At scale 1 a height of 900 pixels shows 19.89 units. The rounding
  // matches the target height in render_picture.
  camera.ortho_height = float(std::round(s.y) / (scale * PIXELS_PER_UNIT));
  // Takes the middle of the control back through pan and zoom: with a width of 1600, a position of
  // 200 and scale 2, x is (800 - 200) / 2 = 300.
  const vec2 centre{float((s.x / 2.0 - world_->position.x) / scale),
                    float((s.y / 2.0 - world_->position.y) / scale)};
  const engine::Vec3 aim = grid_point(centre);
  camera.target = aim;
  // Equal offsets on the three axes give the isometric angle. The distance of 34.64 does not
  // change sizes in an orthographic view, but the fog is measured from it.
  camera.position = aim + engine::Vec3{20.0f, 20.0f, 20.0f};
  camera.up = {0.0f, 1.0f, 0.0f};
  update_atmosphere(camera, aim);
}

// Takes the camera as a parameter, so another shot can have its fog, shafts and rain fitted to it.
// The night tint comes from last_night, which the latest sync stored.
void VillageView::update_atmosphere(const engine::Camera& shot, engine::Vec3 aim) {
  if (!world_ || !world_->sim) return;
  const Village& v = *world_->sim;
  const int season = int(Calendar::season(v.day));
  const double strength = precipitation_strength(v);
  const bool snow = season == 3;
  // Snow counts as less than half as wet: a strength of 0.5 gives 0.22. Fog and pasture use this
  // value, while the shafts and the streaks take the full strength.
  const double wet = snow ? strength * 0.44 : strength;
  const vec2 s = size();
  shafts_on = shafts.update_light(v.clock, strength);
  if (shafts_on) shafts.align_camera(shot, s.y > 0 ? s.x / s.y : 1.0f, aim);
  if (terrain_built_) terrain->set_pasture_weather(season, wet);
  VillageLighting::configure_fog(world3d.environment, engine::length(shot.position - aim), wet,
                                 last_night);
  rain.update_at(world3d, aim, water_clock, strength, snow);
  // Snow wets neither water nor goods, so both get 0 here although wet is above 0.
  stage_->water_paint().set("rainfall", engine::ShaderParam::real(snow ? 0.0f : float(wet)));
  goods->set_rainfall(snow ? 0.0 : wet);
  stage_->set_clock(water_clock);
}

void VillageView::_apply_terrain_changes() {
  const Village& v = *world_->sim;
  terrain->land = &v.land;
  if (!terrain_built_) {
    // The first build at once: every chunk of the land and its apron.
    InitialBuild build = terrain->rebuild_initial(v.land);
    // The loop blocks until the build is finished; rebuild_initial is the way to spread the same
    // work over frames.
    while (!build.resume()) {
    }
    terrain_built_ = true;
    surface_state = v.land.ground;
    land_stamp_ = v.land.revision;
    ++counters.terrain_builds;
    return;
  }
  // The revision is the cheap test. It is stamped before the ground is compared, so a revision
  // that left the ground alone costs one comparison and no rebuild.
  if (v.land.revision == land_stamp_) return;
  land_stamp_ = v.land.revision;
  if (v.land.ground == surface_state) return;
  // The old ground has to be copied out before surface_state is overwritten below, because rebuild
  // is given both the new land and the previous state.
  const std::vector<int> previous(surface_state.begin(), surface_state.end());
  terrain->rebuild(v.land, previous);
  surface_state = v.land.ground;
  ++counters.terrain_builds;
}

// One frame of mirroring, in an order that matters: terrain before props, light before the
// camera's fog, the camera before the figures. Negative dt is cut to 0 for the water clock,
// construction and the 3D world.
void VillageView::sync(double dt, double remainder) {
  if (!world_ || !world_->sim) return;
  const Village& v = *world_->sim;
  _sync_starter_chest(dt);
  water_clock += std::max(0.0, dt);
  // Grass keeps off the cells that buildings, orders, walls and bridges take.
  if (terrain->flora) terrain->flora->sync_sites(*terrain, *world_);
  _apply_terrain_changes();
  if (_props_stale()) rebuild_props(false, false, nullptr);
  const double night = VillageLighting::outdoor_light(v, sun(), moon(), world3d.environment);
  daylight = VillageLighting::light_at(v.clock).daylight;
  // Stored before sync_camera runs, because the fog there reads it.
  last_night = night;
  _sync_lamps(night);
  if (terrain_built_) goods->update(v, *terrain, remainder);
  goods->set_sway_time(water_clock);
  // Divides out the playback speed, so building effects do not race when time is sped up: 0.3
  // seconds at speed 3 advance them by 0.1. Speeds below 1 count as 1.
  construction_view.sync(std::max(0.0, dt) / std::max(1.0, world_->playback));
  _sync_resources();
  sync_canteen_dishes();
  _sync_preview();
  _sync_machines();
  construction.clear();
  // The list is rebuilt from the active sites on every sync. A negative finish is passed on as -1;
  // otherwise the entry holds the seconds left of the finishing effect.
  for (const auto& [site, s] : construction_view.active)
    construction.push_back({site,
                            s.order_id,
                            s.finish < 0.0 ? -1.0 : ConstructionView::FINISH_SECONDS - s.finish,
                            {s.top.x, s.top.y, s.top.z}});
  construction_active = !construction.empty();
  resource_batches.settle();
  // The camera first: the crowd picks the figures on screen, and their detail, by this frame's
  // camera, not the last one (a jump of the map would draw the old screen's people instead).
  sync_camera();
  _sync_figures(dt);
  _sync_cutaway();
  update_overlay();
  tools.update_effects(dt);
  _sync_overlays(dt);
  world3d.update(float(std::max(0.0, dt)));
}

// Builds the terrain in slices and calls done afterwards. done may run before this function
// returns: with no village, when the first slice completes the build, or outside a tree.
void VillageView::rebuild_initial(std::function<void()> done) {
  if (!world_ || !world_->sim) {
    if (done) done();
    return;
  }
  const Village& v = *world_->sim;
  terrain->land = &v.land;
  // Shared ownership keeps the half-finished build alive inside the frame task after this function
  // has returned.
  auto build = std::make_shared<InitialBuild>(terrain->rebuild_initial(v.land));
  // The weak pointer is tested before any member is touched. If the view has gone, done is not
  // called.
  auto finish = [this, done, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    terrain_built_ = true;
    surface_state = world_->sim->land.ground;
    land_stamp_ = world_->sim->land.revision;
    ++counters.terrain_builds;
    if (done) done();
  };
  // The first slice at once; the rest follow frame by frame while the view is in a tree.
  if (build->resume()) return finish();
  // Outside a tree no frames drive the task, so the remaining slices run here in one go.
  if (!is_inside_tree()) {
    while (!build->resume()) {
    }
    return finish();
  }
  tasks_.add([build, finish] {
    // Returning false keeps the task for another frame; true ends it after finish has run.
    if (!build->resume()) return false;
    finish();
    return true;
  });
}

// Uses the map's camera even while shot_camera is set. The result is in the control's own pixels,
// and empty when the control has no real size or the point cannot be projected.
std::optional<vec2> VillageView::project(ViewPoint point) const {
  const vec2 s = size();
  engine::Vec2 out;
  if (s.x <= 1.0f || s.y <= 1.0f) return std::nullopt;
  if (!engine::world_to_screen(camera, {float(point.x), float(point.height), float(point.depth)},
                               s.x, s.y, out))
    return std::nullopt;
  return vec2{out.x, out.y};
}

void VillageView::add_sign(std::string text, ViewPoint point) {
  // signs_ and sign_nodes_ grow together, one entry per call, so one index serves both. The text
  // is kept here as given, while the label gets its translation.
  signs_.push_back({text, point});
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::LABEL;
  n.name = "Sign";
  n.parent = root;
  n.layers = engine::LAYER_OVERLAYS;
  n.shadow = engine::ShadowCasting::OFF;
  n.label.text = translated(text);
  n.label.font_size = 30.0f;
  n.label.pixel_size = 0.011f;
  n.label.color = engine::Color::rgb8(0x3E3532);
  n.label.outline = 4.0f;
  n.label.outline_color = engine::Color::rgb8(0xF0EAD7);
  // Upright and turned to face the isometric camera; read over the trees of the land's edge
  // that stand nearer the camera than the road beyond it.
  n.label.billboard = false;
  n.label.depth_test = false;
  n.render_priority = 5;
  // The turn is applied before the shift, so the sign rotates 45 degrees about its own point
  // instead of swinging around the origin.
  n.transform = engine::multiply(
      engine::translation({float(point.x), float(point.height), float(point.depth)}),
      engine::rotation(0.7853982f, {0.0f, 1.0f, 0.0f}));
  sign_nodes_.push_back(world3d.add(std::move(n)));
}

std::vector<ViewPoint> VillageView::sign_points() const {
  std::vector<ViewPoint> out;
  for (const auto& [text, point] : signs_) out.push_back(point);
  return out;
}

// Estimates the sign's size from its text, projects the four corners and returns the box around
// them. An unknown index, a lost node or a corner that cannot be projected gives no box.
std::optional<engine::ui::Rect2> VillageView::sign_rect(std::size_t index) const {
  if (index >= sign_nodes_.size()) return std::nullopt;
  const engine::Node3D* n = world3d.node(sign_nodes_[index]);
  if (!n) return std::nullopt;
  // The words' width from their letters: a Chinese character takes a whole em, a Latin letter
  // about half of one; the sign stands turned a quarter off the view's axis.
  float ems = 0.0f;
  // decode_utf8 moves pos past the letter it reads, so the loop has no step of its own. Three
  // Latin letters make 1.65 ems, and at 30 * 0.011 = 0.33 units an em that is 0.54 units wide.
  for (std::size_t pos = 0; pos < n->label.text.size();)
    ems += engine::decode_utf8(n->label.text, pos) >= 0x2E80 ? 1.0f : 0.55f;
  const float em = n->label.font_size * n->label.pixel_size;
  const ViewPoint c = signs_[index].second;
  const float half = 0.5f * ems * em, rise = 0.6f * em;
  // The text's direction after the same 45 degree turn that add_sign gives the node; the two
  // angles must change together.
  const float along_x = std::cos(0.7853982f) * half, along_z = -std::sin(0.7853982f) * half;
  std::optional<engine::ui::Rect2> out;
  for (const float side : {-1.0f, 1.0f})
    for (const float up : {-1.0f, 1.0f}) {
      const std::optional<vec2> p = project(
          {c.x + side * along_x, c.height + up * rise, c.depth + side * along_z});
      if (!p) return std::nullopt;
      // The first corner opens an empty box and the others stretch it, so the origin is not drawn
      // in by accident.
      if (!out) {
        out = engine::ui::Rect2{*p, {0.0f, 0.0f}};
      } else {
        const vec2 lo = glm::min(out->position, *p), hi = glm::max(out->end(), *p);
        out = engine::ui::Rect2{lo, hi - lo};
      }
    }
  return out;
}

void VillageView::show_sign(std::size_t index, bool shown) {
  if (index >= sign_nodes_.size()) return;
  // A new picture is requested only when visibility really changes, so repeated calls with the
  // same value cost no redraw.
  if (engine::Node3D* n = world3d.node(sign_nodes_[index]); n && n->visible != shown) {
    n->visible = shown;
    request_picture();
  }
}

void VillageView::render_picture(engine::Renderer& renderer) {
  const vec2 s = size();
  if (s.x <= 1.0f || s.y <= 1.0f || !world_ || !scene_updating) return;
  // Remembered for _draw, which needs the renderer to look up the finished target.
  renderer_ = &renderer;
  // Materials and helpers are handed the renderer before the world is drawn with them below.
  paints_.resolve(renderer);
  Crowd::resolve(renderer);
  Slash::resolve(renderer);
  occlusion.use_renderer(renderer);
  foliage.use_renderer(renderer);
  _resolve_flag(renderer);
  engine::RenderTargetSettings settings;
  settings.width = int(std::round(s.x));
  settings.height = int(std::round(s.y));
  settings.transparent = true;
  settings = game::with_quality(settings, viewport.quality());
  // The returned id replaces the old one, since the target has to follow the control's size and
  // the quality setting.
  scene_target = renderer.fit_render_target(scene_target, settings);
  for (const auto& [name, value] : stage_->globals) renderer.set_global(name, value);
  // last_night is -1 until the first sync, so it is raised to 0 before shaders see it.
  renderer.set_global("village_night", engine::ShaderParam::real(float(std::max(0.0, last_night))));
  if (shaft_paint_) {
    shaft_paint_->set("shaft_strength", engine::ShaderParam::real(shafts.strength));
    shaft_paint_->set("shaft_direction", engine::ShaderParam::vec2(shafts.direction));
    shaft_paint_->set("view_center", engine::ShaderParam::vec2(shafts.view_center));
    shaft_paint_->set("view_span", engine::ShaderParam::vec2(shafts.view_span));
  }
  renderer.render_world(world3d, shot_camera ? *shot_camera : camera, scene_target);
}

void VillageView::_draw(engine::ui::Canvas& c) {
  // Until render_picture has run with a usable size there is no picture, and the tool marks are
  // skipped as well.
  if (!scene_target || !renderer_) return;
  const engine::ui::TextureInfo picture =
      engine::ui::render_target_picture(*renderer_, scene_target);
  const engine::ui::Rect2 rect{{0.0f, 0.0f}, size()};
  // Without a ready shader the plain picture is shown, so the village stays visible with no
  // shafts.
  if (shafts_on && shaft_paint_ && shaft_paint_->shader) {
    // The draw list takes canvas coordinates, so the rectangle is shifted by the origin here; the
    // plain call below takes it in local ones.
    c.list().add_texture(rect.moved(c.origin()).to_rect(), picture.id, shaft_paint_, picture.uv);
  } else {
    c.texture(rect, picture.id, picture.uv);
  }
  tools.draw(c);
}

std::vector<IsometricView::BuildingMesh> VillageView::building_meshes() const {
  // The building models and every node under them (embankments, parts), in node order.
  std::set<engine::NodeId> under;
  for (const auto& [id, site] : ownership) under.insert(id);
  // Climbs from a node through its parents until it meets a building model or runs out of parents.
  // The node itself counts, so the model's own mesh is included.
  const auto belongs = [&](engine::NodeId id) {
    while (id) {
      if (under.contains(id)) return true;
      const engine::Node3D* n = world3d.node(id);
      if (!n) return false;
      id = n->parent;
    }
    return false;
  };
  // Transforms are given relative to the view's root, so moving that root does not change the
  // result.
  const engine::Mat4 to_land = engine::inverse(world3d.global_transform(root));
  std::vector<BuildingMesh> out;
  world3d.each([&](engine::NodeId id, const engine::Node3D& n) {
    if (n.kind != engine::Node3D::Kind::MESH || !n.mesh || !belongs(id)) return;
    // Checks the whole chain of parents, so a part under a hidden model is left out too.
    if (!world3d.visible_in_tree(id)) return;
    out.push_back({n.mesh, engine::multiply(to_land, world3d.global_transform(id)),
                   n.material_override});
  });
  return out;
}

std::unique_ptr<IsometricView> make_isometric_view() { return std::make_unique<VillageView>(); }

}  // namespace vellmar
