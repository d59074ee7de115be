// The trail button's two route-map operations: opening the map at the open gate, and acting on
// the room chosen in it.
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"

namespace vellmar {

void TrailAction::open_for_descent(std::function<void()> travel) {
  (void)travel;
}

void TrailAction::_choose_route(const std::string& key, const std::function<void()>& travel,
                                int depth, TrailMap* map) {
  (void)key;
  (void)travel;
  (void)depth;
  (void)map;
}

}  // namespace vellmar
