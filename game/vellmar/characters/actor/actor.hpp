// The posable humanoid figure: the shared model dressed in a look's parts, dyed and coloured,
// with eyelids, mouth frames, looping motions and gaits, a carried item, turns, glances and
// footsteps. Owners place it (position, yaw, scale) and call process() every frame; the world
// must outlive the actor (or the actor leave it first).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/skinned_mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/figure_library.hpp"
#include "game/vellmar/characters/actor/pose_hooks.hpp"
#include "game/vellmar/characters/appearance.hpp"

namespace vellmar {

// The footstep sound at a point (the sound service's `play_at` of FOOTSTEP).
using FootstepSound = std::function<void(engine::Vec3 at, double db, double pitch)>;
// The hand-tool model of a carried key, added under a node of the world (HandTools' `make`).
using PropMaker = std::function<engine::NodeId(engine::World& world, engine::NodeId parent,
                                               std::string_view key)>;
// The model key of a held item (HandTools' `carry_key`).
using CarryKey = std::function<std::string(std::string_view item)>;

class Actor {
 public:
  static constexpr float BLINK_CLOSE = 0.09f, BLINK_HOLD = 0.045f, BLINK_OPEN = 0.13f;
  static constexpr float MOTION_BLEND = 0.15f, TRAVEL_BLEND = 0.14f;
  static constexpr double STEP_DB_RUN = -13.0, STEP_DB_WALK = -18.0;
  static constexpr double STEP_PITCH[2] = {0.94, 1.03};

  // One of the four part slots (hair, outfit, brows, headwear).
  struct Slot {
    std::string key;  // "hair", "outfit", "brows", "headwear"
    engine::NodeId node = 0;
    std::string part;  // the part shown ("" none)
    engine::SkinnedMesh mesh;
    float lod_bias = 1.0f;
  };
  // A mesh of the template (body, ears, face, lids, eyes).
  struct Surface {
    engine::NodeId node = 0;
    engine::SkinnedMesh mesh;
  };

  Actor();
  virtual ~Actor();
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;

  static double combat_rate(std::string_view clip) { return vellmar::combat_rate(clip); }
  // The gait library's Idle, Walk and Run become the player's "Idle", "Walk" and "ProjectWalk".
  static void install_gaits(engine::ClipPlayer& player, const engine::ClipLibrary& gaits);

  // Enters the scene: builds the figure under `parent` (0 the root) of `world`.
  virtual void enter(engine::World& world, engine::NodeId parent = 0);
  // Removes the figure's nodes.
  void leave();
  // Lets go of the figure's nodes without removing them: another owner (the defeat dissolve)
  // frees them, and node ids freed there may be reused before this actor is destroyed.
  void abandon();
  bool entered() const { return world_ != nullptr; }
  // Every frame: turns and lids, clips and pose hooks, skins, attachments, placement.
  void process(float dt);

  // Placement, written to the root node by process().
  engine::Vec3 position;
  float yaw = 0.0f;
  // A sideways lean of the whole figure about its own forward axis (radians, after the yaw).
  float roll = 0.0f;
  float scale = 1.0f;  // usually Stature::WORLD_SCALE
  // Factors on `scale` along x, y and z, for a figure built broader or taller than the model.
  engine::Vec3 stretch{1.0f, 1.0f, 1.0f};
  engine::NodeId root() const { return root_; }
  engine::NodeId skeleton_node() const { return skeleton_node_; }

  void apply_appearance(const engine::Value& look);
  void set_expression(std::string_view eye_pose, std::string_view mouth, float seconds = 0.0f);
  void set_mouth(std::string_view mouth);
  void play_blink();
  void show_carried(std::string_view item);
  void sync_footfalls();
  void turn_to(engine::Vec3 target);
  void glance_at(engine::Vec2 target, float dt);
  void perform_dialogue_line(std::string_view line, bool speaking, float seconds);
  void end_dialogue_performance();
  void set_trim_covered_skin(bool enabled);
  // Shows `body` (bound by `skin`) as the figure's "Body" in place of the look's own, keeping its
  // skin material; null gives the own body back.
  void show_body(std::shared_ptr<const engine::MeshData> body,
                 std::shared_ptr<const engine::Skin> skin = nullptr);
  // The skinned mesh the "Body" shows now (null before entering).
  engine::SkinnedMesh* body_mesh();
  void cover_body();
  void pose_in_swaddle();
  void play_motion(std::string_view clip, float blend = MOTION_BLEND);
  void play_travel(bool running, float fraction = 1.0f);

  // State.
  AppearanceRecord appearance;
  bool village_lighting = false;  // set before enter()
  bool trim_covered_skin = false;
  std::string eye_pose = "open", mouth = "rest", motion = "Idle";
  std::pair<float, float> lids{0.0f, 0.0f};
  std::string carried_key;
  bool processing = true;  // false after pose_in_swaddle
  // Off, a processed figure's clips and bones run on but its skinned meshes keep their last pose:
  // for a figure out of the camera's view, which nobody sees posed.
  bool pose_meshes = true;
  FootstepSound footsteps;
  PropMaker make_prop;
  CarryKey carry_key;

  engine::Animator* animator() { return animator_.get(); }
  engine::World* world() { return world_; }
  const Slot& slot(std::string_view key) const;
  const Surface* surface(std::string_view name) const;
  engine::NodeId carried_node() const { return carried_; }
  engine::NodeId prop(std::string_view key) const;
  HeadGaze* gaze() { return gaze_.get(); }
  CarryPose* carry_pose() { return carry_.get(); }
  DialoguePose* dialogue_pose() { return dialogue_.get(); }
  bool turning() const { return turn_.left > 0.0f; }
  // The material shown on a template surface or slot node.
  std::shared_ptr<const engine::Material> material_of(engine::NodeId node) const;
  // Part ids the model lacked, logged once each for the process.
  static const std::set<std::string>& missing_parts();
  // Adds a node following a bone (its transform = the bone's pose times `offset`).
  engine::NodeId attach(std::string_view name, std::string_view bone, const engine::Mat4& offset);
  // Removes every node under the skeleton whose name begins with `prefix` (and what hangs on
  // it), and stops moving the attachments among them.
  void detach(std::string_view prefix);

 protected:
  FigureLibrary* library_ = nullptr;

 private:
  struct LidStep {
    std::pair<float, float> from, to;
    float seconds;
  };
  struct Turn {
    float from = 0.0f, by = 0.0f, seconds = 0.0f, left = 0.0f;
  };
  struct Attachment {
    engine::NodeId node;
    int bone;
    engine::Mat4 offset;
  };

  void dress();
  void set_part(Slot& slot, const std::string& part);
  void apply_lids();
  void apply_colours();
  void set_body(const std::shared_ptr<const engine::MeshData>& body);
  void set_material(engine::NodeId node, std::shared_ptr<const engine::Material> m);
  std::shared_ptr<const engine::Material> tinted(figure::Surface kind, std::string_view key);
  std::shared_ptr<const engine::Material> lit(std::shared_ptr<const engine::Material> m);
  void configure_carry();
  std::pair<float, float> pose_closure() const;

  engine::World* world_ = nullptr;
  engine::NodeId root_ = 0, skeleton_node_ = 0, carried_ = 0;
  std::unique_ptr<engine::Animator> animator_;
  std::array<Slot, 4> slots_;
  std::map<std::string, Surface, std::less<>> surfaces_;
  std::shared_ptr<const engine::MeshData> body_shown_;
  std::shared_ptr<engine::Material> face_, iris_;
  std::map<std::string, std::shared_ptr<const engine::Material>, std::less<>> tints_;
  std::map<const engine::Material*, std::shared_ptr<const engine::Material>> lit_copies_;
  std::map<std::string, engine::NodeId, std::less<>> props_;
  std::vector<Attachment> attachments_;
  std::vector<LidStep> lid_steps_;
  float lid_elapsed_ = 0.0f;
  Turn turn_;
  std::shared_ptr<HeadGaze> gaze_;
  std::shared_ptr<CarryPose> carry_;
  std::shared_ptr<DialoguePose> dialogue_;
  std::string step_clip_;
  int step_foot_ = -1;
};

}  // namespace vellmar
