// The trail button's two route-map operations: opening the map at the open gate, and acting on
// the room chosen in it.
#include <memory>

#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/ui/trail_map/trail_map.hpp"

namespace vellmar {

void TrailAction::open_for_descent(std::function<void()> travel) {
  if (!travel || !stage || !stage->at_open_gate()) return;
  if (!opening_guard()) return;
  const int depth = stage->depth;
  if (!Mining::gate_open(*stage->sim, depth) || depth >= Mining::FLOOR_COUNT || !stage->dialogue) return;
  // The map opens on every passage, also when the route is fixed and one room is offered.
  TrailMap* map = stage->dialogue->add_child(std::make_unique<TrailMap>());
  map->present(*stage->dialogue, *stage->sim, depth,
               [this, travel = std::move(travel), depth, map](const std::string& key) {
                 _choose_route(key, travel, depth, map);
               });
}

void TrailAction::_choose_route(const std::string& key, const std::function<void()>& travel,
                                int depth, TrailMap* map) {
  if (!_still_open(map, depth) || !travel || !stage->at_open_gate()) return;
  // A route the floor does not offer is refused and the map stays open.
  if (!Mining::choose_route(*stage->sim, depth, key)) return;
  // A copy: dismissing the box frees the map, and with it the callback holding `travel`.
  const std::function<void()> go = travel;
  stage->dialogue->dismiss();
  go();
}

}  // namespace vellmar
