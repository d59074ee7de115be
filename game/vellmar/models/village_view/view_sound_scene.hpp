// What the foley mixer asks of the scene, answered for the window's own view and the 3D worlds
// shown in interface controls (the village views, and any other world shown in a picture of its
// own, such as the coastal watch's battle board): which objects exist and show, where 3D nodes
// stand, each view's camera for its listener, and whether the game is paused.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/presentation/sound_scene.hpp"

namespace game {
class SoundsModule;
}
namespace engine {
class SceneTree;
namespace ui {
class Control;
}
}  // namespace engine

namespace vellmar {

class VillageView;

class ViewSoundScene final : public game::SoundScene {
 public:
  static constexpr game::ObjectId ROOT = 1;

  // The tree whose pause the game's sounds follow (none: never paused).
  void set_tree(engine::SceneTree* tree) { tree_ = tree; }
  // A village view: its offscreen picture is a view of its own, held by its control, with its 3D
  // nodes inside. A view that is freed drops out by itself.
  void add_view(VillageView& view);
  // Any other 3D world drawn into a picture that `holder` shows, heard through `camera`; it
  // drops out when `alive` expires. Both must live as long as `alive` does.
  void add_world(const engine::ui::Control& holder, const engine::World& world,
                 const engine::Camera& camera, std::weak_ptr<bool> alive);
  // Identities: a view's picture, its control, and a 3D node of its world (a view is named by
  // the control that holds it).
  game::ObjectId view_object(const engine::ui::Control& holder) const;
  game::ObjectId holder_object(const engine::ui::Control& holder) const;
  game::ObjectId node_object(const engine::ui::Control& holder, engine::NodeId node) const;

  // The clock the mixer's cooldowns count on: the wall clock, unless `clock_ms` is set (a test
  // that steps frames of its own length sets it to their sum, so that a busy machine hears
  // what an idle one does).
  double now_ms() const override;
  std::function<double()> clock_ms;
  bool game_paused() const override;
  bool exists(game::ObjectId id) const override;
  bool in_tree(game::ObjectId id) const override;
  bool queued_for_deletion(game::ObjectId id) const override;
  game::NodeKind kind(game::ObjectId id) const override;
  game::ObjectId parent(game::ObjectId id) const override;
  bool visible_in_tree(game::ObjectId id) const override;
  glm::vec3 world_position(game::ObjectId id) const override;
  game::ObjectId root_view() const override { return ROOT; }
  bool offscreen(game::ObjectId view) const override;
  bool rendering_enabled(game::ObjectId view) const override;
  game::ObjectId view_holder(game::ObjectId view) const override;
  std::optional<game::CameraInfo> camera(game::ObjectId view) const override;

 private:
  enum class Part { NONE, VIEW, HOLDER, NODE };
  struct Entry {
    const engine::ui::Control* holder = nullptr;
    const engine::World* world = nullptr;
    const engine::Camera* camera = nullptr;
    const bool* updating = nullptr;  // the picture is being drawn; none: always
    std::weak_ptr<bool> alive;
  };
  // The view an id belongs to (null when gone), which part of it, and the 3D node.
  const Entry* resolve(game::ObjectId id, Part& part, engine::NodeId& node) const;
  int index_of(const engine::ui::Control& holder) const;
  std::vector<Entry> views_;
  engine::SceneTree* tree_ = nullptr;
};

// Makes a village view heard in `scene` through the sounds module `out` answers at the moment
// (none: silent): its cues and loops at its 3D nodes, the footsteps of its figures and its
// ambience beds. The program does this for every village view that joins its tree.
void hear_view(ViewSoundScene& scene, VillageView& view, std::function<game::SoundsModule*()> out);

}  // namespace vellmar
