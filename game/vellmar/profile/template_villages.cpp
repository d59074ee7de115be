// TemplateVillages: each template is a fresh village grown with add_house, actors and stock.
#include "game/vellmar/profile/template_villages.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::TemplateVillages {
namespace {

using engine::Value;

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

void grow(Village& v, std::string_view key) {
  if (key == "farm") {
    v.copper = 800;
    v.day = 6;
    const int store = build_at(v, "warehouse", 300);
    stock(v, store, "wood", 12);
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
    v.copper = 6000;
    v.day = 30;
    const int store = build_at(v, "warehouse", 300);
    stock(v, store, "wood", 30);
    stock(v, store, "rock", 20);
    build_at(v, "home", 400);
    build_at(v, "workshop", 420);
    settle(v, 2);
  } else if (key == "battle" || key == "defense") {
    v.copper = key == "battle" ? 2500 : 4000;
    v.day = key == "battle" ? 18 : 40;
    v.wave = key == "battle" ? 1 : 3;
    build_at(v, "armory", 360);
    build_at(v, "home", 300);
    settle(v, key == "battle" ? 3 : 4);
    Defense::state(v)["fort_level"] = key == "battle" ? 1 : 2;
  } else if (key == "summit") {
    v.copper = 3000;
    v.day = 25;
    build_at(v, "mine", 420);
    build_at(v, "home", 300);
    settle(v, 2);
  }
  // The player has been here a while: the opening is over.
  v.player["intro_seen"] = true;
  v.player["training"] = "done";
  v.player["guide_step"] = 6;
  v.player["settlement_open"] = true;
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
