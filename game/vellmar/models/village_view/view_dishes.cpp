// The dishes on canteen and restaurant counters and before each seated diner, laid again only
// when the meals or the diners change.
#include <cmath>

#include "engine/core/hash.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/kitchen/canteen.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/goods/canteen_dishes.hpp"
#include "game/vellmar/kitchen/canteen_layout.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/work_stances.hpp"

namespace vellmar {
namespace {

// Lays out dish models for the meals on canteen and restaurant counters and for those who are
// eating. The sync hashes the revisions and each eater's site, seat and dish, and returns early
// while that hash stands. Otherwise it gathers all placements first and then hands them to a pool
// of nodes by index. each_eater feeds both the hash and the placements, going through villagers,
// inn guests and town guests in that order, so both passes see the same diners.
template <class F>
void each_eater(const Village& v, F&& f) {
  if (v.people.is_array())
    for (const engine::Value& p : v.people)
      if (engine::get_bool(p, "eating")) f(p);
  for (const auto& [id, g] : v.inn_guests)
    if (engine::get_bool(g, "eating")) f(g);
  for (const auto& [id, g] : v.town_guests)
    if (engine::get_bool(g, "eating")) f(g);
}

// A diner with no dining record gets {-1, -1}, and a single missing field also reads as -1; the
// site and seat checks in the sync then leave such a diner without a dish.
std::pair<int, int> seat_of(const engine::Value& diner) {
  const engine::Value* d = engine::find(diner, "dining");
  if (!d || !d->is_object()) return {-1, -1};
  return {int(engine::get_int(*d, "site", -1)), int(engine::get_int(*d, "seat", -1))};
}

}  // namespace

void VillageView::sync_canteen_dishes() {
  const Village& v = *world_->sim;
  engine::Value stamp = engine::Value::array();
  stamp.push_back(v.inventory_revision);
  stamp.push_back(world_->last_revision);
  stamp.push_back(world_->building_count);
  each_eater(v, [&](const engine::Value& p) {
    const auto [site, seat] = seat_of(p);
    stamp.push_back(site);
    stamp.push_back(seat);
    stamp.push_back(engine::get_text(p, "eat_dish"));
  });
  // The meal lists are not hashed themselves: a change that moves none of the stamped values
  // leaves the dishes as they lie.
  const std::int64_t hash = engine::stable_hash(stamp);
  if (hash == canteen_dishes_stamp) return;
  canteen_dishes_stamp = hash;
  struct Placement {
    std::string dish;
    engine::Vec3 at;
  };
  std::vector<Placement> placed;
  for (const char* kind : {"canteen", "restaurant"}) {
    for (const int site : v.sites(kind)) {
      const BuildingRecord* house = v.house(site);
      if (!house) continue;
      const MapPoint centre = Work::lot_center(v, site, "canteen");
      const double base = terrain_built_ ? terrain->ground_height(centre) : 0.0;
      const bool rotated = engine::get_bool(*house, "rotated");
      const std::vector<std::string> meals = Canteen::meal_list_in(*house);
      const auto slots = OccupationalModels::canteen_counter_slots();
      for (std::size_t i = 0; i < std::min(meals.size(), slots.size()); ++i) {
        double x = slots[i][0], z = slots[i][2];
        // A quarter turn about the lot's centre takes (x, z) to (z, -x): a slot at (0.2, 0.1)
        // moves to (0.1, -0.2).
        if (rotated) {
          const double t = x;
          x = z;
          z = -t;
        }
        placed.push_back(
            {meals[i], {float(centre.x + x), float(base + slots[i][1]), float(centre.y + z)}});
      }
      const std::vector<Canteen::SeatRecord> seats = Canteen::world_seats(v, site);
      each_eater(v, [&](const engine::Value& p) {
        const auto [at, seat] = seat_of(p);
        // The seat number comes from the diner's record and may not fit this house's seats, so it
        // is checked before it indexes them.
        if (at != site || seat < 0 || seat >= int(seats.size())) return;
        const Canteen::SeatRecord& s = seats[std::size_t(seat)];
        // Seat dishes carry world x and z already; only their height is counted from the ground
        // under the house.
        placed.push_back({engine::get_text(p, "eat_dish", "steamed_rice"),
                          {float(s.dish[0]), float(base + s.dish[1]), float(s.dish[2])}});
      });
    }
  }
  if (!dish_root_) {
    engine::Node3D n;
    n.name = "CanteenDishes";
    n.parent = root;
    dish_root_ = world3d.add(std::move(n));
  }
  // A pool of nodes: grown to the placements, never shrunk; the rest hidden.
  while (dish_nodes.size() < placed.size()) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "Dish";
    n.parent = dish_root_;
    n.shadow = engine::ShadowCasting::OFF;
    dish_nodes.push_back(world3d.add(std::move(n)));
  }
  for (std::size_t i = 0; i < dish_nodes.size(); ++i) {
    engine::Node3D* n = world3d.node(dish_nodes[i]);
    if (!n) continue;
    // With 5 nodes and 3 placements, nodes 3 and 4 are hidden and wait for a later laying.
    n->visible = i < placed.size();
    if (!n->visible) continue;
    // One mesh per dish name, shared by the nodes that show it.
    auto& mesh = dish_meshes_[placed[i].dish];
    if (!mesh) mesh = engine_mesh(canteen_dishes::mesh(placed[i].dish), paints_);
    n->mesh = mesh;
    world3d.set_transform(dish_nodes[i], engine::translation(placed[i].at));
  }
}

}  // namespace vellmar
