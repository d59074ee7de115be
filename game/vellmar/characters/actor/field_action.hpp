// The player's short field work with the arms: sowing seed from a pouch, watering from a can and
// refilling the can, with a fan of seeds or drops that land on one contact frame.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/rowing.hpp"

namespace vellmar {

class Actor;

// A rowing-family pose for its limb solver: like the others it trims the skin under the clothes.
class FieldAction : public Rowing {
 public:
  static constexpr std::string_view NAME = "FieldAction";
  static constexpr double Duration = 1.12, RELEASE_TIME = 0.3, FLIGHT_TIME = 0.4,
                          CONTACT_TIME = RELEASE_TIME + FLIGHT_TIME, CONTACT_HOLD = 0.055;
  static constexpr int SEEDS = 15, DROPS = 18;

  // Starts "Sow", "Water" or "Refill" on the actor, the throw landing at `target` (a world point;
  // by default 0.66 ahead of the figure). The action's seconds, or 0 when refused: no actor, an
  // unknown action, or one already running.
  static double play(Actor* model, std::string_view action,
                     std::optional<engine::Vec3> target = std::nullopt);
  // Moves the running action on by `delta` seconds; true on the one call that reaches contact.
  // The action removes itself once its seconds are up.
  static bool advance(Actor* model, double delta);
  // Removes the running action, if any.
  static void cancel(Actor* model);
  // The running action, or null.
  static FieldAction* running(Actor* model);

  std::string motion;
  double elapsed = 0.0;
  std::optional<engine::Vec3> target_world;
  // Speck index -> its start point (skeleton space), fixed on its first visible frame.
  std::map<int, engine::Vec3> origins;
  long long first_contact_frame = -1;
  // The node named NAME under the skeleton that holds the vessel and the specks.
  engine::NodeId holder = 0;
  engine::NodeId vessel = 0;
  std::vector<engine::NodeId> grains;

  // Where the action's own frames stand (one per pose frame).
  long long frame() const { return frame_; }
  float speck_height() const;
  void process(engine::Pose& pose, float dt) override;

 private:
  FieldAction(Actor& actor, std::string_view action, std::optional<engine::Vec3> target);
  void setup();
  engine::Vec3 ground() const;  // the target in skeleton space
  void pose_arms(engine::Pose& pose);
  void fly(engine::Vec3 throw_origin);
  engine::Vec3 landing(int i) const;

  Actor* actor_;
  engine::World* world_;  // the actor's
  long long frame_ = 0;
};

}  // namespace vellmar
