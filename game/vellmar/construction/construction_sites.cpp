// Rewiring the records that name a building's site when the building moves or is pulled down.
#include "game/vellmar/construction/construction_sites.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/village/work_stances.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// Finds and rewrites the places where records name a building by its site. Each comparison goes
// through one helper that asks for the key to be present, so a missing key is not taken for site
// -1. A move points the references at the new site, while a removal sends piles, trips and parcels
// to the manor and erases chest links. Both share the pass over seed trips and parcels, and both
// edit fields inside the house records without adding or removing houses during the loop.
bool names(const engine::Value& record, const char* key, int site) {
  return record.is_object() && record.contains(key) && engine::get_int(record, key, -1) == site;
}

// Seed trips and batch parcels of the other buildings that name `from` name `to`.
void rename_trips_and_parcels(Village& village, int from, int to) {
  for (auto& [key, house] : village.houses.items()) {
    (void)key;
    if (engine::Value* trip = engine::find(house, "seed_trip"); trip != nullptr) {
      if (names(*trip, "source", from)) (*trip)["source"] = to;
    }
    engine::Value* batch = engine::find(house, "batch");
    // A building without a batch, or with a batch without parcels, is passed over; its seed trip
    // has been handled by then.
    engine::Value* parcels = batch != nullptr ? engine::find(*batch, "parcels") : nullptr;
    if (parcels == nullptr || !parcels->is_array()) continue;
    for (engine::Value& parcel : *parcels) {
      if (names(parcel, "site", from)) parcel["site"] = to;
    }
  }
}

}  // namespace

// Used to refuse a move while work is tied to the site, since that work is stored by site number
// and is not among the references rewritten here.
bool site_busy(Village& village, int site) {
  if (Defense::expansion_site(village) == site) return true;
  for (const char* job : {"hand_batch", "craft_job"}) {
    const engine::Value* running = engine::find(village.player, job);
    if (running != nullptr && names(*running, "site", site)) return true;
  }
  return false;
}

void rename_site_links(Village& village, int from, int to) {
  if (village.ground_piles.is_array()) {
    for (GroundPileRecord& pile : village.ground_piles) {
      if (names(pile, "destination", from)) pile["destination"] = to;
    }
    // Counts up even if no pile named the site.
    ++village.goods_revision;
  }
  for (auto& [key, house] : village.houses.items()) {
    // The building now at the new site keeps its own input and output links; just the links of
    // other buildings to it are rewritten.
    if (key == Village::site_key(to)) continue;
    for (const char* link : {"input_site", "output_site"}) {
      if (names(house, link, from)) house[link] = to;
    }
  }
  rename_trips_and_parcels(village, from, to);
}

void unlink_removed_site(Village& village, int site) {
  const int manor = village.manor_site;
  if (village.ground_piles.is_array()) {
    for (GroundPileRecord& pile : village.ground_piles) {
      if (names(pile, "destination", site)) pile["destination"] = manor;
    }
    ++village.goods_revision;
  }
  for (auto& [key, house] : village.houses.items()) {
    (void)key;
    // Remembers whether either link was dropped, so a machine that loses one or both has its
    // elapsed batch time set back to 0, and one that loses neither keeps its progress.
    bool unlinked = false;
    for (const char* link : {"input_site", "output_site"}) {
      if (!names(house, link, site)) continue;
      // The key is erased, not pointed at the manor as piles and parcels are, so the machine is
      // left without that link.
      house.erase(link);
      unlinked = true;
    }
    if (unlinked) house["batch_elapsed"] = 0.0;
  }
  rename_trips_and_parcels(village, site, manor);
}

}  // namespace vellmar
