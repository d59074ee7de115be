// Day and night, fog, sun shafts and rain for the village and the other outdoor stages.
#include "game/vellmar/models/village_view/village_lighting.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/math3d.hpp"
#include "game/vellmar/models/view/studio_light.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {
namespace {

using engine::Color;

// Turns the clock and the weather into light, fog, sun shaft and rain settings. The clock is a day
// fraction, and light_at and SunShafts::update_light both derive the sun's altitude from it as a
// sine: 0 at 0.25, 1 at 0.5 (noon), 0 again at 0.75. light_at fills an OutdoorLight, apply writes
// it into the two lights and the ambient colour, and outdoor_light chains both for a village. The
// night factor they return is what configure_fog expects. VillageLighting holds no state, while
// SunShafts and Rain keep theirs between calls, and Rain needs build before update_at has a node
// to move.
constexpr double TAU = 6.283185307179586;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Alpha comes from a alone, and t is not clamped, so callers keep it within 0..1.
Color blend(Color a, Color b, double t) {
  const float f = float(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a};
}

engine::Vec3 vec(double x, double y, double z) { return {float(x), float(y), float(z)}; }

}  // namespace

// The edges must differ, since their distance is the divisor. Between 0 and 1, x = 0.25 gives
// 0.0625 * 2.5 = 0.156 and x = 0.5 gives 0.5.
double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

void VillageLighting::studio(engine::Environment& environment, engine::DirectionalLight& sun) {
  view::studio_light(environment, sun);
}

// Copies the shadow settings from the sun, so the sun must be set up first. Direction and energy
// are left to apply.
void VillageLighting::add_moon(engine::DirectionalLight& moon,
                               const engine::DirectionalLight& sun) {
  moon.color = Color::rgb8(0xC2D3F2);
  moon.shadows = true;
  moon.max_distance = sun.max_distance;
  moon.pancake = sun.pancake;
  moon.bias = sun.bias;
  moon.normal_bias = sun.normal_bias;
  moon.shadow_opacity = 0.36f;
}

OutdoorLight VillageLighting::light_at(double clock) {
  OutdoorLight out;
  const double phase = (clock - 0.25) * TAU;
  const double altitude = std::sin(phase);
  // Dawn and dusk are spread around the horizon: at clock 0.25 the altitude is 0 and daylight is
  // 0.5.
  out.daylight = smoothstep(-0.19, 0.19, altitude);
  // The height is held at 0.19 or more, so a light below the horizon still shines down on the
  // ground while it fades out.
  out.sun_from = vec(std::cos(phase), std::max(0.19, altitude), -0.37);
  out.moon_from = vec(-std::cos(phase), std::max(0.19, -altitude), 0.43);
  // The cosine equals minus the altitude, so night starts later than daylight fades: 0 at clock
  // 0.25, where daylight is already half gone, and 1 around midnight.
  out.night = smoothstep(0.05, 0.78, std::cos(clock * TAU));
  return out;
}

double VillageLighting::apply(const OutdoorLight& light, double wet, engine::DirectionalLight& sun,
                              engine::DirectionalLight& moon, engine::Environment& environment) {
  sun.direction = -engine::normalize(light.sun_from);
  moon.direction = -engine::normalize(light.moon_from);
  // Full rain leaves 55% of the sun's energy, and the next line thins its shadows from 0.7 to
  // 0.29.
  sun.energy = float(SUN_ENERGY * light.daylight * (1.0 - 0.45 * wet));
  sun.shadow_opacity = float(0.7 - 0.41 * wet);
  moon.energy = float(MOON_ENERGY * (1.0 - light.daylight));
  // Both lights are on while daylight lies strictly between 0 and 1, which lets them cross-fade;
  // at either end the one with zero energy is switched off.
  sun.enabled = light.daylight > 0.0;
  moon.enabled = light.daylight < 1.0;
  // Rain tints the day colour first and night is blended over the result, so at night = 1 the rain
  // no longer shows in the ambient light.
  environment.ambient = blend(blend(Color::rgb8(0xCADCE9), Color::rgb8(0xB0BFCB), wet),
                              Color::rgb8(0x7390BC), light.night);
  return light.night;
}

double VillageLighting::outdoor_light(const Village& sim, engine::DirectionalLight& sun,
                                      engine::DirectionalLight& moon,
                                      engine::Environment& environment) {
  const double wet = rain_strength(sim);
  return apply(light_at(sim.clock), wet, sun, moon, environment);
}

void VillageLighting::configure_fog(engine::Environment& environment, double depth, double wet,
                                    double night) {
  // The clamp matters because the village view's night factor starts at -1, before its first sync.
  const double dark = std::clamp(night, 0.0, 1.0);
  engine::Fog& fog = environment.fog;
  fog.enabled = true;
  // At depth 34.64 dry fog runs from 35.24 to 63.64 and full rain pulls it in to 30.64 to 50.64.
  // The floor of 0.9 keeps the start in front of a camera that stands close to its aim.
  fog.begin = float(std::max(0.9, depth + lerp(0.6, -4.0, wet)));
  fog.end = float(depth + lerp(29.0, 16.0, wet));
  fog.curve = 1.45f;
  fog.color = blend(blend(Color::rgb8(0xADC2B2), Color::rgb8(0x849FAC), wet), Color::rgb8(0x526881),
                    0.64 * dark);
  fog.density = float(lerp(0.3, 0.62, wet));
}

bool SunShafts::update_light(double day_fraction, double precipitation) {
  const double phase = (day_fraction - 0.25) * TAU;
  const double altitude = std::sin(phase);
  // Three factors multiply: a fade-in just above the horizon, a slow rise towards noon and a cut
  // by precipitation. A dry noon gives 1, and precipitation of 0.12 halves whatever the sun
  // allows.
  strength =
      float(smoothstep(0.0, 0.23, altitude) * lerp(0.27, 1.0, smoothstep(0.0, 1.0, altitude)) *
            (1.0 - smoothstep(0.0, 0.24, precipitation)));
  // The weak strength is already stored here, but direction keeps its last value.
  if (strength < 0.001f) return false;
  // The tilt swings from 60 degrees at clock 0.25 through 0 at noon to -60 at 0.75; its sine and
  // cosine form a unit vector.
  const double tilt = TAU / 6.0 * std::cos(phase);
  direction = {float(std::sin(tilt)), float(std::cos(tilt))};
  return true;
}

// Finds the world size the picture covers. An orthographic camera states its height; for a
// perspective one it is measured at the distance of focus.
void SunShafts::align_camera(const engine::Camera& shot, float aspect, engine::Vec3 focus) {
  float span = shot.ortho_height;
  if (shot.projection == engine::Camera::Projection::PERSPECTIVE) {
    // The distance is taken along the viewing axis, and its floor keeps the span positive when
    // focus lies at or behind the camera. Multiplying degrees by TAU / 720 gives half the angle in
    // radians: 60 degrees becomes 0.5236.
    const engine::Vec3 back = -engine::camera_forward(shot);
    span = 2.0f * std::max(0.01f, engine::dot(shot.position - focus, back)) *
           std::tan(shot.fov_y_degrees * float(TAU / 720.0));
  }
  view_center = {engine::dot(shot.position, engine::camera_right(shot)),
                 -engine::dot(shot.position, engine::camera_up(shot))};
  view_span = {aspect * span, span};
}

void Rain::build(engine::World& world, engine::NodeId parent,
                 std::shared_ptr<const engine::Material> material) {
  engine::MeshData quad;
  quad.positions = {
      {-0.008f, 0.0f, 0.0f}, {0.008f, 0.0f, 0.0f}, {0.008f, 0.34f, 0.0f}, {-0.008f, 0.34f, 0.0f}};
  quad.normals.assign(4, {0.0f, 0.0f, 1.0f});
  quad.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quad.indices = {0, 1, 2, 0, 2, 3};
  auto batch = std::make_shared<engine::MultiMesh>(engine::Mesh::make(std::move(quad)), STREAKS);
  batch->material = std::move(material);
  // Bounds are fixed by hand because the instances all stand at y = 0 and the quad is just 0.34
  // high; the box reaches well above that and past the 12 unit spread.
  batch->fixed_bounds = engine::Aabb::of({-15.0f, -0.5f, -15.0f}, {30.0f, 8.0f, 30.0f});
  std::mt19937 random(SEED);
  std::uniform_real_distribution<float> spread(-12.0f, 12.0f), unit(0.0f, 1.0f);
  for (int i = 0; i < STREAKS; ++i) {
    // Random numbers are drawn in the order of these declarations, so with the fixed seed,
    // reordering them rearranges the whole field.
    const float x = spread(random), z = spread(random);
    batch->set_transform(i, engine::translation({x, 0.0f, z}));
    const float r = unit(random), g = unit(random), b = unit(random);
    batch->set_color(i, {r, g, b, 1.0f});
  }
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MULTIMESH;
  n.name = "Rain";
  n.parent = parent;
  n.layers = engine::LAYER_OVERLAYS;
  n.shadow = engine::ShadowCasting::OFF;
  n.visible = false;
  n.multimesh = std::move(batch);
  node = world.add(std::move(n));
}

void Rain::update_at(engine::World& world, engine::Vec3 aim, double clock, double strength,
                     bool snow) {
  engine::Node3D* n = world.node(node);
  // The flag is set before the node is looked up, so it follows the weather even when there is no
  // node.
  visible = strength > 0.012;
  if (!n) return;
  n->visible = visible;
  if (!visible) return;
  // Snow shows the first 160 instances. Their places are random, so that part of the batch still
  // covers the whole field.
  drawn = snow ? SNOW_STREAKS : STREAKS;
  n->multimesh->set_visible_count(drawn);
  // The field follows the aim across the ground, so a limited number of streaks serves any part of
  // the land.
  world.set_transform(node, engine::translation({aim.x, 0.0f, aim.z}));
  if (paint) {
    paint->set("snow", engine::ShaderParam::real(snow ? 1.0f : 0.0f));
    paint->set("field_center", engine::ShaderParam::vec2({aim.x, aim.z}));
    paint->set("rain_time", engine::ShaderParam::real(float(clock)));
    paint->set("intensity", engine::ShaderParam::real(float(strength)));
  }
}

}  // namespace vellmar
