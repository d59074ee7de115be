// Stand-ins for the town's parts still to come (see stand_ins.hpp).
#include "game/vellmar/town/stage/stand_ins.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {


double travel_rate(const TownStage& town) {
  if (town.room || !town.layout) return 1.0;
  const MapPoint p = town.position_2d;
  if (town.layout->cross_at(p).size.x > 0) return ConfigDB::cfg().bridge_speed;
  const int i = town.layout->index(TownLayout::cell_from(p.x, p.y));
  const int kind = i >= 0 ? town.layout->ground[std::size_t(i)]
                          : TownLayout::outside_ground(TownLayout::cell_from(p.x, p.y));
  const auto at = Catalog::SPEED.find(kind);
  return at == Catalog::SPEED.end() ? 1.0 : at->second;
}

bool walk_to(TownStage& town, MapPoint point, bool landmark) {
  town.click_walk.clear();
  if (!landmark && !walkable(town, point)) return false;
  const TownNavigation* nav = town.room ? town.interior.get() : &town.streets;
  if (!nav) return false;
  if (town.room) town.interior->indoors(town.room->plan());
  std::vector<MapPoint> path = nav->path(town.position_2d, point, landmark);
  if (path.empty()) return false;
  town.click_walk.points = std::move(path);
  return true;
}

bool at_morning_stall(const TownStage& town) {
  if (town.room || town.stall_seller < 0) return false;
  const double m = minute(town);
  if (m < TownResidents::MARKET_START() || m >= TownResidents::MARKET_END()) return false;
  const MapPoint c = TownLayout::GRAIN_STALL, s = TownLayout::STALL_SIZE;
  const MapRect r = MapRect{{c.x - s.x / 2.0, c.y - s.y / 2.0}, s}.grown(0.73);
  const MapPoint p = town.position_2d;
  return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
}

bool awake_and_accessible(const TownStage& town, int resident) {
  if (!town.room || !town.room || !town.residents) return true;
  if (resident < 0 || resident >= int(town.residents->people.size())) return false;
  const TownResidentRecord& r = town.residents->people[std::size_t(resident)];
  if (r.home != town.room_id || r.slot >= int(town.room->bedrooms.size())) return true;
  const BedroomRecord& bed = town.room->bedrooms[std::size_t(r.slot)];
  const auto at = town.actor_points.find(resident);
  return !(bed.locked && at != town.actor_points.end() && TownRoom::inside_bedroom(at->second, bed));
}

int shopkeeper(const TownStage& town) {
  if (!town.room || !town.layout || !town.residents) return -1;
  const PlotRecord* plot = town.layout->plots.find(town.room_id);
  if (!plot || plot->keeper.empty()) return -1;
  if (const VlTownShop* shop = ConfigDB::tables().tbTownShop.get_item(plot->id)) {
    const double m = minute(town);
    if (m < shop->open_minute || m >= shop->close_minute) return -1;
  }
  const TownResidentRecord* keeper = town.residents->find(plot->keeper);
  if (!keeper || !town.actor_points.contains(keeper->index)) return -1;
  return keeper->index;
}

engine::Value talk_target(const TownStage& town, int resident) {
  engine::Value t = engine::Value::object();
  t["kind"] = "talk";
  t["id"] = std::int64_t(resident);
  std::string name;
  if (town.residents && resident >= 0 && resident < int(town.residents->people.size()))
    name = TownSocial::name_text(
        engine::Value{{"id", town.residents->people[std::size_t(resident)].id}});
  t["label"] = engine::format(engine::tr("TOWN_TALK_PROMPT"), {name});
  return t;
}

std::string room_owner(const TownStage& town, int slot) {
  if (!town.residents) return "";
  for (const TownResidentRecord& r : town.residents->people) {
    if (r.home == town.room_id && r.slot == slot)
      return TownSocial::name_text(engine::Value{{"id", r.id}});
  }
  return "";
}

}  // namespace vellmar
