// The reward chest that stands beside the exit gate of a cleared floor until its boon is taken:
// where it stands, its mesh and ground ring in the floor's world, the hit test of a tap on it and
// the little show of taking it.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/world.hpp"
#include "engine/ui/control.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class RangeExpedition;

class TrailChest {
 public:
  static constexpr double NONE = std::numeric_limits<double>::infinity();
  static constexpr double SCALE = 0.62;         // of the built mesh
  static constexpr double TURN = 0.21;          // times pi, about the vertical axis
  static constexpr double LIFT = 0.035;         // over the ground
  static constexpr double CENTRE_HEIGHT = 0.24; // of the hit test's centre over the mesh
  static constexpr float HIT_PIXELS = 18.0f;    // a tap this close to the centre always hits
  static constexpr double SHRINK_SECONDS = 0.22;
  static constexpr const char* RING = "#ffd056";
  static constexpr const char* LIGHT = "#ffea89";

  // Where the chest stands on the floor plane; not finite while there is none.
  MapPoint point{NONE, NONE};
  // The hero walks to the chest to open it on arrival (the screen sets and clears it).
  bool approaching = false;
  engine::NodeId body = 0;    // the mesh, node "TrailChest"
  engine::NodeId marker = 0;  // the glowing ring on the ground

  // Forgets the chest: the floor's world that held it has been freed.
  void reset();
  // A chest stands on the floor.
  bool available() const;
  // Places the chest beside the screen's exit gate, unless one stands already.
  void spawn(RangeExpedition& stage);
  // Whether a pixel of the 3D view touches the chest.
  bool hit(const RangeExpedition& stage, engine::ui::vec2 pixel) const;
  // Plays the taking of the chest and removes it.
  void collect(RangeExpedition& stage);
  // Shrinks a taken chest's mesh and frees it at the end (every frame of the floor).
  void tick(RangeExpedition& stage, double dt);

  // A taken chest's mesh on its way out, and how long it has been shrinking.
  struct Leaving {
    engine::NodeId node = 0;
    double age = 0.0;
  };
  std::vector<Leaving> leaving;

 private:
  void _forget();
};

}  // namespace vellmar
