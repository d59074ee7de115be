// The village scene's hand-over to the coast: the trip to a raid, opening the coastal watch in
// raid or visit mode, lending the HUD to the coast road and taking it back in its old order,
// walking home to the village's coast spawn, and closing the watch.
#include <algorithm>
#include <numbers>
#include <vector>

#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_motion_layer.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Whether the watch is open is held in coastal_watch, which the opening and closing calls test
// before doing anything. A raid trip runs through the travel fan, whose callback opens the watch;
// a visit also moves HUD layers out of the scene and under the watch, noting each old child index
// in coast_hud_slots. Whether that map is empty then decides if there is a HUD to give back. On
// closing, the layers must leave the watch before it is queued for freeing, because by then they
// are its children.
void set_picture(IsometricView* view, game::WorldPicture::Update mode) {
  if (auto* picture = dynamic_cast<game::WorldPicture*>(view)) picture->picture_update = mode;
}

}  // namespace

void VillageScene::travel_to_battle() {
  if (coastal_watch || !travel_fan) return;
  // A listener of resume_book may leave the game paused; the trip is then dropped, and the player
  // has to ask again.
  if (book_is_pause_) {
    resume_book.emit();
    if (game_paused()) return;
  }
  travel_fan->travel(
      "river", [this] { open_coastal_watch(false); }, RIVER_HOLD);
}

void VillageScene::open_coastal_watch(bool visit) {
  if (coastal_watch || !sim_) return;
  // Only a raid needs a due day; a visit passes whatever "due" holds.
  if (!visit && engine::get_int(Defense::state(*sim_), "due") == 0) return;
  close_village_book();
  if (building_book) building_book->close(true);
  if (!tab.empty()) change_tab("");
  coastal_watch = add_child(std::make_unique<CoastalWatch>());
  coastal_watch->open(*this, visit);
  // An arrival keeps the HUD in the scene, so coast_hud_slots stays empty and close_coastal_watch
  // leaves coast_position alone.
  if (visit && !(coastal_watch->road && coastal_watch->road->arrival)) mount_coast_hud();
  sync_world_pause();
}

void VillageScene::mount_coast_hud() {
  if (!coastal_watch || !coast_hud_slots.empty()) return;
  if (auto it = nav_buttons.find("营造"); it != nav_buttons.end()) it->second->hide();
  std::vector<HudMotionLayer*> lent;
  const std::vector<engine::ui::Control*> widgets = {vital_hud, sundial_hud, nav_dock, toolbar,
                                                     receipt};
  for (engine::ui::Control* w : widgets) {
    auto it = rest_hud_layers.find(w);
    if (it == rest_hud_layers.end() || it->second->parent() != this) continue;
    // All indices are read before the first layer is removed. Removing while reading would shift
    // later siblings: layers at 4 and 5 would both be noted as 4.
    coast_hud_slots[it->second] = it->second->index();
    lent.push_back(it->second);
  }
  // Their own positions, not their places on screen: the layers cover the watch as they covered
  // the scene.
  for (HudMotionLayer* layer : lent) {
    // Read before the move, since changing parents ends a running slide.
    const bool sliding = layer->motion.running();
    coastal_watch->add_child(remove_child(layer));
    if (sliding) layer->resume();
  }
  coast_hud_mounted = !coast_hud_slots.empty();
  if (map_frame) map_frame->hide();
  set_picture(view3d, game::WorldPicture::Update::DISABLED);
  // The watch was added as the last child, so the quest card is moved behind it in the order;
  // restore_coast_hud does not move it back.
  if (tracked_quest_hud) move_child(tracked_quest_hud, child_count() - 1);
  if (coastal_watch->road) coastal_watch->road->sync_gear_ui();
}

void VillageScene::restore_coast_hud() {
  if (coast_hud_slots.empty()) return;
  std::vector<std::pair<std::size_t, HudMotionLayer*>> order;
  for (auto& [layer, at] : coast_hud_slots) order.emplace_back(at, layer);
  // Lowest index first, so each layer finds its earlier siblings in place. With B and C lent from
  // A B C D, B goes to 1 (A B D), then C to 2 (A B C D); the reverse order would end as A B D C.
  std::sort(order.begin(), order.end());
  for (auto& [at, layer] : order) {
    engine::Node* holder = layer->parent();
    if (!holder) continue;
    const bool sliding = layer->motion.running();
    add_child(holder->remove_child(layer));
    // add_child appends, so the layer is moved afterwards; the clamp covers a scene that has lost
    // children meanwhile.
    move_child(layer, std::min(at, child_count() - 1));
    if (sliding) layer->resume();
  }
  coast_hud_slots.clear();
  coast_hud_mounted = false;
  if (auto it = nav_buttons.find("营造"); it != nav_buttons.end()) it->second->show();
  if (nav_dock) nav_dock->show();
  if (toolbar) toolbar->show();
  if (map_frame) map_frame->show();
  set_picture(view3d, game::WorldPicture::Update::ALWAYS);
}

void VillageScene::return_from_coast() {
  const MapPoint spawn = Land::COAST_VILLAGE_SPAWN;
  sim_->player["x"] = spawn.x;
  sim_->player["y"] = spawn.y;
  sim_->player["facing"] = std::numbers::pi;
  if (coastal_watch) coastal_watch->close();
  pan = {0.0f, 0.0f};
  if (world) world->focus = spawn;
  refit();
  if (world) world->display(0.0);
  if (view3d) view3d->sync(0.0);
}

void VillageScene::close_coastal_watch() {
  if (!coastal_watch) return;
  if (!coast_hud_slots.empty()) {
    // The frame loop reopens a visit while this key exists, so it has to go when the visit ends.
    sim_->player.erase("coast_position");
    restore_coast_hud();
  }
  coastal_watch->hide();
  coastal_watch->queue_free();
  coastal_watch = nullptr;
  // The waypoint's view of the coast goes with the watch.
  places.coast.lens = {};
  places.coast.field = nullptr;
  sync_world_pause();
  rebuild_drawer();
}

}  // namespace vellmar
