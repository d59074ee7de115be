// Ambient sound: the wind, river, sea and rain beds by place and weather, and night calls.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
class Land;

// A point where a call is heard: across (x), height (y) and depth (z) of the 3D scene.
struct SoundPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Where the player is, as the scene sees it this frame.
struct AmbiencePlace {
  enum Kind { NONE, EXPEDITION, COASTAL_WATCH, MANOR, TOWN, VILLAGE };
  Kind kind = NONE;
  std::optional<SoundPoint> anchor;      // the hero or the avatar's model; none drops the calls
  bool coastal_floor = false;            // expedition: a floor by the sea
  double inland = 0.0;                   // expedition: shore x minus hero x
  std::optional<double> traveller_z;     // coastal watch: the road traveller's depth
  bool in_room = false;                  // town: inside a room
  int river_first = 0, river_last = -1;  // town: the river's columns on the player's row
  double town_x = 0.0;                   // town: the player's column
  MapPoint village_point;                // village: the avatar's cell point
};

// The scene's state the controller reads each update.
struct AmbienceScene {
  const Village* sim = nullptr;
  bool visible = true;
  bool staging_terrain = false;
  bool travel_fan_visible = false;
  bool opening_cover_visible = false;
  bool play_opening_on_mount = false;
  bool coastal_watch = false;
  bool catalog_open = false;  // the construction catalogue page of the book
  AmbiencePlace place;
};

class WorldAmbience {
 public:
  static constexpr std::array<std::string_view, 4> BEDS{"amb_wind", "amb_river", "amb_sea",
                                                        "amb_rain"};
  static constexpr double UPDATE_SECONDS = 0.25;

  double until_update = 0.0;
  double until_call = 6.0;
  std::array<double, 4> levels{};
  // Its own generator, for the call interval and place only; tests seed it.
  std::mt19937_64 rng{std::random_device{}()};

  // Sinks: the target level of a bed, and a one-shot call at a point.
  std::function<void(std::string_view bed, double level)> bed;
  std::function<void(std::string_view cue, SoundPoint at)> call;

  // Every frame with the frame time; recomputes at most every 0.25 s.
  void tick(const AmbienceScene& scene, double delta);
  // The levels of the place (all 0 when none applies) and the night call.
  void set_location(const AmbienceScene& scene, std::array<double, 4>& out);

  // Closeness of the point to river water over the 13 x 13 cells around it, 0..1.
  static double river_level(const Land& land, MapPoint point);
};

}  // namespace vellmar
