// The small 3D pieces of the mountain's fights: coloured solids for sparks and debris, the ground
// marks that warn of an animal's attack, the fox's burrow trail, the bow's aiming lane, and
// arrows and thrown stones in flight, and the wild animals with their clips. Created under a
// floor's root; the screen drives their values every frame.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/anim/skinned_mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

class RangeEffects {
 public:
  // The packaged model of each animal species (wolf, fox, doe, stag), its scale, and what a
  // killed one leaves behind.
  static const std::array<std::string_view, 4> ANIMAL_MODELS;
  static const std::array<float, 4> ANIMAL_SCALES;
  static const std::array<std::string_view, 4> DROPS;

  // Every animal clip's name starts with the armature's name.
  static constexpr std::string_view CLIP_PREFIX = "AnimalArmature|";
  // How long a change of clip blends.
  static constexpr float CLIP_BLEND = 0.1f;
  // A boss's coat is its own, drawn toward this red.
  static constexpr engine::Color BOSS_TINT = engine::Color::rgb8(0xa95139);
  static constexpr float BOSS_BLEND = 0.48f;

  RangeEffects(engine::World& world, ModelMaterials& materials);
  ~RangeEffects();

  // A plain lit material of the colour, one per colour for the trip.
  std::shared_ptr<const engine::Material> solid(engine::Color colour);
  // A unit box (box) or a unit-diameter sphere scaled by the dimensions, at the point.
  engine::NodeId form(engine::NodeId parent, engine::Vec3 point, engine::Vec3 dimensions,
                      engine::Color colour, bool box = false);
  // Three earth clods in a row behind the node: where a fox went under.
  engine::NodeId fox_trail(engine::NodeId parent);
  // A ring (burrow) or lane warning mark, at no progress.
  engine::NodeId warning(engine::NodeId parent, bool burrow);
  // Progress and imminence clamped to 0..1; the lane's size unless it is (0, 0). Nothing for a
  // node without a warning's material.
  void update_warning(engine::NodeId mark, float progress, float imminent = 0.0f,
                      engine::Vec2 box_size = {0.0f, 0.0f});
  // The bow's lane, at no draw.
  engine::NodeId bow_reticle(engine::NodeId parent);
  // An arrow (coloured hostile, else fang, else plain; a longer, wider wake when charged) or a
  // thrown stone, pointing along its own +z.
  engine::NodeId arrow_projectile(engine::NodeId parent, bool hostile, bool stone,
                                  bool charged = false, bool fang = false);

  // A wild animal of species 0..3 (wolf, fox, doe, stag) under a holder node, scaled, idling.
  // Ordinary animals share one paint per colour of their model; a boss gets fresh paints drawn
  // toward the boss red. A model that cannot be read leaves the holder empty (logged once).
  engine::NodeId animal(engine::NodeId parent, int species, bool boss = false);
  // Plays "AnimalArmature|" + action at `playback` times its speed: a clip already playing keeps
  // its place and only changes speed; a new one blends in over CLIP_BLEND. False (nothing
  // changed) for a node that is no animal or a clip its model lacks.
  bool animate(engine::NodeId animal, const std::string& action, float playback = 1.0f);
  // The holder's clip player (its "animator"); null for a node that is no animal.
  engine::ClipPlayer* animator(engine::NodeId animal);
  // Moves every living animal's clips on by dt and poses its meshes, those of the animals `seen`
  // answers false for (out of the camera's view) excepted: they keep their last pose until seen.
  // Animals whose holder left the world are forgotten.
  void advance_animals(float dt);
  std::function<bool(engine::NodeId holder)> seen;
  std::size_t animal_paint_count() const { return animal_paints_.size(); }

  // The two flat quads every mark shares, in the ground plane: the lane from x -0.5 to 0.5 and
  // z 0 to 1, the ring from -1 to 1.
  const std::shared_ptr<engine::Mesh>& lane_quad() const { return lane_; }
  const std::shared_ptr<engine::Mesh>& ring_quad() const { return ring_; }

 private:
  engine::NodeId part(engine::NodeId parent, const std::shared_ptr<engine::Mesh>& mesh,
                      std::shared_ptr<const engine::Material> material, const engine::Mat4& at,
                      const char* name);
  std::shared_ptr<const engine::Material> glow(engine::Color colour);

  struct Rig;
  engine::World& world_;
  std::map<engine::NodeId, std::unique_ptr<Rig>> rigs_;
  // The animals' shared paints by the colour of their model's material.
  std::map<std::array<float, 4>, std::shared_ptr<const engine::Material>> animal_paints_;
  ModelMaterials& materials_;
  std::shared_ptr<engine::Mesh> lane_, ring_, box_, sphere_, stone_;
  std::map<std::array<float, 4>, std::shared_ptr<const engine::Material>> solids_, glows_;
  std::map<std::pair<float, float>, std::shared_ptr<engine::Mesh>> wakes_;
};

}  // namespace vellmar::view
