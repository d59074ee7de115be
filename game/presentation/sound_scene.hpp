// What sound code asks of the scene tree: object identity, visibility, views and cameras.
// The engine's node tree answers through an adapter, tests through a small fake.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/audio/audio_types.hpp"

namespace game {

// Identity of a scene object; NO_OBJECT stands for none (for an emitter: the mixer itself).
using ObjectId = std::uint64_t;
inline constexpr ObjectId NO_OBJECT = 0;

// SPATIAL: a 3D object; CANVAS: a 2D or interface element; VIEW: a viewport (the window's own,
// or an offscreen one rendered into a texture); PLAIN: anything else.
enum class NodeKind { PLAIN, SPATIAL, CANVAS, VIEW };

struct CameraInfo {
  engine::SoundPose pose;  // world pose without scale; looks along -z
  float far = 4000.0f;
};

class SoundScene {
 public:
  virtual ~SoundScene() = default;
  // Milliseconds since start, monotonic.
  virtual double now_ms() const = 0;
  virtual bool game_paused() const = 0;

  // Queries on an object that is gone answer false, PLAIN, NO_OBJECT or the origin.
  virtual bool exists(ObjectId id) const = 0;
  virtual bool in_tree(ObjectId id) const = 0;
  virtual bool queued_for_deletion(ObjectId id) const = 0;
  virtual NodeKind kind(ObjectId id) const = 0;
  virtual ObjectId parent(ObjectId id) const = 0;
  // SPATIAL and CANVAS objects: visible themselves and through every ancestor.
  virtual bool visible_in_tree(ObjectId id) const = 0;
  virtual glm::vec3 world_position(ObjectId id) const = 0;

  virtual ObjectId root_view() const = 0;
  virtual bool offscreen(ObjectId view) const = 0;
  virtual bool rendering_enabled(ObjectId view) const = 0;
  // The element that shows an offscreen view in the interface, or NO_OBJECT.
  virtual ObjectId view_holder(ObjectId view) const = 0;
  // The view's current 3D camera, if it has one.
  virtual std::optional<CameraInfo> camera(ObjectId view) const = 0;
};

// The view an object renders in: its nearest VIEW ancestor, else the root view. The mixer's own
// voices (NO_OBJECT) sound in the root view.
ObjectId view_of(const SoundScene& scene, ObjectId id);

// Whether sound from an object can be heard: it exists in the running tree and is not about to be
// freed; a 3D object is visible; the first 2D or interface element from it up to its view is
// visible; and an offscreen view renders and its holding element, if a 2D one, is visible.
bool audible_scene(const SoundScene& scene, ObjectId id);

// The listener's pose under a camera: when the camera looks down (its backward axis rises more
// than 0.08), it moves along the view axis to 1.8 units short of where the axis meets height 0,
// never behind the camera nor past its far distance.
engine::SoundPose listen_transform(const CameraInfo& camera);

// A scene with nothing in it but the window's view, which has no 3D camera: every voice is plain.
// Used until a node tree is wired in, and by headless runs.
class EmptySoundScene : public SoundScene {
 public:
  double now_ms() const override;
  bool game_paused() const override { return false; }
  bool exists(ObjectId id) const override { return id == ROOT; }
  bool in_tree(ObjectId id) const override { return id == ROOT; }
  bool queued_for_deletion(ObjectId) const override { return false; }
  NodeKind kind(ObjectId id) const override {
    return id == ROOT ? NodeKind::VIEW : NodeKind::PLAIN;
  }
  ObjectId parent(ObjectId) const override { return NO_OBJECT; }
  bool visible_in_tree(ObjectId) const override { return false; }
  glm::vec3 world_position(ObjectId) const override { return glm::vec3(0.0f); }
  ObjectId root_view() const override { return ROOT; }
  bool offscreen(ObjectId) const override { return false; }
  bool rendering_enabled(ObjectId) const override { return true; }
  ObjectId view_holder(ObjectId) const override { return NO_OBJECT; }
  std::optional<CameraInfo> camera(ObjectId) const override { return std::nullopt; }

  static constexpr ObjectId ROOT = 1;
};

}  // namespace game
