// TownRoom: the interior's furnishing, its bedrooms and where the player may stand.
#include "game/vellmar/town/stage/town_room.hpp"

#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

TownRoom::TownRoom(engine::World& world, engine::NodeId parent, WorldPaints& paints)
    : paint(architecture_material()), world_(world), paints_(paints) {
  engine::Node3D n;
  n.name = "TownRoom";
  n.parent = parent;
  root = world_.add(std::move(n));
}

TownRoom::~TownRoom() {
  if (root) world_.remove(root);
}

void TownRoom::furnish(const PlotRecord&, const std::vector<std::string>&) {}

bool TownRoom::inside_bedroom(MapPoint, const BedroomRecord&) { return false; }

void TownRoom::set_open(BedroomRecord& bedroom, bool open) { bedroom.open = open; }

void TownRoom::update_lock(BedroomRecord& bedroom, bool available, MapPoint) {
  bedroom.locked = !available;
}

bool TownRoom::accepts(MapPoint) const { return false; }

IndoorPlan TownRoom::plan() const { return {}; }

}  // namespace vellmar
