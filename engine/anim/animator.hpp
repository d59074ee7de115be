// A posed skeleton: the clip player's pose each frame (or its blend graph's, once it has one), then
// the pose hooks in order (each the skeleton's child in a scene), each blended over what came
// before by its influence. Skins
// read their joint matrices from the result; bone attachments follow a bone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/blend_graph.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/anim/skeleton.hpp"

namespace engine {

// A per-frame rewrite of bone transforms that runs after the clips.
class PoseHook {
 public:
  virtual ~PoseHook() = default;
  // How far the hook's result replaces the pose it was given (0..1).
  float influence = 1.0f;
  // An inactive hook is skipped.
  bool active = true;
  std::string name;
  // Edits `pose` (which holds the animated pose on entry); dt is the frame's seconds.
  virtual void process(Pose& pose, float dt) = 0;
};

class Animator {
 public:
  explicit Animator(std::shared_ptr<const Skeleton> skeleton);
  const Skeleton& skeleton() const { return *skeleton_; }
  ClipPlayer& player() { return player_; }
  const ClipPlayer& player() const { return player_; }

  // A graph that poses the skeleton in place of the clip player (its clips come from the
  // player's libraries); null gives the pose back to the player.
  void set_graph(std::shared_ptr<BlendGraph> graph) { graph_ = std::move(graph); }
  BlendGraph* graph() const { return graph_.get(); }

  // Hooks run in the order they were added.
  void add_hook(std::shared_ptr<PoseHook> hook);
  void remove_hook(const PoseHook* hook);
  PoseHook* hook(std::string_view name) const;
  std::size_t hook_count() const { return hooks_.size(); }

  // Advances the clips (or the graph) by dt, poses the skeleton from them and runs the hooks.
  void update(float dt);
  const Pose& pose() const { return pose_; }

 private:
  std::shared_ptr<const Skeleton> skeleton_;
  ClipPlayer player_;
  std::shared_ptr<BlendGraph> graph_;
  std::vector<std::shared_ptr<PoseHook>> hooks_;
  Pose pose_;
};

// A skin: the bones its joints follow and their inverse bind matrices.
struct Skin {
  std::vector<int> joints;  // bone index per joint (-1 when the skeleton lacks it)
  std::vector<Mat4> inverse_binds;
};
// The skin's joints mapped onto another skeleton by bone name (same bind matrices).
Skin rebind(const Skin& skin, const Skeleton& from, const Skeleton& to);

// Something carried by a bone: its transform in skeleton space is the bone's pose times offset.
struct BoneAttachment {
  int bone = -1;
  Mat4 offset;
  Mat4 transform(const Pose& pose) const;
};

}  // namespace engine
