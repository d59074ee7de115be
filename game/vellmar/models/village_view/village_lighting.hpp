// The village's outdoor light: the daylight studio, the moon, the clock's sun and moon, depth fog,
// the sun shafts' values and the rain streak field. Shared by every outdoor stage.
#pragma once

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/studio_light.hpp"

namespace vellmar {

class Village;

// What the clock and the weather make of the lights this frame.
struct OutdoorLight {
  double daylight = 0.0;
  double night = 0.0;
  engine::Vec3 sun_from;  // the direction the sun shines from (toward the sky)
  engine::Vec3 moon_from;
};

struct VillageLighting {
  static constexpr float SUN_ENERGY = view::STUDIO_SUN_ENERGY;
  static constexpr float MOON_ENERGY = 0.23f;
  static constexpr double FOG_DEPTH = 34.641016151377546;  // 20 x sqrt(3)

  // The standard daylight set-up: background, ambient light and the shadowed sun.
  static void studio(engine::Environment& environment, engine::DirectionalLight& sun);
  // The moon beside a studio sun: same shadow reach, fainter shadows.
  static void add_moon(engine::DirectionalLight& moon, const engine::DirectionalLight& sun);
  // Sun, moon and ambient light from the day fraction and the rain (0 in winter); the night
  // factor is returned.
  static OutdoorLight light_at(double clock);
  static double outdoor_light(const Village& sim, engine::DirectionalLight& sun,
                              engine::DirectionalLight& moon, engine::Environment& environment);
  static double apply(const OutdoorLight& light, double wet, engine::DirectionalLight& sun,
                      engine::DirectionalLight& moon, engine::Environment& environment);
  // Depth fog for a camera `depth` units from its aim; `night` is clamped to 0..1.
  static void configure_fog(engine::Environment& environment, double depth, double wet,
                            double night);
};

// The low sun's shafts: a post-process over the view's picture while the sun is up and dry.
struct SunShafts {
  float strength = 0.0f;
  engine::Vec2 direction{0.0f, 1.0f};
  engine::Vec2 view_center;
  engine::Vec2 view_span{1.0f, 1.0f};
  // False at night or in precipitation of 0.24 or more.
  bool update_light(double day_fraction, double precipitation);
  void align_camera(const engine::Camera& shot, float aspect, engine::Vec3 focus);
};

// Rain and snow: 880 thin streaks around the camera's aim, drawn by the "rain" shader.
class Rain {
 public:
  static constexpr int STREAKS = 880;
  static constexpr int SNOW_STREAKS = 160;
  static constexpr unsigned SEED = 8432;
  // Builds the batch under `parent`; `material` is the rain shader's material.
  void build(engine::World& world, engine::NodeId parent,
             std::shared_ptr<const engine::Material> material);
  void update_at(engine::World& world, engine::Vec3 aim, double clock, double strength, bool snow);
  engine::NodeId node = 0;
  bool visible = false;
  int drawn = 0;
  std::shared_ptr<engine::Material> paint;
};

double smoothstep(double edge0, double edge1, double x);

}  // namespace vellmar
