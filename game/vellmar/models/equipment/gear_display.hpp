// Worn gear on a posed figure: the worn body piece and the held weapon or tool hung on the bones
// of the figure's skeleton, and the grip that keeps a displayed bow upright in the left hand.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/equipment/hand_tools.hpp"

namespace vellmar {

// What the gear display needs of a posed figure (the character actor provides it).
class GearFigure {
 public:
  virtual ~GearFigure() = default;
  virtual engine::World& world() = 0;
  // The skeleton's bone of that name, -1 when it has none.
  virtual int bone(std::string_view name) const = 0;
  // The bone's rest transform in skeleton space.
  virtual engine::Mat4 bone_rest(int bone) const = 0;
  // A new bone attachment: a node that follows the bone after every pose. Detaching removes it
  // with everything under it.
  virtual engine::NodeId attach(int bone) = 0;
  virtual void detach(engine::NodeId attachment) = 0;
  // The clip the figure's animation player plays now ("" for none).
  virtual std::string_view current_animation() const = 0;
  // Skeleton space to world: the figure's position, rotation and scale.
  virtual engine::Mat4 world_transform() const = 0;
};

// The behaviour of a displayed bow: every frame, after the figure is posed, the bow follows the
// left hand's position but keeps the body's upright turn, and its arrow shows while shooting.
class BowGrip {
 public:
  // Stores the wielder and the grip point (bow-local) and builds the hidden arrow under the bow.
  void bind(GearFigure* figure, engine::NodeId bow, engine::Vec3 grip);
  // The per-frame update; nothing without a bound figure or once the bow is gone.
  void update();
  GearFigure* wielder = nullptr;
  engine::Vec3 handle;
  engine::NodeId bow = 0, arrow = 0;
  bool processing = false;
};

class GearDisplay {
 public:
  // The worn armour and the displayed bow, modelled in the figure's rest pose (the crowd's
  // library bakes the same two pieces for the figures it draws).
  static std::shared_ptr<engine::Mesh> armor_mesh();
  static std::shared_ptr<engine::Mesh> bow_mesh(const GearFigure& figure);
  // How the tools' kit-shaded heads find their program (unset: a standard material).
  static void use_kit_materials(KitMaterialResolver resolve);

  // Shows `body` (the worn body item or "") and `hand` (a held weapon or tool or "") on the
  // figure; a socket whose item did not change is left alone.
  void display(GearFigure& figure, std::string_view body, std::string_view hand);
  // The bow grip's update, late in the frame once the figure has been posed.
  void late_update();

  // The attachment of a socket ("body" or "hand"), 0 when empty, and the item it shows.
  engine::NodeId attachment(std::string_view socket) const;
  std::string item(std::string_view socket) const;
  const BowGrip& grip() const { return grip_; }

 private:
  struct Socket {
    std::string item;
    engine::NodeId attachment = 0;
  };
  void show(GearFigure& figure, const char* socket, std::string_view item);
  void build(GearFigure& figure, engine::NodeId attachment, int bone, std::string_view item);
  std::map<std::string, Socket, std::less<>> sockets_;
  BowGrip grip_;
};

}  // namespace vellmar
