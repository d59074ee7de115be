// The floor's small map in a corner of the expedition's HUD: the floor's terrain turned as the
// isometric camera sees it, a fog of war that clears around the hero and stays dimmed where the
// hero has been, the explored share of the walkable ground, and marks for what lies on the floor.
// A tap toggles its size; on the expanded map a tap on explored ground asks the screen to walk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/ui/control.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

class RangeMinimap : public engine::ui::Control, public game::SizeToggle {
 public:
  using vec2 = engine::ui::vec2;
  using Shore = std::function<double(double)>;
  static constexpr int TEX_SIZE = 96;
  static constexpr double WORLD_SPAN = 29.0;
  static constexpr double VISION_RADIUS = 9.6;
  // The hero must move this far before the fog is looked at again.
  static constexpr double REVEAL_STEP = 0.18;
  static constexpr float ALPHA_UNEXPLORED = 0.99f, ALPHA_EXPLORED = 0.46f, ALPHA_SIGHT_EDGE = 0.44f;
  static constexpr vec2 COMPACT_SIZE{182.0f, 204.0f}, EXPANDED_SIZE{276.0f, 298.0f};
  static constexpr vec2 SHORT_COMPACT_SIZE{86.0f, 82.0f}, SHORT_EXPANDED_SIZE{204.0f, 218.0f};
  static constexpr float TOP_ROW = 20.0f, PADDING = 8.0f;
  enum Fog : std::uint8_t { UNEXPLORED = 0, EXPLORED = 1, IN_SIGHT = 2 };

  RangeMinimap();

  // The image square (u, v in 0..1) and the floor plane, in both directions.
  static vec2 world_to_iso_uv(MapPoint p);
  static MapPoint iso_uv_to_world(vec2 uv);

  // A floor was entered and built: keeps the previous floor's fog, takes this floor's earlier
  // fog (all of it dimmed) or a fresh one, paints the terrain and sets the labels.
  void setup_floor(int floor_depth, int floor_biome, bool camp,
                   std::shared_ptr<const MapGen::FloorMapRecord> map,
                   const std::vector<Cell>& cells, std::vector<MapPoint> floor_pools, bool on_coast,
                   Shore shore, MapPoint entry, MapPoint exit, MapPoint cart);
  // The screen's state of this step: the pulse moves on, the fog clears around `hero`.
  void sync_state(double dt, MapPoint hero, MapPoint facing, bool unlocked,
                  const std::vector<RangeExpedition::FloorBoulderRecord>& floor_boulders,
                  const std::vector<RangeExpedition::FloorLodeRecord>& floor_rocks,
                  const std::vector<RangeExpedition::FloorContainerRecord>& floor_containers,
                  const std::vector<RangeExpedition::FloorFindRecord>& floor_finds,
                  const std::vector<RangeExpedition::FloorEnemyRecord>& floor_tracks);
  void reveal_around(MapPoint at, bool force = false);
  // The pixel under the point is explored (or, with `require_live`, in sight).
  bool is_revealed(MapPoint p, bool require_live = false) const;
  void toggle_size() override;
  void fit_short_screen(bool enabled);

  // The percent shown (0..100) and the counts behind it.
  int percent() const { return percent_; }
  int walkable_total = 1, explored_total = 0;
  // The fog byte of a pixel, and the fog of the floor on show.
  std::uint8_t fog_at(int px, int py) const { return fog[std::size_t(py * TEX_SIZE + px)]; }
  std::vector<std::uint8_t> fog;
  std::map<int, std::vector<std::uint8_t>> explored_floors;
  // The terrain and fog pictures (RGBA, TEX_SIZE square).
  const engine::Image& terrain_image() const { return terrain_; }
  const engine::Image& fog_image() const { return fog_image_; }
  // The map square inside the panel, in local pixels.
  engine::ui::Rect2 map_square() const;
  std::string title_text() const { return title_; }
  std::string floor_text() const;
  std::string percent_text() const;

  bool expanded = false;
  bool short_screen = false;
  bool chest_waiting = false;
  // The floor as set up.
  int depth = 0, biome = 0;
  bool is_camp = false, coast = false;
  std::shared_ptr<const MapGen::FloorMapRecord> map_data;
  std::set<Cell> trail_cells;
  std::vector<MapPoint> pools;
  Shore shore_fn;
  MapPoint entry_pos{0.0, 0.0}, exit_pos{0.0, 0.0}, cart_pos{RangeExpedition::INF, RangeExpedition::INF};
  // The screen's state of the last sync.
  MapPoint player{0.0, 0.0}, facing{0.0, -1.0};
  bool gate_unlocked = false;
  std::vector<MapPoint> boulder_points, cache_points, find_points, enemy_points;
  std::vector<std::pair<MapPoint, std::string>> lode_points;

  // A floor point picked on the expanded map.
  std::function<void(MapPoint)> travel_requested;
  // The panel changed its size (the screen places it again).
  std::function<void()> size_changed;

  // Redraws the terrain and fog pictures counted for the tests and the bench.
  int fog_updates = 0;

 protected:
  void _draw(engine::ui::Canvas& c) override;
  void _gui_input(engine::InputEvent& event) override;

 private:
  void _apply_size();
  void _paint_terrain();
  void _upload_fog();
  void _set_alpha(std::size_t i, float alpha);
  void _count_explored();
  static std::size_t _pixel_of(MapPoint p);
  bool _ready = false;
  double _pulse = 0.0;
  MapPoint _last_reveal{RangeExpedition::INF, RangeExpedition::INF};
  int percent_ = 0;
  std::string title_;
  std::vector<float> alpha_;
  std::vector<std::uint8_t> walkable_;  // per pixel, 1 over a walkable cell
  engine::Image terrain_, fog_image_;
  std::string terrain_name_, fog_name_;
  std::uint32_t terrain_id_ = 0, fog_id_ = 0;
};

}  // namespace vellmar
