// The fishing panel's 3D side: the rod, float and line, the arm pose, the panel's own camera and
// the catch reveal. Nothing happens here without a figure or a camera.
#pragma once

#include "engine/render/camera.hpp"
#include "engine/render/types.hpp"

namespace vellmar {

class FishingPanel;

struct FishingScene {
  using Vec3 = engine::Vec3;

  // The smooth step and the mix of the panel's motions.
  static double step(double a, double b, double x);
  static Vec3 mix(Vec3 a, Vec3 b, float t);

  // A figure in a world to pose.
  static bool has_stage(const FishingPanel& p);
  // At begin: the figure's pose and heading, the rod, float and line, the camera.
  static void start(FishingPanel& p, Vec3 water);
  // Each frame before the reveal: the camera's approach, the cast animation, the figure.
  static void follow_cast(FishingPanel& p, double dt);
  // The landed fish's reveal begins; false when there is no figure or camera to show it with.
  static bool start_reveal(FishingPanel& p);
  static void update_reveal(FishingPanel& p, double dt);
  // At finish: everything made is removed and what was changed is given back; after a reveal
  // the figure's expression and heading too.
  static void stop(FishingPanel& p, bool during_reveal);

  // The pieces of the scene, each frame.
  static Vec3 place_rod(FishingPanel& p, float angle);
  static void draw_fishing_line(FishingPanel& p, Vec3 tip, Vec3 end, float sag, float shake);
  static void animate_cast(FishingPanel& p, double dt);
  static void frame_subject(FishingPanel& p, Vec3 center, float extent, Vec3 direction,
                            float weight, const engine::Camera& start);
  static void swing_to_hand(FishingPanel& p);
};

}  // namespace vellmar
