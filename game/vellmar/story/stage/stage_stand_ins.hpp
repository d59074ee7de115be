// Stand-ins for the story stage's parts still to be built, each marked with what it stands in
// for: the guide handed over to the village as a point and a yaw, and the rescue's shots.
#pragma once

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class ManorStage;

// Stands in for the guide's actor and the arrival camera that the staged village scenes hand to
// the village: where the guide stands on the map and her yaw.
struct StageFigure {
  MapPoint at;
  double yaw = 0.0;
};

}  // namespace vellmar
