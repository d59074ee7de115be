// A melee swing's shape, twice over: the test of which floor offsets a cut reaches and whether it
// touches a round body, and the short-lived meshes that show it (the sweeping ribbon of a cut, the
// finisher's downward cleave, the camera-facing star of a hit), painted by the slash-trail shader.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace engine {
class Renderer;
}

namespace vellmar {

// Every operation is static and keeps no state; the effects live in the world they are put in and
// are freed there when their fade ends. Offsets are a target's floor point minus the swinger's.
class Slash {
 public:
  // The packaged program that paints trails, cleaves and stars.
  static constexpr const char* SHADER = "slash_trail";
  // Node names of the effects.
  static constexpr const char* TRAIL_NAME = "SlashTrail";
  static constexpr const char* CLEAVE_NAME = "SlashCleave";
  static constexpr const char* STAR_NAME = "HitStar";
  // Columns of a ribbon or a cleave, segments of the body test's outline.
  static constexpr int COLUMNS = 49, OUTLINE_SEGMENTS = 50;
  // The effects are squashed toward the floor by this vertical scale.
  static constexpr float VERTICAL_SCALE = 0.56f;
  // Past this distance plus its radius no body is ever touched.
  static constexpr double MAX_REACH = 2.25;
  static constexpr double LEAN_TURN = 0.16;
  static constexpr double HEAVY_STAR = 1.55, LIGHT_STAR = 1.05;
  static constexpr double HEAVY_STAR_LIFE = 0.16, LIGHT_STAR_LIFE = 0.13;
  static constexpr double DEFAULT_ROLL = 0.55;

  // The weapon's colouring of the paint: "steel_blade" 1, "bronze_blade" 2, anything else 0.
  static int style_for(std::string_view item);
  // How far the weapon reaches, as a factor on every edge radius.
  static double reach_scale(std::string_view item);
  // The shape of a combo step (1 to 3; any other as step 1 but for its roll), or of the dash
  // strike whatever the step.
  static double half_angle(int step, bool dash = false);
  static double sweep_sign(int step, bool dash = false);
  // The reach at the sweep fraction u (clamped to 0..1), times the weapon's reach scale.
  static double edge_radius(double u, int step, bool dash = false, std::string_view item = "");
  static double impact_roll(int step, bool dash = false);
  // The cut's direction: `face` made unit (up, (0, -1), when it is about zero) and turned by the
  // lean (clamped to -1..1) times LEAN_TURN radians.
  static MapPoint effective_face(MapPoint face, double lean = 0.0);
  // Whether the offset lies inside the cut's shape.
  static bool reaches(MapPoint offset, MapPoint face, int step, bool dash = false,
                      std::string_view item = "", double lean = 0.0);
  // Whether a round body of that radius at the offset is touched by the shape.
  static bool touches_body(MapPoint offset, double radius, MapPoint face, int step, bool dash,
                           std::string_view item, double lean);

  // The trail of a cut under `parent` at the 3D point `origin`: the step's arc, or the finisher's
  // cleave and ground arc. Answers the number of meshes put in.
  static int swing(engine::World& world, engine::NodeId parent, engine::Vec3 origin,
                   MapPoint face, int step, int style, bool dash = false,
                   std::string_view item = "", double lean = 0.0);
  // A hit star at the 3D point `at`, turned like the camera (when there is one) and rolled about
  // its view axis by `roll_angle` (0.85 times it for a heavy hit); answers its node.
  static engine::NodeId impact(engine::World& world, engine::NodeId parent, engine::Vec3 at,
                               int style, bool heavy, double roll_angle = DEFAULT_ROLL,
                               const engine::Camera* camera = nullptr);
  // The paint of the effects: the packaged shader with "style", "flash" (stars and glints) and
  // "age" 0. Each call gives a paint of its own, since its fade changes it.
  static std::shared_ptr<engine::Material> material(int style, bool flash = false);
  // The node casts no shadow and wears the paint; its "age" runs from 0 to 1 over `duration`
  // with the world's updates, then the node is removed.
  static void fade(engine::World& world, engine::NodeId node,
                   std::shared_ptr<engine::Material> paint, double duration);

  // The meshes themselves, in the swinger's frame (x and z the floor's x and y), before the
  // vertical scale: the ribbon of an arc (`ground` the finisher's low arc) and the cleave.
  static engine::MeshData arc_mesh(MapPoint d, int step, bool dash, std::string_view item,
                                   bool ground = false);
  static engine::MeshData cleave_mesh(MapPoint d, std::string_view item, double lean);

  // Builds the paint's program with this renderer and hands it to every paint made so far; later
  // paints get it at once. Views call it where they resolve their own programs.
  static void resolve(engine::Renderer& renderer);

  // For views whose world nobody else steps (the coastal watch): plays the fades on by
  // `seconds`, and counts the slash effects still in the world.
  static void update(engine::World& world, double seconds);
  static std::size_t live(const engine::World& world);
};

}  // namespace vellmar
