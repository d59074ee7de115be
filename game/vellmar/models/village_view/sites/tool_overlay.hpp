// The tool state of the world layer drawn in the 3D view: marked lots, the map grid, irrigation
// reach, a water mill's chest reach and markers, the road and field previews over the picture,
// and the arrows and hit numbers of fights.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class VillageView;

// The mark colours, RRGGBBAA.
namespace MarkColors {
inline constexpr std::uint32_t GUIDE = 0xf5d47ab8, TARGET = 0x63d18acc, TARGET_BAD = 0xd95f52b8,
                               PLACE = 0x5eb58acc, PLACE_BAD = 0xc65a4ccc, CHEST_FOCUS = 0xffe08aff,
                               CHEST = 0x82ebb9ef, GRID = 0x5c654b59, WATER_FILL = 0x5fd0f030,
                               WATER_RIM = 0x9bf2ffd8, MILL_RING = 0xffe08aff;
}  // namespace MarkColors

// The ground-following triangles of the marks, three vertices each, with their colours.
struct MarkMesh {
  std::vector<glm::vec3> points;
  std::vector<engine::Color> colors;
  bool empty() const { return points.empty(); }
};

class ToolOverlay {
 public:
  static constexpr double FLASH_SECONDS = 0.42;
  static constexpr double ARROW_SECONDS = 0.35;
  static constexpr double HIT_SECONDS = 0.48;

  // A lot and the colour it is marked in.
  using Marked = std::vector<std::pair<int, engine::Color>>;

  void start(VillageView& view);
  ~ToolOverlay();

  // Recomputes the marks from the world layer's tool state.
  void update_overlay();
  // The mark mesh of lots (`cells` colours some of `tiles`; with none coloured every cell is
  // drawn as the grid), irrigation centres and a mill centre (not finite: none).
  MarkMesh make_marks(const std::vector<int>& tiles, const Marked& cells,
                      const std::vector<MapPoint>& water_centers = {},
                      MapPoint mill_center = {INFINITY, INFINITY}) const;
  glm::vec3 mark_vertex(int cell, MapPoint offset, double lift = 0.018) const;
  glm::vec3 mark_point(MapPoint p, int cell, double lift = 0.018) const;
  void mark_quad(MarkMesh& mesh, int cell, MapPoint lo, MapPoint hi, engine::Color tint) const;

  // The two 2D layers over the picture; each draws only while shown.
  void draw_road_preview(engine::ui::Canvas& c) const;
  void draw_field_preview(engine::ui::Canvas& c) const;
  void draw(engine::ui::Canvas& c) const;

  void sync_mill_chest_markers(const std::vector<int>& eligible);
  int pick_mill_chest_marker(engine::ui::vec2 at) const;

  // Handlers of the village's attack and impact.
  void projectile(const engine::Value& a, const engine::Value& b, bool ranged);
  void hit_number(const engine::Value& target, int amount);
  // Moves the arrows, hit numbers and hit stars on by a frame.
  void update_effects(double dt);

  // Plays a foley cue at a world point; unset plays nothing.
  std::function<void(std::string_view id, glm::vec3 point)> cue;

  engine::NodeId overlay = 0, grid = 0;
  std::vector<std::string> overlay_key;
  std::int64_t grid_revision = -1;
  bool road_overlay = false, field_overlay = false;  // shown this frame
  std::map<int, engine::NodeId> mill_chest_markers;
  int mill_chest_focus = -1;
  int rebuilds = 0;  // mark meshes made, for tests

  struct Flight {
    engine::NodeId node = 0;
    glm::vec3 from, to;
    double t = 0.0;
  };
  struct Rising {
    engine::NodeId node = 0;
    glm::vec3 at;
    double t = 0.0, seconds = HIT_SECONDS, rise = 0.28;
    engine::Color color, outline;
  };
  std::vector<Flight> arrows;
  std::vector<Rising> numbers;

 private:
  std::shared_ptr<engine::Mesh> mesh_of(const MarkMesh& marks) const;
  void show(engine::NodeId& node, const MarkMesh& marks, const char* name);
  double playback() const;
  bool shown() const;

  VillageView* view_ = nullptr;
  std::shared_ptr<engine::Material> paint_;
  std::shared_ptr<engine::Mesh> arrow_mesh_;
  engine::Tracker tracker_;
};

}  // namespace vellmar
