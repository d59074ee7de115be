// What people carry as the village view shows it: each figure's handcart and parcel anchors, and
// the moment a pushed cart's wheel comes round (for its creak and dust).
#pragma once

#include <map>

#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

struct Puppet;
struct CrowdMember;

class Loads {
 public:
  static constexpr double WHEEL_ROUND = 0.55;  // ground units a cart rolls per wheel turn

  // Adds the figure's "Handcart" and "CarriedParcel" children (hidden); answers the handcart.
  engine::NodeId attach(engine::World& world, engine::NodeId figure);
  // Shows the cart or parcel for this frame; true when the cart's wheel came round.
  bool sync(engine::World& world, engine::NodeId figure, const Puppet& puppet,
            const CrowdMember* member, double dt);
  void forget(engine::NodeId figure) { carts_.erase(figure); }
  engine::NodeId handcart(engine::NodeId figure) const;

 private:
  struct Cart {
    engine::NodeId cart = 0, parcel = 0;
    MapPoint last;
    bool placed = false;
    double rolled = 0.0;
  };
  std::map<engine::NodeId, Cart> carts_;
};

}  // namespace vellmar
