// The world layer: the map index, figures, placement preview and pointer state the views read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/construction/road_plan.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/life/puppets.hpp"

namespace vellmar {
class Village;

// One model the 3D view places: its kind, site, span length, flip and isometric position.
struct WorldMarker {
  std::string kind;
  int site = -1;
  int length = 0;
  bool flipped = false;  // horizontal scale negated: a quarter turn of the model
  MapPoint position;
};

// A bridge or arch deck that raises walkers in the cells it covers.
struct Walkway {
  MapPoint center;
  int length = 0;
  bool arch = false;
  bool along_x = true;
  friend bool operator==(const Walkway&, const Walkway&) = default;
};

// The construction rules the preview asks. The scene fills them from the construction module;
// a missing rule answers "not allowed" or "nothing there".
struct PlacementRules {
  // "" when the kind may be placed on the cells.
  std::function<std::string(std::string_view kind, const std::vector<int>& cells, bool rotated)>
      placement_error;
  std::function<std::string(std::string_view kind, const std::vector<int>& cells, int source_site,
                            std::int64_t order_id, bool rotated)>
      placement_error_relocate;
  std::function<bool(int site)> can_relocate_building;
  // What demolition at the plot would hit: {"kind": "span"|"field"|"quarter"|"building",
  // "site", "cells"}; null for nothing.
  std::function<engine::Value(int plot)> demolition_target;
  // The field site at the plot, -1 for none.
  std::function<int(int plot)> farm_at;
  // Span cells between two banks; nullopt when no bridge fits.
  std::function<std::optional<std::vector<int>>(int start, int end, std::string_view kind)>
      bridge_plan;
  // Plans the road drag to the plot into `plan` (RoadPlan::preview), filling `trace` with every
  // cell of the run; answers whether the plan can be ordered.
  std::function<bool(RoadPlan& plan, std::string_view kind, int plot, std::vector<int>& trace)>
      plan_road;
};

class World {
 public:
  static constexpr double FLASH_SECONDS = 0.42;
  static constexpr int WELL_SITE = 100;

  Village* sim = nullptr;
  PlacementRules rules;
  // Receives the night value on every display (the scene sets the shader parameter).
  std::function<void(std::string_view name, double value)> publish;

  double zoom = 1.45;
  MapPoint focus{5.4, 6.0};
  MapPoint position;  // the layer's pan in the map frame
  double scale = 1.0;
  double playback = 1.0;
  bool visible = false;

  // Map index, rebuilt by refresh_map.
  std::map<int, int> building_tiles;
  std::map<int, std::string> resource_spots;
  std::map<Cell, std::vector<Walkway>> bridge_walks;
  std::vector<WorldMarker> scenery;
  std::int64_t last_revision = -1;
  std::int64_t building_count = -1;
  std::int64_t last_appearance = -1;

  std::map<std::int64_t, Puppet> people;
  std::map<std::int64_t, MapPoint> previous_positions;

  // Placement preview.
  std::string preview_tool;
  int preview_anchor = -1;
  std::vector<int> preview_cells;
  bool preview_ok = false;
  bool preview_rotated = false;
  bool preview_granary = false;
  bool ghost_visible = false;
  MapPoint ghost_position;
  int bridge_start = -1;
  bool bridge_vertical = false;
  int relocate_source_site = -1;
  std::int64_t relocate_order_id = -1;
  std::string relocate_kind;
  // The road being dragged: its cells to build, the first blocked cell, bill and bend; the
  // source of a road preview's cells.
  RoadPlan road;
  int mill_chest_site = -1;
  int mill_chest_focus = -1;
  bool show_grid = false;

  // Tool pointer.
  int selected = -1;  // the selected building site, -1 for none
  int tool_target = -1;
  bool tool_valid = true;
  int guide_lot = -1;
  int flash_cell = -1;
  double flash_left = 0.0;
  bool flash_invalid = false;

  double night = 0.0;

  // Binds the layer to the village and connects its attack and impact signals.
  void setup(Village& village);
  // Scales and places the layer for a map frame of the size.
  void fit(MapPoint area);
  void flash(int tile, bool invalid = false);
  // Counts the flash down by a frame.
  void tick_flash(double dt);
  void preview(std::string_view kind, int plot);
  void clear_relocate();
  void refresh_map();
  void ensure_map_current();
  void remember_positions();
  void display(double dt, double fraction = 1.0);
  void on_hit(const ResidentRecord& actor, int amount);
  void on_attack(const ResidentRecord& actor, const ResidentRecord& target, bool ranged);

  // smoothstep(0.05, 0.78, cos 2π·clock): 1 at midnight, 0 through the day.
  static double night_value(double clock);

 private:
  engine::Tracker tracker_;
  void add_marker(std::string_view kind, int site, MapPoint shift = {}, int length = 0);
  void ghost_at(int plot, std::string_view kind, bool rotated);
  std::vector<const engine::Value*> actors() const;
};

}  // namespace vellmar
