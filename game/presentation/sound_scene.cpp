// Audibility of scene objects and the listener's place under a camera.
#include "game/presentation/sound_scene.hpp"

#include <algorithm>

#include "engine/core/files.hpp"

namespace game {

// Answers where an object sounds and whether it may, by walking parent links through the
// SoundScene queries, and moves the listener towards the ground a camera looks at. Ancestors are
// tried before the object itself, so a VIEW nested in another resolves to the outer one;
// audible_scene relies on this lookup for its offscreen checks.
ObjectId view_of(const SoundScene& scene, ObjectId id) {
  for (ObjectId at = id == NO_OBJECT ? NO_OBJECT : scene.parent(id); at != NO_OBJECT;
       at = scene.parent(at)) {
    if (scene.kind(at) == NodeKind::VIEW) return at;
  }
  if (id != NO_OBJECT && scene.kind(id) == NodeKind::VIEW) return id;
  return scene.root_view();
}

bool audible_scene(const SoundScene& scene, ObjectId id) {
  if (id == NO_OBJECT) return true;
  if (!scene.exists(id) || !scene.in_tree(id) || scene.queued_for_deletion(id)) return false;
  if (scene.kind(id) == NodeKind::SPATIAL && !scene.visible_in_tree(id)) return false;
  // Only the nearest CANVAS is asked, since its answer already covers its ancestors; a VIEW ends
  // the walk.
  for (ObjectId at = id; at != NO_OBJECT; at = scene.parent(at)) {
    NodeKind k = scene.kind(at);
    if (k == NodeKind::VIEW) break;
    if (k == NodeKind::CANVAS) {
      if (!scene.visible_in_tree(at)) return false;
      break;
    }
  }
  ObjectId view = view_of(scene, id);
  if (scene.offscreen(view)) {
    if (!scene.rendering_enabled(view)) return false;
    ObjectId holder = scene.view_holder(view);
    if (holder != NO_OBJECT && scene.kind(holder) == NodeKind::CANVAS &&
        !scene.visible_in_tree(holder))
      return false;
  }
  return true;
}

engine::SoundPose listen_transform(const CameraInfo& camera) {
  engine::SoundPose pose = camera.pose;
  glm::vec3 back = pose.basis[2];
  if (back.y > 0.08f) {
    // The forward axis is -back; it meets height 0 after origin.y / back.y units.
    float to_ground = pose.origin.y / back.y;
    // At height 10 with back.y 0.5 the ground is 20 units away, so the move is 18.2 and the
    // listener ends at height 0.9. A camera below height 0 gives a negative distance, which clamps
    // to no move.
    float move = std::clamp(to_ground - 1.8f, 0.0f, camera.far);
    pose.origin += pose.forward() * move;
  }
  return pose;
}

double EmptySoundScene::now_ms() const { return double(engine::micros_since_start()) / 1000.0; }

}  // namespace game
