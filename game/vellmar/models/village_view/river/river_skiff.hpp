// The small rowing boat of the river scenes: the cargo boat's hull with two oars on bronze
// oarlocks, an optional rower on a bench whose rowing pose follows the oar grips, a stroke cycle
// that swings oars and rower together, the oar's splash sound and fading foam rings at the blades.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/value.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"

namespace vellmar {

class Actor;
class Rowing;

// Boat space: x along the hull with the bow toward +x, y up, z across; the first oar is on the
// -z side (a rower facing +x has it in the left hand), the second on +z.
class Ferry {
 public:
  static constexpr float LOCK_X = -0.205f;  // oarlock position along the hull
  static constexpr float LOCK_Z = 0.319f;   // oarlock distance from the centre line
  static constexpr float LOCK_Y = 0.318f;   // oarlock height of the default oars
  static constexpr float BLADE_Z = 0.84f;   // default oarlock-to-blade distance
  static constexpr float SHAFT_END = BLADE_Z - 0.05f;
  static constexpr float GRIP_LENGTH = 0.21f;  // inboard, oarlock to grip
  static constexpr engine::Vec3 ROWER_STANCE{-0.23f, 0.153f, 0.0f};
  static constexpr engine::Vec3 PASSENGER{0.32f, 0.125f, 0.0f};
  static constexpr float SEAT_DROP = 0.114f;  // a seated rower sits this much lower
  static constexpr double STROKE_RATE = 4.2;  // radians a second at full weight
  static constexpr double RING_SECONDS = 0.59;

  using Pivots = std::array<engine::NodeId, 2>;
  // Plays a named sound cue at a node of the world (the sounds service's `cue`).
  using Cue = std::function<void(std::string_view id, engine::NodeId anchor)>;

  // The material of a model surface in the boat's world (the world's own lit materials, which
  // follow its light and night); none gives the hull a plain lit material.
  using Paint = std::function<std::shared_ptr<const engine::Material>(const MaterialDescription&)>;

  // A boat node "RiverSkiff" under `parent` with the hull and both oars.
  Ferry(engine::World& world, engine::NodeId parent, float blade_distance = BLADE_Z,
        const Paint& paint = {});
  ~Ferry();
  Ferry(const Ferry&) = delete;
  Ferry& operator=(const Ferry&) = delete;

  // Builds both oars on any node of the world; their pivots, the -z side first. Each pivot
  // carries a marker "Grip" at the oar's handle.
  static Pivots attach_oars(engine::World& world, engine::NodeId boat,
                            float blade_distance = BLADE_Z);
  // Sets both oar pivots for a stroke phase (radians; the blades are in the water while its
  // sine is high); weight 0 lays the oars along the hull with the blades toward the bow.
  static void pose_oars(engine::World& world, const Pivots& pivots, double phase,
                        double weight = 1.0);

  // Adds a bench and a rower once: the look given, else the boatman's own look. Seated, the rower
  // sits on a thwart at the oars; else stands at them and the bench is a passenger's seat.
  void embark_fisher(bool seated = false, const engine::Value& look = engine::Value::object());
  // The oars at this phase and weight, and the rower's stroke with them.
  void set_stroke(double phase, double weight);
  // Foam rings at both blades that spread and fade away.
  void water_rings();
  // Every frame: the stroke cycle (while a rower is aboard and the cycle is on), then the rower.
  void process(float dt);

  // Stands the boat at a point of its parent, turned by `yaw` about the vertical.
  void place(engine::Vec3 at, float yaw);
  bool visible() const;

  engine::World& world;
  engine::NodeId node = 0, hull = 0, bench = 0;
  Pivots oars{};
  // The oars' "Grip" markers, the -z side first: where a rower's hands close.
  const Pivots& grips() const { return grips_; }
  std::unique_ptr<Actor> fisher;
  std::shared_ptr<Rowing> rowing;
  double cycle = 0.0;
  double stroke_weight = 1.0;
  bool audible_oars = false;
  // Off for owners that drive the oars themselves.
  bool runs_cycle = true;
  Cue cue;

 private:
  static Pivots attach_oars(engine::World& world, engine::NodeId boat, float blade_distance,
                            Pivots* grips);
  Pivots grips_{};
};

}  // namespace vellmar
