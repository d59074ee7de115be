// A street cat or dog: wanders near its home spot on the map's walk test, wears a coat that
// changes with the game day, can be picked as something to act on, and answers the player with a
// short dialogue, a greeting and a stroke played in close-up. The town keeps six, the village two.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/skinned_mesh.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/geometry.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace engine {
struct ModelAsset;
}

namespace vellmar {

class ActionDialogue;
class Actor;
class PetPose;

// The player's side of a greeting: where the figure stands and how it turns. The village turns
// its avatar's facing through it, the town its hero's.
struct PetFigure {
  std::function<MapPoint()> point;
  std::function<void(double yaw)> turn;
};

// Where a point of the scene's world lands on the screen (pixels of the picture the pointer is
// in); none when it is behind the camera.
using PetProjection = std::function<std::optional<engine::ui::vec2>(engine::Vec3)>;

class StreetPet : public engine::Node {
 public:
  // Distance per second of clip in model units; times the model's scale, in the world.
  static constexpr double CAT_WALK_SPEED = 0.171, CAT_TROT_SPEED = 0.463, DOG_WALK_SPEED = 3.15;
  static constexpr double CAT_SCALE = 0.4, DOG_SCALE = 0.075;
  static constexpr double REACH = 0.78;  // how near the player must be to act on a pet
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* WALK = "Walk";
  static constexpr const char* TROT = "Trot";
  static constexpr const char* CAT_MODEL = "assets/vellmar/pets/Cat.glb";
  static constexpr const char* DOG_MODEL = "assets/vellmar/pets/Dog.glb";
  // Wandering: candidate spots around home, the path's sample spacing, the steps.
  static constexpr int CANDIDATES = 8;
  static constexpr double NEAREST_SPOT = 0.4, FARTHEST_SPOT = 2.6, MIN_TRIP = 0.35;
  static constexpr double PATH_STEP = 0.14, MAX_STEP_SECONDS = 0.1, PACE = 1.35;
  static constexpr double TURN_RATE = 7.0, FACING_SLACK = 0.06;
  static constexpr double REST_MIN = 1.0, REST_MAX = 3.0;
  // The centre a pointer is measured from, above the pet's feet.
  static constexpr double CENTRE_RISE = 0.09;
  // Greeting and stroking.
  static constexpr double CLOSE_UP_SPAN = 2.25, CLOSE_UP_SECONDS = 0.35;
  static constexpr double CLOSE_UP_RISE = 0.14, CLOSE_UP_DROP = 0.19;
  static constexpr double CAT_SIDE = 0.22, DOG_SIDE = 0.3, HURRY = 1.65;
  static constexpr double STROKE_SECONDS = 1.85;

  // Coat colours by palette index: the cat's dark and light (index 0 keeps the model's own
  // tabby), the dog's main and light.
  static const std::array<std::array<std::uint32_t, 2>, 4> CAT_PALETTES;
  static const std::array<std::array<std::uint32_t, 2>, 4> DOG_PALETTES;
  // The painted coats of the whole run: source material -> coat skin -> the material made for it.
  using Coats =
      std::map<const engine::Material*, std::map<int, std::shared_ptr<const engine::Material>>>;
  static Coats& coats();

  // What a surface of the model carries: its material's name, colour and picture.
  struct Source {
    std::string name;
    engine::Color albedo = engine::WHITE;
    std::string texture;  // a resource path, "" none
  };

  StreetPet();
  ~StreetPet() override;

  // Puts the pet in a scene's world under `parent` (before setup, which builds the model there).
  // Without a world the pet still wanders, targets and greets; it only shows nothing. `life`
  // expires with the world's owner: a pet that outlives it leaves the world's nodes alone.
  void enter(engine::World& world, engine::NodeId parent = 0, std::weak_ptr<const void> life = {});
  // The world goes before the pet: its nodes are gone with it.
  void forget_world();
  void setup(bool is_cat, MapPoint home_point, std::function<bool(MapPoint)> walk_test,
             std::function<double(MapPoint)> ground_height, int slot = 0, std::int64_t day = 1);
  // Repaints the coat for the day: palette (day - 1 + slot) mod 4; nothing when it is painted.
  void set_coat_day(std::int64_t day);
  // The material for a surface of `source` in coat skin `skin` (a new one every call).
  std::shared_ptr<const engine::Material> surface_paint(const Source& source, int skin,
                                                        bool vertex_colors) const;
  void start_gait(bool hurry = false);
  // Moves to the ground point, the clip advanced by the 3D distance over the gait's pace.
  void travel_to(MapPoint point);
  void pause_walk();
  // Every 0.14 along a to b (b included, a not) passes the walk test.
  bool clear_path(MapPoint a, MapPoint b) const;
  void roam(double dt);
  // The nearest pet strictly within REACH of `point` on a clear path and, with a projection,
  // drawn under the pointer: {"kind" "pet", "id", "point", "text", "label"}, or {}.
  static engine::Value target(const std::vector<StreetPet*>& pets, MapPoint point,
                              const PetProjection& project = nullptr,
                              engine::ui::vec2 pointer = {0.0f, 0.0f});
  // Opens the pet's dialogue in `box` and frames the pair in a close-up of `camera`; `actor` is
  // the player's posable figure (none in a headless run). Callers stop roaming while it is open.
  void greet(ActionDialogue& box, Actor* actor, PetFigure figure, engine::Camera* camera);
  // The stroke: the dialogue's "PET_STROKE" choice.
  void stroke(ActionDialogue& box, Actor* actor, PetFigure figure, engine::Camera* camera);
  MapPoint point() const { return at_; }
  void place(MapPoint p);

  // Poses and places the model: the clips advance by `dt` unless a gait moves them by distance.
  void animate(double dt);

  // State.
  bool cat = true;
  MapPoint home, destination;
  double rest = 0.0;
  std::function<bool(MapPoint)> walkable;
  std::function<double(MapPoint)> elevation;
  double model_scale = CAT_SCALE;
  double walk_speed = CAT_SCALE * CAT_WALK_SPEED;
  double clip_speed = CAT_SCALE * CAT_WALK_SPEED;
  int coat_slot = 0;
  std::int64_t coat_day = -1;
  std::string name_key, greeting_key, response_key;
  double yaw = 0.0;
  // The model's own turn while stroked (a cat's lean, a dog's wag of the body).
  double model_roll = 0.0, model_yaw = 0.0;

  // The model's nodes (0 without a world or a model file).
  engine::NodeId root() const { return root_; }
  engine::NodeId model() const { return model_; }
  engine::NodeId head() const { return head_; }
  const std::vector<engine::NodeId>& coat_meshes() const { return coat_nodes_; }
  engine::Animator* animator() { return animator_.get(); }
  bool clips_by_time() const { return timed_; }
  PetPose* pose() const { return pose_.get(); }
  // The greeting's camera motion and the stroke's steps (none while no dialogue is open).
  const std::shared_ptr<engine::Tween>& close_up() const { return close_up_; }
  const std::shared_ptr<engine::Tween>& stroking() const { return stroking_; }

 protected:
  void _process(double dt) override;

 private:
  struct Model;
  struct Mesh {
    engine::NodeId node = 0;
    engine::SkinnedMesh skin;
    std::vector<int> sources;  // per surface: the model's material index, -1 none
    bool colored = false;
  };
  static const Model* model_of(bool is_cat);
  void build_model();
  void sync_root();
  double height_at(MapPoint p) const;
  engine::Vec3 position() const { return {float(at_.x), float(height_), float(at_.y)}; }
  void face(MapPoint at);
  void end_stroke();

  engine::World* world_ = nullptr;
  std::weak_ptr<const void> world_life_;
  bool world_tracked_ = false;
  engine::NodeId parent_ = 0, root_ = 0, model_ = 0, head_attach_ = 0, head_ = 0;
  int head_bone_ = -1;
  const Model* shape_ = nullptr;
  std::vector<Mesh> meshes_;
  std::vector<engine::NodeId> coat_nodes_;
  std::unique_ptr<engine::Animator> animator_;
  bool timed_ = true;
  MapPoint at_;
  double height_ = 0.0;
  engine::Rng rng_{1};
  std::shared_ptr<engine::Tween> close_up_, stroking_;
  std::shared_ptr<PetPose> pose_;
  Actor* stroked_ = nullptr;
  MapPoint stroke_from_;
};

}  // namespace vellmar
