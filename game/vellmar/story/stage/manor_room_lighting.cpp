// The manor room's lighting: the room's and the window's paints, the oil lamp with its flames and
// light, the day's colours on them and on the stage's lights, and the lamp's flicker.
#include "game/vellmar/story/stage/manor_room_lighting.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"

namespace vellmar {

namespace {

engine::Vec3 v3(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Alpha is dropped on purpose: whatever the table holds in its fourth component, the result is
// opaque.
engine::Color color_of(glm::vec4 c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace

// Only an empty node is added here; `setup` hangs the lamp on it. The world and paints are kept by
// reference, and the destructor still uses the world, so this object has to go before the world
// does.
ManorLighting::ManorLighting(engine::World& world, engine::NodeId parent, WorldPaints& paints,
                             MeshOf mesh)
    : world_(world), paints_(paints), mesh_(std::move(mesh)) {
  engine::Node3D n;
  n.name = "ManorLighting";
  n.parent = parent;
  node = world_.add(std::move(n));
}

ManorLighting::~ManorLighting() {
  // The light is found by position, so `lamp_index_` holds only while the lights ahead of it in
  // the list stay put. Erasing it moves later lights down by one.
  if (has_lamp_ && lamp_index_ < world_.point_lights.size())
    world_.point_lights.erase(world_.point_lights.begin() + long(lamp_index_));
  // The node may already have gone with the set above it, hence the check.
  if (world_.alive(node)) world_.remove(node);
}

// The pointer reaches into the world's list, where adding or erasing a light can invalidate it.
// Fetch it anew for each use; it is null before `setup`.
engine::PointLight* ManorLighting::lamp() {
  return has_lamp_ && lamp_index_ < world_.point_lights.size() ? &world_.point_lights[lamp_index_]
                                                               : nullptr;
}

// Has to run before `apply_clock`, which skips paints that are not there yet. A second call would
// add another lamp and light and lose track of the first light.
void ManorLighting::setup(engine::NodeId room, engine::NodeId chest,
                          engine::Environment* atmosphere, int key_light) {
  atmosphere_ = atmosphere;
  key_ = key_light;
  // Both paints draw every face, as the kit's own architecture does.
  room_paint = paints_.program(INDOOR_SHADER);
  room_paint->cull = engine::CullMode::NONE;
  window_paper = paints_.program(WINDOW_SHADER);
  window_paper->cull = engine::CullMode::NONE;
  // The pane's height in the world, for the window's sky from horizon to top.
  const engine::Mat4 set = world_.global_transform(node);
  // In a set standing at height 0 and scaled by 2, the pane runs from 0.88 to 2.08, so `pane_span`
  // becomes (0.88, 1.2). It is measured once and does not follow a set moved later.
  const float bottom = engine::transform_point(set, {0.0f, 0.44f, 0.0f}).y;
  const float top = engine::transform_point(set, {0.0f, 1.04f, 0.0f}).y;
  window_paper->set("pane_span", engine::ShaderParam::vec2({bottom, top - bottom}));
  if (engine::Node3D* r = world_.node(room)) r->surface_overrides = {room_paint, window_paper};
  if (engine::Node3D* c = world_.node(chest)) c->material_override = room_paint;

  // The lamp on the desk, its flames on the wick and its light above them.
  engine::Node3D body;
  body.kind = engine::Node3D::Kind::MESH;
  body.name = "OilLamp";
  body.parent = node;
  body.mesh = mesh_("set/oil_lamp", [] { return ManorSets().build("oil_lamp"); });
  body.material_override = room_paint;
  body.transform = engine::translation(v3(ManorSets::LAMP_POSITION));
  lamp_body = world_.add(std::move(body));
  engine::Node3D holder;
  holder.name = "Flame";
  holder.parent = lamp_body;
  // The unbent pose is kept because `update_wick` starts from it every time; building on the last
  // pose would pile up lean and scale.
  flame_rest_ =
      engine::translation(v3(ManorSets::WICK) + engine::Vec3{0, ManorLight::FLAME_RAISE, 0});
  holder.transform = flame_rest_;
  flame = world_.add(std::move(holder));
  for (int core = 0; core < 2; ++core) {
    engine::Node3D f;
    f.kind = engine::Node3D::Kind::MESH;
    f.name = core ? "FlameCore" : "FlameOuter";
    f.parent = flame;
    f.shadow = engine::ShadowCasting::OFF;
    // Core and outer flame need separate keys, since the mesh cache tells shapes apart by key.
    f.mesh = mesh_(core ? "flame/core" : "flame/outer", [core] { return flame_mesh(core != 0); });
    if (core) f.transform = engine::translation(v3(ManorLight::CORE_OFFSET));
    flames[std::size_t(core)] = world_.add(std::move(f));
  }
  // A point light is no node and inherits no transform, so the lamp's and wick's offsets are
  // summed and taken through the set's transform by hand.
  const glm::vec3 light_at =
      ManorSets::LAMP_POSITION + ManorSets::WICK + glm::vec3(0.0f, ManorLight::LIGHT_RAISE, 0.0f);
  lamp_position = engine::transform_point(set, v3(light_at));
  engine::PointLight light;
  light.position = lamp_position;
  light.color = color_of(ManorLight::LAMP_COLOR);
  light.range = float(ManorLight::LAMP_RANGE);
  light.attenuation = float(ManorLight::LAMP_ATTENUATION);
  // Dark until `apply_clock` decides whether the lamp burns.
  light.energy = 0.0f;
  light.enabled = false;
  // Read before the push, the size is the new light's index.
  lamp_index_ = world_.point_lights.size();
  world_.point_lights.push_back(light);
  has_lamp_ = true;
}

void ManorLighting::apply_clock(double clock) {
  ++applied;
  levels = ManorLight::at(clock);
  daylight = levels.daylight;
  lamplight = levels.lamplight;
  if (window_paper) {
    window_paper->set("sky_top", engine::ShaderParam::vec4(color_of(levels.sky_top)));
    window_paper->set("horizon", engine::ShaderParam::vec4(color_of(levels.horizon)));
    window_paper->set("lamp_strength", engine::ShaderParam::real(float(lamplight)));
  }
  if (room_paint) {
    const glm::vec3 f = levels.room_fill;
    room_paint->set("room_fill", engine::ShaderParam::vec3({f.x, f.y, f.z}));
  }
  if (atmosphere_) {
    atmosphere_->ambient = color_of(levels.ambient);
    atmosphere_->ambient_energy = float(levels.ambient_energy);
  }
  // This replaces the colour and energy the stage gave its sun; direction and shadow settings
  // stay.
  if (key_ >= 0 && std::size_t(key_) < world_.lights.size()) {
    engine::DirectionalLight& key = world_.lights[std::size_t(key_)];
    key.color = color_of(levels.key);
    key.energy = float(levels.key_energy);
  }
  lit = levels.flame_shown();
  if (engine::Node3D* f = world_.node(flame)) f->visible = lit;
  if (engine::PointLight* l = lamp()) l->enabled = lit;
  // Shapes the flame for the new lamplight at once instead of at the next `process`. When unlit,
  // the old shape stays, hidden.
  if (lit) update_wick();
}

void ManorLighting::process(double dt) {
  if (!lit) return;
  // Time advances only while lit, so the flicker resumes where it stopped.
  elapsed = ManorLight::advance(elapsed, dt);
  update_wick();
}

// One flutter value drives lean, height and energy, so flame and light waver together. Width
// follows the lamplight alone.
void ManorLighting::update_wick() {
  ++wick_updates;
  const double f = ManorLight::flutter(elapsed);
  const float w = float(ManorLight::flame_width(lamplight));
  const float h = float(ManorLight::flame_height(lamplight, f));
  // Scale applies first, then the lean, then the lift to the wick, so the flame stretches along
  // its own axis and tilts about its foot. With h = 2, a point 0.1 up goes to 0.2 before it leans.
  world_.set_transform(
      flame, engine::multiply(
                 engine::multiply(flame_rest_, engine::rotation(float(ManorLight::flame_lean(f)),
                                                                {0.0f, 0.0f, 1.0f})),
                 engine::scaling({w, h, w})));
  if (engine::PointLight* l = lamp()) l->energy = float(ManorLight::lamp_energy(lamplight, f));
}

}  // namespace vellmar
