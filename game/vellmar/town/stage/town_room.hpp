// The furnished interior of a town building the player has stepped into: floor, walls,
// furniture and wares in one mesh of the town's world, a bedroom with a lockable door per
// household member in a home, and the test of where the player may stand inside.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_materials.hpp"
#include "game/vellmar/town/town_navigation.hpp"

namespace vellmar {

struct PlotRecord;
class TownFrontage;
class WorldPaints;

// One household member's bedroom, at the back of a home.
struct BedroomRecord {
  engine::NodeId door = 0;  // the door leaf, a mesh of its own so that it can turn
  MapPoint point;           // the middle of the door opening on the partition line
  MapPoint pillow;          // where a sleeping occupant lies
  bool open = false;
  bool locked = true;
  double left = 0.0, right = 0.0;  // the bay's extent across x
  double return_x = 0.0;           // where the partition's recess turns
  double recess = 0.0;             // 0.4 when the partition's first part stands forward
};

// Room coordinates: x across the building, y from the back wall (negative) to the front; the
// hall's front wall stands at y = 2.16 with the doorway in its middle. Drawn with the scene's
// x = room x and z = room y, under the parent node given at construction.
class TownRoom {
 public:
  static constexpr MapPoint ENTRY{0.0, 1.4};      // where the player is placed on entering
  static constexpr MapPoint EXIT{0.0, 1.9};       // the exit mat inside the doorway
  static constexpr MapPoint COUNTER{0.0, -0.35};  // the default inspect point
  static constexpr double EXIT_REACH = 0.7;       // leaving is offered this close to the mat
  static constexpr double PARTITION_Z = -0.9;     // base line of the bedroom partitions
  static constexpr double DOOR_WIDTH = TownNavigation::DOOR_WIDTH;
  // Half the player's footprint for where it may stand.
  static constexpr double FOOT = 0.12;

  TownRoom(engine::World& world, engine::NodeId parent, WorldPaints& paints);
  // Takes the room's nodes out of the world.
  ~TownRoom();
  TownRoom(const TownRoom&) = delete;
  TownRoom& operator=(const TownRoom&) = delete;

  MapRect limit{};                      // bounds of all floor parts
  std::vector<MapRect> floor_parts;     // the hall's floor first, then each wing's
  std::vector<MapRect> furniture;       // everything inside that blocks walking
  std::vector<BedroomRecord> bedrooms;  // one per household member, in slot order
  std::string notice;                   // heading of what the player reads on inspecting
  MapPoint notice_point = COUNTER;
  MapRect counter_bounds{};  // a shop's, hall's or clinic's counter; zero size in homes
  int stock_bays = 0;        // cupboards along the stock wall; none in homes
  // The room's own material with the architecture shader, for the shell and the door leaves.
  MaterialDescription paint;
  engine::NodeId root = 0;   // everything of the room
  engine::NodeId shell = 0;  // the one mesh of floor, walls, furniture and wares

  // Builds the interior of the plot for the household's names in slot order (empty for any plot
  // but a home).
  void furnish(const PlotRecord& plot, const std::vector<std::string>& names);
  // True when the point is inside that bedroom.
  static bool inside_bedroom(MapPoint p, const BedroomRecord& bedroom);
  // Sets the door's flag and turns its leaf.
  void set_open(BedroomRecord& bedroom, bool open);
  // A bedroom is locked unless available; an open door that locks closes, unless the player
  // stands inside.
  void update_lock(BedroomRecord& bedroom, bool available, MapPoint player);
  // True when the player may stand at the point.
  bool accepts(MapPoint p) const;
  // What the room's navigation is baked from.
  IndoorPlan plan() const;

 private:
  void stock_wall(TownFrontage& kit, const std::string& id);
  void side_stock(TownFrontage& kit, const std::string& id);
  void add_bedroom(TownFrontage& kit, int slot, const std::vector<std::string>& names);
  void turn_leaf(const BedroomRecord& bedroom);

  engine::World& world_;
  WorldPaints& paints_;
  std::shared_ptr<const engine::Material> paint_material_;  // `paint` made once
};

}  // namespace vellmar
