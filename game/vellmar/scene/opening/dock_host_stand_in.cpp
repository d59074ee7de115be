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
  // A ship of today brought her, and the dock stands unruined (its merchant record is there;
  // asked only then, as the avatar's targets ask it).
  const engine::Value* record = Harbor::merchant_at_dock(v) ? &v.wharf_merchant() : nullptr;
  if (!record || !engine::find(*record, "x")) {
    if (host) host->hide();
    return;
  }
  const MapPoint merchant{engine::get_real(*record, "x"), engine::get_real(*record, "y")};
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
