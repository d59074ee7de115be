// Stand-ins for the story stage's scenes still to be built, each marked with what it stands in
// for: the staged village scenes (the journey's shots, the field visits, the rescue's litter and
// the guide handed over to the village).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/types.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class ManorStage;

// Stands in for the guide's actor and the arrival camera that the staged village scenes hand to
// the village: where the guide stands on the map and her yaw.
struct StageFigure {
  MapPoint at;
  double yaw = 0.0;
};

// Stands in for the field visits of the staged village scenes: the guide stands TALK_DISTANCE
// from the player on the village's land, toward where she came from (else the first free side
// round the player from the east), facing the player, and says the lines one page at a time;
// at the end the stage remembers where she stood.
struct StandInVisit {
  static constexpr double TALK_DISTANCE = 0.9;
  // Whether the guide may stand at a point of the land (the scene's fit test; none: anywhere).
  std::function<bool(MapPoint)> free_point;
  std::vector<std::string> lines;  // the lines still to say, the current one first
  int line_index = -1;             // -1 before the first line
  bool welcome = false;
  StageFigure talk;  // where the guide stands
};

}  // namespace vellmar
