// TemplateVillages: each template is a fresh village grown with add_house, actors and stock.
#include "game/vellmar/profile/template_villages.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/station_tiles.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::TemplateVillages {
namespace {

using engine::Value;

// The story book's first lessons, which every template has behind it: the main line from the
// first seed to the first household.
constexpr const char* FIRST_LESSONS[] = {"seed",   "plant_crop", "woodcraft", "storehouse",
                                         "market", "dock",       "first_home"};
// The village's stories of a first building of a kind, by the kinds that bring them on: a grown
// village that has the building has had its story.
struct FirstBuilding {
  const char* story;
  std::vector<std::string_view> kinds;
};
const FirstBuilding FIRST_BUILDINGS[] = {
    {"S29", {"warehouse"}},       {"S10", {"water_pestle", "irrigator"}},
    {"S24", {"armory"}},          {"S12", {"clinic"}},
    {"S08", {"kiln"}},            {"S09", {"smith"}},
    {"S07", {"pasture", "weaver"}}, {"S20", {"mine"}},
    {"S13_inn", {"inn", "restaurant"}}, {"S13_freight", {"freight"}},
};
// The raid template's alarm sounds at this point of its first day (its clock starts at 0.25).
constexpr double RAID_DUE_CLOCK = 0.45;

// Dry, free land for a whole-cell lot of the kind, searched from `from` in reading order.
int free_lot(const Village& v, std::string_view kind, int from) {
  for (int site = from; site < Land::CELL_COUNT; ++site) {
    bool fits = true;
    for (const int cell : v.footprint(site, kind)) {
      fits = fits && cell >= 0 && v.land.ground[cell] == 0 && v.building_at(cell) < 0 &&
             !v.land.entrances.contains(cell);
      for (const int b : v.land.blocked) fits = fits && b != cell;
      for (const int w : v.land.walls) fits = fits && w != cell;
    }
    if (fits) return site;
  }
  return -1;
}

int build_at(Village& v, std::string_view kind, int from) {
  const int site = free_lot(v, kind, from);
  if (site >= 0) v.add_house(site, kind);
  return site;
}

void settle(Village& v, int count) {
  for (int i = 0; i < count; ++i) {
    const auto& locals = Catalog::LOCALS;
    const std::string name = locals.empty() ? "villager" : locals[i % locals.size()];
    v.people.push_back(v.actor(v.take_serial(), name, v.HOME >= 0 ? v.HOME : v.manor_site));
  }
  Work::homes(v);
}

void stock(Village& v, int site, std::string_view item, int units) {
  if (BuildingRecord* h = v.house(site)) {
    for (int i = 0; i < units; ++i) store_one(v, *h, item);
  }
}

// Signs idle residents on at the workplace, up to its places; answers how many signed.
int staff(Village& v, int site, int wanted) {
  if (site < 0) return 0;
  int signed_on = 0;
  for (ResidentRecord& person : v.people) {
    if (signed_on >= wanted) break;
    if (engine::get_int(person, "contract", -1) >= 0 || engine::has(person, "guard_site")) continue;
    Economy::sign(v, person, site);
    if (engine::get_int(person, "contract", -1) == site) ++signed_on;
  }
  return signed_on;
}

// Puts `units` of the item into the player's pack, as many stacks as it takes.
void pack(Village& v, std::string_view item, int units) {
  Grid::store_piece(v.player["bag"], item, Value::object(), units);
}

// The first lessons of the story book, as someone who has been here a while has finished them:
// from the first seed to the first household.
void finish_first_lessons(Village& v) {
  Value& book = Quests::state(v);
  for (const char* id : FIRST_LESSONS) book["claimed"][id] = v.day;
}

// What a village run for a while has behind it, so that it opens on no story of a beginning: the
// hunter's call at the gate on the fifth day (he opened the mountain and left his sword), and the
// story of each first it has reached: its first household, its first hand hired, its first
// bigger pack, the first building of each kind it has.
void past_beginnings(Village& v) {
  Quests::set_count(v, "mountain_visit", 1);
  Quests::set_count(v, "hunter_sword", 1);
  if (!player_add_item(v, "sword")) {
    const int station = Economy::station(v, v.manor_site);
    drop_goods(v, station >= 0 ? station : v.manor_site, "sword", 1, v.manor_site);
  }
  const bool household = !v.people.empty() && !v.sites("home").empty();
  bool hired = Quests::progress(v, "worker") > 0;
  for (const ResidentRecord& person : v.people)
    hired = hired || engine::get_int(person, "contract", -1) >= 0;
  if (household) Quests::mark_story_seen(v, "S05");
  if (hired) Quests::mark_story_seen(v, "S06");
  if (Quests::progress(v, "made_pack") > 0) Quests::mark_story_seen(v, "S30");
  bool business = false;
  for (const FirstBuilding& first : FIRST_BUILDINGS) {
    bool built = false;
    for (const std::string_view kind : first.kinds) built = built || !v.sites(kind).empty();
    if (!built) continue;
    Quests::mark_story_seen(v, first.story);
    business = business || std::string_view(first.story).starts_with("S13");
  }
  // The inn's or the freight yard's opening was the first of the businesses' visits.
  if (business) Quests::mark_story_seen(v, "S13");
}

void grow(Village& v, std::string_view key) {
  if (key == "farm") {
    v.copper = 800;
    v.day = 6;
    const int store = build_at(v, "warehouse", 300);
    stock(v, store, "wood", 12);
    // Seed for the paddies and the dry fields, as the card says the store holds.
    stock(v, store, "seed_rice", 12);
    stock(v, store, "seed_wheat", 12);
    stock(v, store, "seed_radish", 8);
    for (int q = 1; q <= 4; ++q) {
      const int cell = free_lot(v, "home", 330);
      if (cell >= 0) v.add_house(cell + q * Land::CELL_COUNT, "farm");
    }
  } else if (key == "village") {
    v.copper = 1500;
    v.day = 12;
    build_at(v, "home", 260);
    build_at(v, "home", 290);
    build_at(v, "warehouse", 330);
    settle(v, 4);
  } else if (key == "estate") {
    // Workshops side by side and a dozen residents, each signed on at one of them.
    v.copper = 6000;
    v.day = 30;
    const int store = build_at(v, "warehouse", 300);
    stock(v, store, "wood", 30);
    stock(v, store, "rock", 20);
    for (const int from : {200, 230, 260, 400}) build_at(v, "home", from);
    // One place of work each (a workplace takes one contracted worker).
    std::vector<int> shops;
    int from = 330;
    for (const char* kind : {"workshop", "weaver", "kiln", "timber", "canteen", "smith", "quarry",
                             "pasture", "clinic", "restaurant", "freight", "inn"}) {
      const int site = build_at(v, kind, from);
      if (site >= 0) shops.push_back(site), from = site + 2;
    }
    settle(v, 12);
    for (const int site : shops) staff(v, site, 1);
  } else if (key == "battle") {
    // Raiders announced for this very day, the militia enlisted and posted at the armory: the
    // village's first raid, its warning given days ago.
    v.copper = 2500;
    v.day = 18;
    v.wave = 0;
    const int armory = build_at(v, "armory", 360);
    build_at(v, "home", 300);
    settle(v, 4);
    Value& d = Defense::state(v);
    d["fort_level"] = 1;
    Value roster = Value::array();
    for (const ResidentRecord& person : v.people) roster.push_back(engine::get_int(person, "id"));
    d["roster"] = roster;
    for (const Value& id : roster) Militia::post(v, id.get<std::int64_t>(), armory, true);
    d["due"] = v.day;
    d["due_clock"] = RAID_DUE_CLOCK;
    Quests::mark_story_seen(v, "S23");
  } else if (key == "defense") {
    v.copper = 4000;
    v.day = 40;
    v.wave = 3;
    const int armory = build_at(v, "armory", 360);
    build_at(v, "home", 300);
    settle(v, 4);
    Value& d = Defense::state(v);
    d["fort_level"] = 2;
    // The watch: the residents on the roster, two of them posted at the armory.
    Value roster = Value::array();
    for (const ResidentRecord& person : v.people) roster.push_back(engine::get_int(person, "id"));
    d["roster"] = roster;
    for (std::size_t i = 0; i < 2 && i < roster.size(); ++i)
      Militia::post(v, roster[i].get<std::int64_t>(), armory, true);
  } else if (key == "summit") {
    // A travelling pack of food and tools, and the town road to the mine mouth already known.
    v.copper = 3000;
    v.day = 25;
    build_at(v, "mine", 420);
    build_at(v, "home", 300);
    settle(v, 2);
    v.player["pack_kind"] = "pack_travel";
    v.player["bag"] = Grid::pocket("pack_travel");
    v.player["bag"]["personal"] = true;
    for (const char* tool : {"iron_pick", "iron_axe", "wood_pick"}) pack(v, tool, 1);
    pack(v, "ration", 10);
    pack(v, "wheat_bun", 10);
    pack(v, "steamed_rice", 10);
    pack(v, "wild_fruit", 20);
    v.player["visited_town"] = true;
  }
  // The player has been here a while: the opening and the first lessons are over.
  v.player["intro_seen"] = true;
  v.player["training"] = "done";
  v.player["guide_step"] = 6;
  v.player["settlement_open"] = true;
  v.player["hotbar_guided"] = true;
  finish_first_lessons(v);
  past_beginnings(v);
}

}  // namespace

Value build(std::string_view key) {
  static constexpr std::string_view KEYS[] = {"battle", "summit",  "estate",
                                              "farm",   "village", "defense"};
  std::int64_t seed = 0;
  for (const std::string_view k : KEYS) {
    ++seed;
    if (k != key) continue;
    Village v(seed * 7919);
    grow(v, key);
    Value section = Snapshot::make_section(Snapshot::build_data(v, {}));
    // Proven as every save is: decoded and installed into a fresh village, whose summary it takes.
    Snapshot::DecodedSectionRecord trial = Snapshot::decode_section(section);
    if (trial.error != engine::Error::OK) return Value::object();
    Village candidate(0);
    if (!Migration::restore_sim(candidate, trial, "vellmar")) return Value::object();
    section["summary"] = Snapshot::summary(candidate);
    return {{"village", std::move(section)}};
  }
  return Value::object();
}

}  // namespace vellmar::TemplateVillages
