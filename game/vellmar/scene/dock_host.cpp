// The wharf host of the dock arrival (stand-in of the story scenes'): while the dock merchant is
// ashore the guide stands beside her stall, and the village talks to her there instead of at the
// manor gate.
#include <memory>

#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void DockArrival::setup(VillageScene& village) {
  scene = &village;
  ready = true;
}

VillageFigure* DockArrival::shown_host() const {
  if (!host || host_alive.expired() || !host->visible()) return nullptr;
  return host;
}

void DockArrival::sync_residents() {
  if (active || !scene) return;
  if (host_alive.expired()) host = nullptr;
  Village& v = scene->sim();
  // The dock stands unruined (its merchant record is there) and a ship of today brought her.
  const bool ashore = !v.wharf_merchant().empty() && Harbor::merchant_at_dock(v);
  if (!ashore) {
    if (host) host->hide();
    return;
  }
  const MapPoint merchant{engine::get_real(v.dock_merchant, "x"),
                          engine::get_real(v.dock_merchant, "y")};
  const MapPoint mark =
      scene->pioneer._free_near({merchant.x + HOST_OFFSET.x, merchant.y + HOST_OFFSET.y});
  if (!host) {
    auto figure = std::make_unique<VillageFigure>("guide");
    IsometricView* view = scene->view3d;
    figure->view = view;
    figure->ground = [view](MapPoint p) { return view ? view->actor_height(p) : 0.0; };
    host = scene->figure_parent()->add_child(std::move(figure));
    host_alive = host->tracker().token();
  }
  host->place(mark);
  host->face(merchant);
  host->play("Idle");
  host->show();
}

}  // namespace vellmar
