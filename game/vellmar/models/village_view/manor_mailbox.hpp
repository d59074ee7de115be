// The manor's post box in the village: a red cabinet on a post under a tiled roof, with a flag
// that swings up and flutters while unread mail waits.
#pragma once

#include <memory>

#include "engine/render/world.hpp"

namespace vellmar {

class WorldPaints;

class ManorMailbox {
 public:
  static constexpr double REST = -0.88 * 3.14159265358979323846;  // the flag lying down
  static constexpr double FLUTTER = 0.06;
  static constexpr double FLUTTER_RATE = 3.8;
  static constexpr double EASE = 10.0;  // the angle closes 1 - e^(-10 dt) of the gap a frame
  static constexpr double ANCHOR_HEIGHT = 1.14;

  // The node "ManorMailbox" under `parent` with the cabinet and the flag on its pivot.
  void build(engine::World& world, engine::NodeId parent, WorldPaints& paints);
  // Stands the box with its origin at the point.
  void place(engine::Vec3 at);
  void set_unread(bool active) { has_unread = active; }
  // Eases the flag toward its target (up and fluttering with `clock_seconds` while unread, else
  // lying down); nothing before the flag is built.
  void step(double delta, double clock_seconds);
  // The point 1.14 above the box's origin, where the scene draws the mail bubble.
  engine::Vec3 bubble_anchor() const;

  bool has_unread = false;
  double flag_angle = REST;
  engine::NodeId node = 0, cabinet = 0, pivot = 0, flag = 0;

 private:
  engine::World* world_ = nullptr;
  engine::Vec3 at_{0.0f, 0.0f, 0.0f};
};

}  // namespace vellmar
