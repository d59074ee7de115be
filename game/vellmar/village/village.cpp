// Village: class tables, construction of a new village, actors and the labour signals.
#include "game/vellmar/village/village.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/fresh_seed.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land_config.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/residence.hpp"
#include "game/vellmar/village/subject_hooks.hpp"

namespace vellmar {
namespace {

// Builds a new village and its actor records, and holds the class-wide tables they draw on. init
// loads those tables from the config over built-in defaults, and the constructor reads them, so a
// village made before init gets the default chest size. actor makes the one record shape used for
// residents, for the wharf merchant and for the temporary record with which hurt finds a doorstep.
// Subject hooks add to the tables and to the construction at fixed points, and signals report work
// and blows.
constexpr std::array<Extent, 3> DEFAULT_LOCKERS = {{{4, 6}, {6, 6}, {6, 9}}};
constexpr std::array<Extent, 3> DEFAULT_OLD_LOCKERS = {{{4, 3}, {6, 4}, {6, 6}}};

std::int64_t random_seed() {
  // Keeps 31 bits, so the result is 0 to 2147483647 and is never negative, which the constructor
  // takes as a request for a random seed.
  return static_cast<std::int64_t>(engine::fresh_seed() & 0x7FFFFFFFu);
}

std::vector<std::vector<int>> spans_of(const engine::Value& spans) {
  std::vector<std::vector<int>> out;
  if (!spans.is_array()) return out;
  for (const engine::Value& span : spans) {
    std::vector<int> cells;
    if (span.is_array()) {
      for (const engine::Value& c : span) cells.push_back(static_cast<int>(engine::to_int(c)));
    }
    // A span that is no array still adds an empty list, so the spans after it keep their position.
    out.push_back(std::move(cells));
  }
  return out;
}

std::map<std::string, std::string> axes_of(const engine::Value& axes) {
  std::map<std::string, std::string> out;
  if (!axes.is_object()) return out;
  for (const auto& [cell, axis] : axes.items()) {
    if (axis.is_string()) out[cell] = axis.get<std::string>();
  }
  return out;
}

}  // namespace

std::array<Extent, 3> Village::LOCKER_SIZES = DEFAULT_LOCKERS;
std::array<Extent, 3> Village::OLD_LOCKER_SIZES = DEFAULT_OLD_LOCKERS;
std::map<std::string, std::string, std::less<>> Village::EQUIP_SLOTS;
double Village::DAY = 1008.0;
double Village::PRODUCTION_WORK = 5.0;
const MapPoint Village::NO_POINT{std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::infinity()};

void Village::init() {
  // Back to the defaults first, so a locker rank with no row in the config does not keep a size
  // from an earlier load.
  reset();
  const CfgTables& t = ConfigDB::tables();
  for (const VlBuildingUpgrade& row : t.tbBuildingUpgrade.get_data_list()) {
    if (row.kind != "locker" || row.from_level < 1 || row.from_level > 3) continue;
    const auto rank = static_cast<std::size_t>(row.from_level - 1);
    LOCKER_SIZES[rank] = {static_cast<int>(row.locker_w), static_cast<int>(row.locker_h)};
    OLD_LOCKER_SIZES[rank] = {static_cast<int>(row.old_locker_w),
                              static_cast<int>(row.old_locker_h)};
  }
  for (const VlItem& item : t.tbItem.get_data_list()) {
    if (item.equip_slot == "weapon" || item.equip_slot == "head" || item.equip_slot == "body") {
      EQUIP_SLOTS[item.id] = item.equip_slot;
    }
  }
  DAY = Calendar::DAY;
  PRODUCTION_WORK = ConfigDB::cfg().production_work_seconds;
  Crops::init();
  for (const auto load : subject_hooks().load_tables) load();
}

void Village::reset() {
  LOCKER_SIZES = DEFAULT_LOCKERS;
  OLD_LOCKER_SIZES = DEFAULT_OLD_LOCKERS;
  EQUIP_SLOTS.clear();
  DAY = 1008.0;
  PRODUCTION_WORK = 5.0;
  for (const auto reset_table : subject_hooks().reset_tables) reset_table();
}

Village::Village(std::int64_t seed)
    : player(Pack::newcomer()),
      home_chest(Grid::create(LOCKER_SIZES[0].w, LOCKER_SIZES[0].h)),
      fleet(engine::Value::array()),
      stations(engine::Value::object()),
      land(configured_land_catalog()),
      houses(engine::Value::object()),
      people(engine::Value::array()),
      enemies(engine::Value::array()),
      orders(engine::Value::array()),
      reports(engine::Value::array()),
      shots(engine::Value::array()),
      copper(ConfigDB::cfg().initial_copper),
      clock(Calendar::DAWN),
      report_line(""),
      official(engine::Value::object()),
      dock_merchant(engine::Value::object()),
      handoffs(std::make_unique<GoodsHandoff>()),
      ground_piles(engine::Value::array()),
      arches(engine::Value::array()),
      bridge_axis(engine::Value::object()),
      bridge_spans(engine::Value::array({engine::Value::array({118, 119})})) {
  // 0 is used as given; only a negative seed is replaced. This is set before the hooks receive the
  // village.
  weather_seed = seed < 0 ? random_seed() : seed;
  for (const auto found : subject_hooks().founded) found(*this);
  // Rails come after the founded hooks, so spans and axes changed by a hook are the ones
  // registered. The default is a single span of cells 118 and 119.
  land.register_rails(spans_of(bridge_spans), axes_of(bridge_axis));
  Residence::restore(*this);
  for (const auto settle : subject_hooks().settled) settle(*this);
  log_key("NEWS_ARRIVAL");
}

// unique_ptr needs the complete GoodsHandoff type to delete it, and its header is included here.
Village::~Village() = default;

ResidentRecord Village::actor(std::int64_t id, std::string_view title, int site) const {
  Cell at = Land::cell(site);
  if (site >= 0) {
    // Entrances are keyed by cell, so a site of CELL_COUNT + 5 looks up 5. The first door that is
    // on the map and not solid wins; with none, the actor stands on the cell that Land::cell gave
    // for the site.
    const auto doors = land.entrances.find(site % Land::CELL_COUNT);
    if (doors != land.entrances.end() && doors->second) {
      for (const int door : *doors->second) {
        if (door < 0 || door >= Land::CELL_COUNT) continue;
        const Cell c = Land::cell(door);
        if (land.footpaths.is_solid(c)) continue;
        at = c;
        break;
      }
    }
  }
  // goal holds the site itself even when x and y are a door's, which lets wharf_merchant compare
  // it with MARKET later.
  return {{"id", id},
          {"name", std::string(title)},
          {"x", static_cast<double>(at.x)},
          {"y", static_cast<double>(at.y)},
          {"hp", 100.0},
          {"hunger", 88.0},
          {"mood", 75},
          {"status", "RESIDENT_IDLE"},
          {"status_arg", ""},
          {"goal", site},
          {"face", 1},
          {"moving", false},
          {"cool", 0.0},
          {"job", -1},
          {"act", 0.0},
          {"gear", false},
          {"weapon", ""},
          {"head", ""},
          {"body", ""},
          {"cargo", ""},
          {"load", 0},
          {"trait", ""}};
}

const ResidentRecord& Village::wharf_merchant() {
  static const ResidentRecord none = engine::Value::object();
  const BuildingRecord* dock = house(MARKET);
  if (MARKET < 0 || dock == nullptr || engine::get_bool(*dock, "ruined")) return none;
  // The record is kept between calls and rebuilt only when it is unusable or its goal is no longer
  // MARKET. A ruined dock hides the merchant without clearing the record, so the same one can
  // return after repair.
  if (!dock_merchant.is_object() || engine::get_int(dock_merchant, "goal", -1) != MARKET ||
      !dock_merchant.contains("goal")) {
    dock_merchant = actor(MERCHANT_ID, MERCHANT_NAME, MARKET);
    dock_merchant["role"] = "wharf_merchant";
    dock_merchant["appearance"] = wharf_merchant_appearance();
  }
  return dock_merchant;
}

AppearanceRecord Village::wharf_merchant_appearance() {
  return Appearance::normalize({{"sex", "F"},
                                {"outfit", "Outfit_F02"},
                                {"hair", "Hair_F04"},
                                {"palette", 2},
                                {"hair_color", "302339"},
                                {"iris_color", "626f57"}});
}

void Village::field_contact(std::string_view action, int site) {
  const std::string effect(action);
  field_action.emit(effect);
  // The contact is placed where the player stands, not at the site; station_beat has no such
  // position and sends NO_POINT.
  labor_contact.emit(effect, site,
                     MapPoint{engine::get_real(player, "x"), engine::get_real(player, "y")});
}

void Village::station_beat(int site) {
  const BuildingRecord* h = house(site);
  const std::string kind = h != nullptr ? engine::get_text(*h, "kind") : std::string();
  work_beat.emit(kind);
  labor_contact.emit(kind, site, NO_POINT);
}

void hurt(Village& village, engine::Value& target, std::int64_t amount, bool mountain) {
  // Compared by address, so the player's rules apply only when village.player itself is passed,
  // not a copy of it.
  const bool is_player = &target == &village.player;
  if (is_player && engine::get_real(target, "grace") > 0.0) return;
  const double hp = std::max(0.0, engine::get_real(target, "hp") - static_cast<double>(amount));
  target["hp"] = hp;
  // Reports the full amount, not the health lost: a blow of 45 against 30 hp leaves 0 and sends
  // 45. It goes out before a fallen player is moved home.
  village.impact.emit(target, static_cast<int>(amount));
  if (!is_player || hp > 0.0) return;
  if (mountain) {
    // On the mountain the player stays in place with hp at 0, and no grace is given.
    target["passed_out"] = true;
    return;
  }
  const int home = village.HOME >= 0 ? village.HOME : village.manor_site;
  // A throwaway actor, made to reuse its search for an open door; only its x and y are taken.
  const ResidentRecord carrier =
      village.actor(Village::PLAYER_ID, engine::get_text(target, "name"), home);
  target["x"] = carrier["x"];
  target["y"] = carrier["y"];
  target["hp"] = 50;
  // While grace is above 0 the check at the top drops further blows, before any hp is lost or
  // impact sent.
  target["grace"] = 6.0;
  village.log_key("NEWS_RESCUED");
}

}  // namespace vellmar
