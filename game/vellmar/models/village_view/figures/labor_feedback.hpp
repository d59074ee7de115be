// Labour feedback: a moment of work becomes its sound and a small burst of flying debris at the
// right spot (a hoe throws roots, an axe wood chips, a forge sparks). The simulation announces
// each moment; other parts of the view throw bursts directly (cart dust, resource chips, spray).
// Bursts are purely visual and capped by the graphics quality.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class VillageView;

// One moment of work: an action at a site with the worker's ground point (not finite: none).
struct LaborContact {
  std::string action;
  int site = -1;
  MapPoint worker;
};

// A burst that was thrown (the latest few are kept for the view's checks).
struct LaborBurst {
  std::string kind;
  engine::Vec3 from, along;
  int fragments = 0;
};

class LaborFeedback {
 public:
  struct Action {
    std::string_view cue, debris;  // empty: no sound, no debris
    double height;                 // above the walking height, world units
  };
  struct Debris {
    engine::Vec3 size;  // of one fragment
    std::uint32_t color;
    int count;
    float lifetime, speed;
  };
  static const std::map<std::string_view, Action, std::less<>>& ACTIONS();
  static const std::map<std::string_view, Debris, std::less<>>& DEBRIS();
  static constexpr std::size_t KEPT = 16;
  static constexpr float SCREEN_MARGIN = 24.0f;  // pixels beyond the screen a burst still shows
  static constexpr std::uint32_t LAYER = 8;      // the overlay render layer

  // The world bursts are thrown into, the node they hang under by default, the camera they must
  // be seen by and the viewport's size in pixels.
  void attach(engine::World& world, engine::NodeId anchor, const engine::Camera& camera,
              std::function<engine::Vec2()> viewport);
  // The "graphics_quality" level; by default the game's settings ("medium" without them).
  std::function<std::string()> quality;

  // Plays the contact's feedback in the view: nothing while the view is hidden or paused.
  void present(const LaborContact& contact, VillageView& view);
  // Throws one burst of `kind` at the world point under `anchor`; false when it is not thrown
  // (no camera, behind it, off the screen, too many alive, or an unknown kind).
  bool burst(engine::NodeId anchor, engine::Vec3 at, const std::string& kind,
             engine::Vec3 direction = {0.0f, 1.0f, 0.0f});
  bool burst(const std::string& kind, engine::Vec3 at, engine::Vec3 direction = {0.0f, 1.0f, 0.0f});

  // The cap of live bursts at a quality level: 10 low, 24 high, 16 otherwise.
  static int cap(std::string_view quality);
  // Bursts alive now.
  int live();
  // The latest bursts thrown, oldest first, at most KEPT.
  const std::vector<LaborBurst>& bursts() const { return bursts_; }
  // Every burst thrown so far.
  std::size_t thrown() const { return thrown_; }
  // The shared fragment mesh of a kind (made on first use), null for an unknown kind.
  static std::shared_ptr<engine::Mesh> fragment(std::string_view kind);

 private:
  std::string level() const;
  engine::World* world_ = nullptr;
  engine::NodeId anchor_ = 0;
  const engine::Camera* camera_ = nullptr;
  std::function<engine::Vec2()> viewport_;
  std::vector<engine::NodeId> live_;
  std::vector<LaborBurst> bursts_;
  std::uint32_t seed_ = 1;
  std::size_t thrown_ = 0;
};

}  // namespace vellmar
