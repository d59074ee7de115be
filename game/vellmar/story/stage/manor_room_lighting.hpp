// The manor room's lighting on the story stage: the paper window's sky, the room's fill, the
// stage's ambient and key light by the time of day, and the oil lamp on the desk whose flame
// flickers and whose light burns once the daylight fails.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/world.hpp"
#include "game/vellmar/models/story_sets/manor_lighting.hpp"

namespace vellmar {

class WorldPaints;

class ManorLighting {
 public:
  static constexpr const char* WINDOW_SHADER = "manor_window";
  static constexpr const char* INDOOR_SHADER = "manor_indoor";

  // A node of its own under `parent` (the room set's root, so it shares the set's scale).
  // `mesh` turns a kit mesh into the stage's (cached by key).
  using MeshOf = std::function<std::shared_ptr<engine::Mesh>(const std::string& key,
                                                             const std::function<Mesh()>& build)>;
  ManorLighting(engine::World& world, engine::NodeId parent, WorldPaints& paints, MeshOf mesh);
  ~ManorLighting();
  ManorLighting(const ManorLighting&) = delete;
  ManorLighting& operator=(const ManorLighting&) = delete;

  // Once, right after the node enters the set: the room's and the chest's paint, the window's
  // paper, the lamp with its flames and its light. The key is the world's light of that index
  // (-1 for none); the atmosphere is the world's environment.
  void setup(engine::NodeId room, engine::NodeId chest, engine::Environment* atmosphere,
             int key_light);
  // One flame mesh (the core when `core`).
  static Mesh flame_mesh(bool core) { return ManorLight::flame_mesh(core); }
  // Every light and colour for a day fraction; the flame and lamp burn only above the threshold.
  void apply_clock(double clock);
  // The flicker of the frame, only while the flame burns (by day nothing is done).
  void process(double dt);
  // Applies the current flicker to the flame and the lamp's energy.
  void update_wick();

  std::shared_ptr<engine::Material> window_paper, room_paint;
  engine::NodeId node = 0, lamp_body = 0, flame = 0;
  std::array<engine::NodeId, 2> flames{};  // the outer flame and the core
  double daylight = 1.0, lamplight = 0.0;
  double elapsed = 0.0;
  bool lit = false;  // the flame and lamp burn
  int applied = 0;   // apply_clock calls
  int wick_updates = 0;
  ManorLight levels;
  // The lamp's point light in the world (enabled while lit).
  engine::PointLight* lamp();
  engine::Vec3 lamp_position;  // stage space

 private:
  engine::World& world_;
  WorldPaints& paints_;
  MeshOf mesh_;
  engine::Environment* atmosphere_ = nullptr;
  int key_ = -1;
  std::size_t lamp_index_ = 0;
  bool has_lamp_ = false;
  engine::Mat4 flame_rest_;
};

}  // namespace vellmar
