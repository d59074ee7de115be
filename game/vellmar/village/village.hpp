// Village: the simulation object of one running village, its records, signals and sites.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/core/value.hpp"  // records hold values by value, so the full JSON header is needed
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"
#include "game/vellmar/village/attachments.hpp"

namespace vellmar {

class GoodsHandoff;

// Width and height of a lot or of a stock grid, in cells.
struct Extent {
  int w = 0;
  int h = 0;
  friend constexpr bool operator==(Extent, Extent) = default;
};

// Key of the route memo: start cell, goal (cell or site) and whether the route may not wade.
struct RouteKey {
  int start = -1;
  int goal = -1;
  bool shore_only = false;
  friend constexpr auto operator<=>(const RouteKey&, const RouteKey&) = default;
};

// The whole village as plain records, changed only by its fixed-step update, the night's jump to
// dawn and the commands of the scene, the pages and the rule modules. The rule modules are
// namespaces of free functions that take the village first (Work, News, Residence, Crops, ...).
// Not copyable: views connect to its signals.
class Village {
 public:
  // ---- Class tables: filled by init() once the configuration has loaded. ----
  // Stock grid of a small chest (locker) at levels 1, 2, 3.
  static std::array<Extent, 3> LOCKER_SIZES;
  // The chest sizes held by saves of versions 25 and 26.
  static std::array<Extent, 3> OLD_LOCKER_SIZES;
  // Item id -> "weapon", "head" or "body" for every wearable item.
  static std::map<std::string, std::string, std::less<>> EQUIP_SLOTS;
  // Seconds of one game day.
  static double DAY;
  // Seconds of work per unit produced at a station or per resource stroke.
  static double PRODUCTION_WORK;
  // Reads the tables from the configuration (ConfigDB); run after it has loaded and after
  // Calendar::init().
  static void init();
  // Back to the values in force before init() (tests).
  static void reset();

  // ---- Constants. ----
  // Order kinds whose cells stay walkable while they are built.
  static constexpr std::array<std::string_view, 3> WALKABLE_PROJECTS = {"earth", "stone", "locker"};
  static constexpr std::array<std::string_view, 2> ROAD_KINDS = {"earth", "stone"};
  // Seconds a freshly dropped ground pile cannot be picked up.
  static constexpr double DROP_SETTLE_SECONDS = 0.28;
  // A resident's base walking speed.
  static constexpr double WALK_CELLS_PER_SECOND = 0.88;

  // Actor ids. Residents and orders take serial + 1; the others are fixed or derived.
  static constexpr std::int64_t PLAYER_ID = -100;
  static constexpr std::int64_t OFFICIAL_ID = 901;
  static constexpr std::int64_t MERCHANT_ID = 902;
  static constexpr std::string_view MERCHANT_NAME = "柳掌柜";
  static constexpr std::int64_t inn_guest_id(std::int64_t site, std::int64_t room) {
    return -2000 - 2 * site - room;
  }
  static constexpr std::int64_t town_visitor_id(std::int64_t index) { return -8000 - index; }
  // The worker point of a contact that has no position (station beats, milling).
  static const MapPoint NO_POINT;

  // A new village. A negative seed draws a random weather seed; the profile builds candidates
  // with 0 and then overwrites them from a save.
  explicit Village(std::int64_t seed = -1);
  ~Village();
  Village(const Village&) = delete;
  Village& operator=(const Village&) = delete;

  // ---- Fields, in declaration order. Saved ones are marked [saved as "name"]. ----
  PlayerRecord player;                        // [saved as "player", merged over a fresh one]
  engine::Value home_chest;                   // the chest inside the manor [saved]
  std::int64_t player_resource_revision = 0;  // raised when the player's "nodes" change
  std::int64_t inventory_revision = 0;        // raised on any change of carried or stored goods
  std::map<std::string, bool> fit_cache;      // memo of fits_at, cleared on every stock change
  std::int64_t posts_revision = 0;  // raised whenever a post outside the contracts changes holder
  ConsignmentRecord consignment;              // [saved]
  int field_claim = -1;                       // the field the player works by hand this frame
  int manor_site = 0;                         // the seat (Residence)
  int MARKET = -1;                            // the primary dock [saved as "primary_dock"]
  engine::Value fleet;                        // ShipRecords [saved]
  std::int64_t merchant_day = 0;              // [saved]
  std::int64_t harbor_revision = -1;          // land revision of the last arrival attempt
  std::int64_t harbor_attempt_day = 0;
  int INN = -1;     // primary inn [saved in "primary_sites"]
  int HOME = -1;    // primary home [saved in "primary_sites"]
  int ARMORY = -1;  // primary armory [saved in "primary_sites"]
  std::map<std::string, std::vector<int>, std::less<>> deposits;  // deposit tiles by task
  engine::Value stations;                // work slots of each station building
  std::int64_t station_land = -1;        // land revision of stations
  std::int64_t station_art = -1;         // appearance revision of stations
  Land land;                             // [ground, bridges, walls, blocked saved]
  std::int64_t appearance_revision = 0;  // raised when buildings change shape or place
  engine::Value houses;                  // site text -> BuildingRecord [saved]
  engine::Value people;                  // ResidentRecords in arrival order [saved]
  engine::Value enemies;                 // raiders of the dormant in-village raid [saved]
  engine::Value orders;                  // OrderRecords in placement order [saved]
  engine::Value reports;                 // the news log [saved]
  engine::Value shots;                   // ShotRecords [saved]
  std::int64_t copper = 0;               // cash; changed only through cash_change [saved]
  std::int64_t day = 1;                  // [saved]
  std::int64_t weather_seed = 0;         // 0 to 2147483647 [saved]
  double clock = 0.25;                   // fraction of the day [saved]
  std::int64_t campaign_start = 0;       // [saved]
  std::int64_t wave = 0;                 // raids fought [saved]
  double battle = 0.0;                   // above 0 while an in-village raid runs [saved]
  std::string victory;                   // the ending text [saved]
  std::int64_t workers = 2;              // [saved]
  std::int64_t muster = 4;               // [saved]
  bool food_grown = false;               // [saved]
  std::int64_t serial = 10;              // the last id handed out [saved]
  NewsRecord report_line;                // the latest news entry [saved]
  bool visitor = false;                  // today is an inn visit day [saved]
  std::map<std::int64_t, ResidentRecord> inn_guests;   // by id, cleared on restore
  std::map<std::int64_t, ResidentRecord> town_guests;  // by id, cleared on restore
  ResidentRecord official;                             // id 901, empty when absent [saved]
  ResidentRecord dock_merchant;                        // id 902, made by wharf_merchant
  std::map<RouteKey, std::vector<Cell>> routes;        // route memo of nav_version
  std::map<std::int64_t, JourneyRecord> journeys;      // walking plan by actor id
  std::unique_ptr<GoodsHandoff> handoffs;              // pick-up and drop poses
  std::int64_t nav_version = -1;                       // land revision of routes and journeys
  std::int64_t work_round = 0;                         // construction orders completed [saved]
  engine::Value ground_piles;                          // GroundPileRecords [saved]
  std::int64_t parcel_serial = 0;                      // the last ground pile id
  std::int64_t goods_revision = 0;                     // raised whenever ground piles change
  engine::Value arches;                                // bridge cells built as arches [saved]
  engine::Value bridge_axis;                           // cell text -> "x" or "y" [saved]
  engine::Value bridge_spans;                          // each bridge's cells [saved]
  // Never saved: what the layers above keep with the village (the strollers, the drivers'
  // claims, the kitchens' memos), and the memo of sites().
  Attachments attached;
  // The houses keys and sites of each kind, in house order. Every addition, removal or move of a
  // building refreshes the land, so the memo is rebuilt when the land's revision, the houses
  // object or its size differs from when it was built; add_house drops it too. Lookups check
  // each listed record's kind and "ruined" as they are now.
  struct SiteIndex {
    std::int64_t land_revision = -1;
    const void* members = nullptr;
    std::size_t size = 0;
    std::map<std::string, std::vector<std::pair<std::string, int>>, std::less<>> by_kind;
  };
  mutable SiteIndex site_index;

  // ---- Signals, in this order. ----
  engine::Signal<std::string> field_action;  // effect of a player field action
  engine::Signal<> hotbar_selection_changed;
  engine::Signal<std::string> work_beat;                     // kind of a station or milling beat
  engine::Signal<std::string, int, MapPoint> labor_contact;  // action, site, worker point
  engine::Signal<std::string> notice;                        // message for the alert line
  engine::Signal<const ShipRecord&> ship_moored;
  engine::Signal<const ResidentRecord&, const ResidentRecord&, bool> attack;  // ranged?
  engine::Signal<const ResidentRecord&, int> impact;
  engine::Signal<const engine::Value&> construction_finished;  // order or upgrade notice
  engine::Signal<> evening_passed;  // the 18:00 rules have run (the lamps, the evening bell)

  // ---- Actors. ----
  // A walking actor with the base keys, standing at the site's first usable door, else on the
  // site's own cell.
  ResidentRecord actor(std::int64_t id, std::string_view title, int site) const;
  // The dock merchant while a non-ruined dock exists, else an empty record. Moves the merchant
  // to a new or moved dock.
  const ResidentRecord& wharf_merchant();
  // The merchant's fixed look.
  static AppearanceRecord wharf_merchant_appearance();
  // The next id for a resident or an order: serial is raised first.
  std::int64_t take_serial() { return ++serial; }

  // Emits field_action, then labor_contact at the player's position.
  void field_contact(std::string_view action, int site);
  // Emits work_beat with the building's kind, then labor_contact without a worker point.
  void station_beat(int site);

  // ---- Sites and buildings. ----
  static std::string site_key(int site);
  // The building record at the site itself, or nullptr.
  BuildingRecord* house(int site);
  const BuildingRecord* house(int site) const;
  // Creates (or replaces) the building at the site and wires the primary sites, water turn,
  // field, kitchen, stock grid, waterworks, lots and homes.
  void add_house(int site, std::string_view kind, bool rotated = false, int turn = -1);
  // The side 0 to 3 a dock at the site faces the water with.
  int dock_turn(int site) const;
  // The lot a kind takes at the site; without `rotated`, as the building there stands.
  Extent lot_size(int site, std::string_view kind,
                  std::optional<bool> rotated = std::nullopt) const;
  // Cell indices covered from the site's cell, x outer and y inner; -1 for cells off the map.
  std::vector<int> footprint(int site, std::string_view kind,
                             std::optional<bool> rotated = std::nullopt) const;
  // The site of the building covering a cell or quarter lot, or -1.
  int building_at(int site) const;
  // The centre of the building's lot on the isometric picture plane.
  MapPoint base_center(int site) const;
  // Sites of the non-ruined buildings of the kind, in house order.
  std::vector<int> sites(std::string_view kind) const;
  // The same buildings with their records, for loops that read each one: it saves a second
  // lookup per site. The pointers stay valid until a building is added or removed.
  std::vector<std::pair<int, BuildingRecord*>> site_records(std::string_view kind);
  // Whether the kind keeps a stock grid.
  static bool uses_local_stock(std::string_view kind);
  // The stock grid size of the kind at a level (clamped to 1..3); legacy sizes for old saves.
  static Extent storage_size(std::string_view kind, std::int64_t level, bool legacy = false);

  // ---- The news log. Every entry is also emitted as `notice`. ----
  // A plain line "第<day>日" + U+3000 + message; report_line keeps the bare message.
  void log_event(std::string_view message);
  // A keyed entry {"day", "key", "args"} of today.
  void log_key(std::string_view key, engine::Value args = engine::Value::array());
  // A prepared entry (a battle report, a booking result).
  void log_record(const NewsRecord& record);
};

// Damages an actor record (the player, a resident or a raider). A player at 0 hp is carried
// home, or passes out in mountain combat.
void hurt(Village& village, engine::Value& target, std::int64_t amount, bool mountain = false);

}  // namespace vellmar
