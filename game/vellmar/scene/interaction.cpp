// What the village scene does when the player interacts with a target (X, a right click, F on a
// pile, a tap the click walker carried to its goal), and which construction order lies under the
// pointer or beside the avatar.
#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Goods coming off the ground rustle softly: the cloth cue well below its table level.
constexpr double PICKUP_CUE_DB = -13.0;

// Houses are keyed by their site number written as text, so site 42 is looked up as "42". Returns
// null when nothing stands there.
const engine::Value* house_at(const Village& v, int site) {
  return engine::find(v.houses, std::to_string(site));
}

// A settled pile on the cell holds a pack, which only the ground view can take.
bool pack_on_ground(const Village& v, int cell) {
  if (!v.ground_piles.is_array()) return false;
  for (const engine::Value& pile : v.ground_piles) {
    // Piles with settle time left are passed over, so a pack still settling does not count yet.
    if (engine::get_int(pile, "cell", -1) != cell || engine::get_real(pile, "settle") > 0) continue;
    if (Pack::PACKS().contains(engine::get_text(pile, "item"))) return true;
  }
  return false;
}

}  // namespace

// Dispatches on the target's kind. Branches that have something to report fill message, which is
// shown once at the end; branches that open a page or start a hold leave it empty or return early.
void VillageScene::interact(const engine::Value& target, int source) {
  if (!target.is_object() || target.empty()) {
    set_alert(engine::tr("WORLD_APPROACH_TARGET"));
    return;
  }
  Village& v = *sim_;
  const std::string kind = engine::get_text(target, "kind");
  const int id = static_cast<int>(engine::get_int(target, "id", -1));
  const engine::Value* house = nullptr;
  // Only these two kinds refer to a house. Past this block house is non-null for both, which the
  // later branches rely on when they dereference it. A ruined house opens its details in the
  // village book whatever its kind.
  if (kind == "site" || kind == "station") {
    house = house_at(v, id);
    if (!house) return;  // the site went meanwhile
    if (engine::get_bool(*house, "ruined")) return open_village_book("详情", id);
  }
  std::string message;
  if (kind == "pet") {
    greet_pet(id);
  } else if (kind == "household_visitor") {
    change_tab("乡民");
  } else if (kind == "mailbox") {
    open_mailbox();
  } else if (kind == "duvivo") {
    start_field_conversation(false);
  } else if (kind == "manor_entry") {
    // Entering the manor is handed to the travel fan as a callback instead of being called here.
    // Without a fan nothing happens.
    if (travel_fan) travel_fan->travel("room", [this] { enter_manor(); });
  } else if (kind == "resource") {
    message = engine::tr("TOOL_SELECT_TO_GATHER");
  } else if (kind == "order") {
    // Source 0 does its work at once and reports the result. Any other source starts a hold, with
    // an empty callback because an order has no page to open.
    if (source == 0) {
      message = work_at_order(id);
    } else {
      begin_work_hold("order", id, source, std::function<void()>());
    }
  } else if (kind == "pile") {
    if (!pioneer.in_reach("pile", id)) return;
    // Loose goods are tried first. Only when nothing could be collected does a pack on the same
    // cell open, and only without such a pack is the player told there is no room.
    const int units = collect_ground(v, id);
    if (units > 0) {
      play_cue("cloth", PICKUP_CUE_DB);
      message = engine::format(engine::tr("TOOL_PICKED_UP"), {units});
    } else if (pack_on_ground(v, id)) {
      return open_pack_on("ground", id);
    } else {
      message = engine::tr("TOOL_PACK_FULL");
    }
  } else if (kind == "site") {
    const std::string building = engine::get_text(*house, "kind");
    if (building == "market") {
      talk_to_dock_merchant(id);
    } else if (building == "locker") {
      open_pack_on("storage", id);
    } else {
      selected = id;
      open_building_page("details");
    }
  } else if (kind == "station") {
    // A hold begins only if the station has something queued, and it carries the details page as
    // its callback. Source 0 or an empty queue opens the page directly.
    if (source != 0 && !Economy::effective_queue(v, *house).empty()) {
      begin_work_hold("station", id, source, [this, id] { open_station_details(id); });
    } else {
      open_station_details(id);
    }
  } else if (kind == "person") {
    talk_to_person(id);
  } else if (kind == "merchant") {
    talk_to_dock_merchant(id);
  } else if (kind == "official") {
    open_work_policy();
  } else if (kind == "ship") {
    // The id is an index into the fleet here, so it is checked against the current size, which
    // also rejects the default of -1.
    if (v.fleet.is_array() && id >= 0 && id < static_cast<int>(v.fleet.size())) open_ship(id);
  }
  if (!message.empty()) set_alert(message);
}

void VillageScene::open_station_details(int site) {
  selected = site;
  open_building_page("details");
}

// Returns the anchor of an order within the avatar's reach, or -1. The prompt label is tested
// before the ground, so pointing at the label picks its order even where other cells lie behind
// it.
int VillageScene::_order_at_pointer(engine::ui::vec2 point) {
  if (!view3d || !sim_->orders.is_array() || sim_->orders.empty()) return -1;
  if (action_label && action_label->is_visible_in_tree() && prompt_target.is_object() &&
      engine::get_text(prompt_target, "kind") == "order") {
    const engine::ui::Rect2 box = action_label->global_rect();
    // The pointer is relative to the map frame while the label's box is global. With the frame at
    // (40, 20), a pointer at (100, 60) is compared as (140, 80).
    const engine::ui::vec2 at = map_frame ? point + map_frame->global_position() : point;
    const float m = ORDER_LABEL_MARGIN;
    if (at.x >= box.position.x - m && at.y >= box.position.y - m &&
        at.x <= box.position.x + box.size.x + m && at.y <= box.position.y + box.size.y + m) {
      const int anchor = static_cast<int>(engine::get_int(prompt_target, "id", -1));
      // A label whose order is out of reach does not end the search; the cells under the pointer
      // are still tried.
      if (pioneer.in_reach("order", anchor)) return anchor;
    }
  }
  // The same point is picked at two resolutions, because locker orders are anchored to quarter
  // cells and the others list whole cells. Either pick may be negative when it finds nothing.
  const int cell = view3d->pick_cell(point);
  const int quarter = view3d->pick_cell(point, true);
  for (const engine::Value& order : sim_->orders) {
    const int anchor = static_cast<int>(engine::get_int(order, "anchor", -1));
    bool hit = false;
    if (engine::get_text(order, "kind") == "locker") {
      hit = quarter >= 0 && anchor == quarter;
    } else if (const engine::Value* cells = engine::find(order, "cells");
               cell >= 0 && cells && cells->is_array()) {
      hit = std::any_of(cells->begin(), cells->end(),
                        [cell](const engine::Value& c) { return engine::to_int(c) == cell; });
    }
    // An order that is hit but out of reach is skipped, so a later one in the list can still
    // match. Among reachable matches the first in list order wins.
    if (hit && pioneer.in_reach("order", anchor)) return anchor;
  }
  return -1;
}

// Uses the avatar's own nearest offer for building, so no pointer is involved. An empty offer or
// one without an id gives -1.
int VillageScene::_nearby_build_order() {
  if (!view3d || !sim_->orders.is_array() || sim_->orders.empty()) return -1;
  const engine::Value offer = pioneer.nearest_target(-1, "build");
  return offer.is_object() && !offer.empty() ? static_cast<int>(engine::get_int(offer, "id", -1))
                                             : -1;
}

}  // namespace vellmar
