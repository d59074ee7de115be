// A posed figure of the character content for the equipment sheets and the gear benchmark: the
// wardrobe model's skeleton and clips, its skinned parts drawn into a world, and the gear display's
// view of it (bone attachments following the pose).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/anim/bone_sockets.hpp"
#include "engine/anim/gltf_model.hpp"
#include "game/vellmar/models/equipment/gear_display.hpp"

namespace vellmar::view {

// The figure's model files, loaded once.
struct FigureLibrary {
  engine::ModelAsset model, gaits, motions;
  engine::TextureId face_texture = 0, eye_texture = 0;
  // Loads the wardrobe model and both clip libraries from the content folder.
  bool load(const std::string& content_dir, std::string* error);
};

class PosedFigure : public GearFigure {
 public:
  // A figure at `at` (world) turned by `yaw`, its skeleton at `scale`, playing `clip` (a gait,
  // or a work clip as "work/<name>") at `seconds`.
  PosedFigure(engine::World& world, const FigureLibrary& library, engine::Vec3 at, float yaw,
              float scale, const std::string& clip, float seconds);
  // Poses, draws the skinned parts (when `draw`) and moves the attachments onto the bones.
  void pose(bool draw = true);
  // The figure's own node, everything of it beneath.
  engine::NodeId root() const { return root_; }

  engine::World& world() override { return *world_; }
  int bone(std::string_view name) const override;
  engine::Mat4 bone_rest(int bone) const override;
  engine::NodeId attach(int bone) override;
  void detach(engine::NodeId attachment) override;
  std::string_view current_animation() const override;
  engine::Mat4 world_transform() const override;

 private:
  engine::World* world_;
  const FigureLibrary* library_;
  engine::NodeId root_ = 0, body_ = 0;
  engine::Animator animator_;
  std::unique_ptr<engine::BoneSockets> sockets_;
};

}  // namespace vellmar::view
