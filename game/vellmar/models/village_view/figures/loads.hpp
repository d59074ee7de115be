// What people carry in the village view: freight workers push a small two-wheeled handcart,
// anyone carrying goods holds a parcel in both hands, and at a pickup or drop the parcel slides
// between the hands and the cart bed. Tells the view when a wheel creak is due.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

struct Puppet;
struct CrowdMember;

class Loads {
 public:
  static constexpr double WHEEL_RADIUS = 0.076;
  static constexpr double CREAK_EVERY = 1.15;  // units rolled between two creaks
  static constexpr double ASIDE = 0.175;       // how far the cart slides while hands hold the load
  static constexpr double HELD_SCALE = 0.68, BED_SCALE = 0.91;
  static constexpr engine::Vec3 BED{0.0f, 0.15f, 0.293f};  // figure space, forward +z
  static constexpr engine::Vec3 HOLD_OFFSET{0.0f, -0.046f, 0.017f};
  static constexpr engine::Vec3 WHEELS_AT{0.0f, 0.064f, 0.308f};

  // The cart's chassis and wheel pair in the kit's architecture material.
  static Mesh chassis_model();
  static Mesh wheels_model();

  // The hands' point of each pose row (the crowd's baked grips, model units); none: no table.
  const std::vector<engine::Vec3>* grips = nullptr;
  // Kit meshes as renderer meshes (the view's paints); without one, uploaded plain.
  std::function<std::shared_ptr<engine::Mesh>(const Mesh&)> to_mesh;

  // Adds the figure's hidden "Handcart" and "CarriedParcel" children; answers the handcart.
  engine::NodeId attach(engine::World& world, engine::NodeId figure);
  // Shows the cart and parcel for this frame; true when a wheel creak is due.
  bool sync(engine::World& world, engine::NodeId figure, const Puppet& doll,
            const CrowdMember* member, double delta);
  void forget(engine::NodeId figure) { carts_.erase(figure); }
  engine::NodeId handcart(engine::NodeId figure) const;
  engine::NodeId parcel(engine::NodeId figure) const;
  engine::NodeId wheels(engine::NodeId figure) const;
  // The point between the hands at a pose row (interpolated between whole rows, clamped to the
  // table) in figure space; the origin without a table.
  engine::Vec3 hands(double row) const;
  // The wheels' turn about x, radians.
  double wheel_angle(engine::NodeId figure) const;

 private:
  struct Cart {
    engine::NodeId cart = 0, parcel = 0, wheels = 0;
    MapPoint last;
    bool placed = false;
    double rolled = 0.0, angle = 0.0;
    std::string cargo;  // the parcel's mesh is of this kind
  };
  bool roll(engine::World& world, Cart& c, engine::NodeId figure, bool shown, double delta);
  std::shared_ptr<engine::Mesh> shared(const Mesh& kit);
  std::shared_ptr<engine::Mesh> chassis_, wheel_pair_;
  std::map<std::string, std::shared_ptr<engine::Mesh>> packages_;
  std::map<engine::NodeId, Cart> carts_;
};

}  // namespace vellmar
