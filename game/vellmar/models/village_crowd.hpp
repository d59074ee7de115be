// The crowd renderer: many people drawn from instanced part batches. The village view owns one
// anchor node a person (with its head anchor and ground-shadow children), hands each to the crowd
// every frame between `begin` and `finish`, and reads the crowd's record of each member.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

struct Puppet;

// The nodes of one person the view made: the anchor, its head anchor and its ground shadow.
struct CrowdAnchor {
  engine::NodeId node = 0, head = 0, shadow = 0;
};

// What the crowd keeps of one person between frames.
struct CrowdMember {
  CrowdAnchor anchor;
  double yaw = 0.7853981633974483;  // pi / 4: facing the camera at first
  double glance = 0.0;
  int row = 0, previous_row = 0;
  double transition_left = 0.0;
  std::string clip;
  std::optional<MapPoint> last;    // the ground point of the last frame
  std::optional<MapPoint> target;  // where the person looks this frame
  bool chatting = false;
  double stature = 1.0, breadth = 1.0;
  double work_cycle = -1.0;
  int slot = -1, shadow_slot = -1;  // instance of this frame, -1 when not drawn
};

class Crowd {
 public:
  static constexpr double HEIGHT = 0.49;        // a grown person, in ground units
  static constexpr double WORLD_SCALE = 0.245;  // model units to ground units
  static constexpr double HEAD_Y = 1.26;        // the head anchor, in model units
  static constexpr double MAX_TURN = 0.9;       // the head turns this far from the body

  // The look of a resident that has none stored: the same every time it is drawn, in the
  // village, the people book and the resident previews.
  static AppearanceRecord resident_look(std::int64_t id);

  // A contracted worker's tool struck this frame (the person's resident record).
  engine::Signal<const engine::Value&> bench_contact;

  // Once, with the world the anchors live in, the node the batches hang under, the ground
  // shadow's quad and material and the body shape.
  void setup(engine::World& world, engine::NodeId parent, std::shared_ptr<engine::Mesh> shadow,
             std::shared_ptr<const engine::Material> shadow_paint,
             std::shared_ptr<engine::Mesh> body);
  void begin(const engine::Camera& camera);
  // One village person from its puppet; `target` is the ground point to glance at (none: not
  // finite).
  void put(const CrowdAnchor& anchor, const Puppet& puppet, double delta, int day, MapPoint target,
           bool chatting);
  // Uploads the bodies and then the shadows.
  void finish();
  // The anchor's visibility changed: it is drawn (or not) from the next frame.
  void refresh_visibility(engine::NodeId anchor);
  void unregister(engine::NodeId anchor);
  const CrowdMember* member(engine::NodeId anchor) const;
  bool holds(engine::NodeId anchor) const { return members_.contains(anchor); }
  int drawn() const { return drawn_; }
  engine::NodeId bodies_node() const { return bodies_node_; }
  engine::NodeId shadows_node() const { return shadows_node_; }

 private:
  engine::World* world_ = nullptr;
  std::map<engine::NodeId, CrowdMember> members_;
  std::shared_ptr<engine::MultiMesh> bodies_, shadows_;
  engine::NodeId bodies_node_ = 0, shadows_node_ = 0;
  int drawn_ = 0;
};

}  // namespace vellmar
