// Stand-ins for the story stage's scenes still to be built, each marked with what it stands in
// for: the homecoming prologue's birth and court, and the staged village scenes (the journey's
// shots, the field visits, the rescue's litter and the guide handed over to the village).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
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

// Stands in for the homecoming prologue (its own issue): the birth in the room at midnight and
// the audience at court as timed waits, the court's walk, taps and inspections only counted.
struct StandInPrologue {
  static constexpr double BIRTH_SECONDS = 5.0;
  static constexpr double COURT_SECONDS = 8.0;
  bool prologue_walk = false;  // the court's walk is open (the prologue's `can_walk`)
  bool fading = false;         // the closing dissolve (never, here)
  int taps = 0, inspections = 0, cancels = 0;
  // The birth gave way to the court.
  engine::Signal<> court_opened;

  // Opens the birth on the stage (the room set, lit as midnight, the caption's words).
  void birth(ManorStage& stage);
  // One frame of the prologue: the birth's wait, then the court's, then the journey south.
  void tick(ManorStage& stage, double dt);
  bool can_walk() const { return prologue_walk; }
  void tap_floor(engine::Vec2 pixel);
  void inspect();
  void cancel_direction();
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
