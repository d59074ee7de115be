// The freight dispatcher: claims of drivers, their pruning and the order in which jobs are taken.
#include "game/vellmar/freight/freight_dispatch.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// The village is const but the dispatcher is not, so code holding only a const village can still
// change claims and history.
FreightDispatch& FreightDispatch::of(const Village& village) {
  return village.attached.get<FreightDispatch>();
}

// Dropping a driver without a claim does nothing, and the trip history is left alone.
void FreightDispatch::drop(Village& village, std::int64_t driver) { of(village).claims.erase(driver); }
namespace {

using engine::get_bool;
using engine::get_int;
using engine::get_text;

// The pointer refers into village.people and is good only until that array changes.
const ResidentRecord* driver_by_id(const Village& village, std::int64_t id) {
  if (!village.people.is_array()) return nullptr;
  for (const ResidentRecord& person : village.people) {
    if (get_int(person, "id", -1) == id) return &person;
  }
  return nullptr;
}

std::string kind_of(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  return house ? get_text(*house, "kind") : std::string();
}

}  // namespace

std::string FreightDispatch::priority(const BuildingRecord& post) {
  if (get_text(post, "kind") != "freight") return {};
  const engine::Value* first = engine::find(post, "supply_first");
  // get_ref throws on a value that is not a string, so the type is tested first. A kind outside
  // DESTINATIONS counts as no preference.
  if (first == nullptr || !first->is_string()) return {};
  const std::string& kind = first->get_ref<const std::string&>();
  return std::find(DESTINATIONS.begin(), DESTINATIONS.end(), kind) != DESTINATIONS.end()
             ? kind
             : std::string();
}

void FreightDispatch::prune(const Village& village) {
  if (claims.empty()) return;
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  // The clock is a fraction of the day, so hours are divided by 24: an hour of 6 compares as 0.25.
  // The start belongs to the shift, the end does not.
  if (village.clock < cfg.shift_start_hour / 24.0 || village.clock >= cfg.shift_end_hour / 24.0) {
    claims.clear();
    return;
  }
  for (auto it = claims.begin(); it != claims.end();) {
    const engine::Value& claim = it->second;
    const ResidentRecord* driver = driver_by_id(village, it->first);
    const int post = static_cast<int>(get_int(claim, "post", -1));
    const BuildingRecord* house = village.house(post);
    const bool pile = engine::has(claim, "pile");
    // A claim survives only while the driver is still contracted to the claiming post,
    // empty-handed and not recovering, on the day it was made. The status must also fit the kind
    // of claim, so ground_job and shelf_job set it before they reserve.
    const bool keep =
        driver && get_int(*driver, "contract", -1) == post && house &&
        get_text(*house, "kind") == "freight" && get_bool(*house, "active") &&
        !get_bool(*house, "ruined") &&
        get_text(*driver, "status") == (pile ? "RESIDENT_PICKUP" : "RESIDENT_FETCH_INPUT") &&
        get_text(*driver, "cargo").empty() && get_int(claim, "day") == village.day &&
        get_int(*driver, "recover_day", 0) <= village.day;
    // erase returns the following iterator, which keeps the loop valid while entries are removed.
    it = keep ? std::next(it) : claims.erase(it);
  }
}

void FreightDispatch::reserve(const Village& village, const ResidentRecord& driver,
                              const ShelfJobRecord& job) {
  // The whole job is copied, since same_job and freight later read its source, pile, item and
  // rank. A driver holds one claim, and a new one replaces the old.
  engine::Value claim = job;
  claim["post"] = get_int(driver, "contract", -1);
  claim["day"] = village.day;
  claims[get_int(driver, "id")] = std::move(claim);
}

int FreightDispatch::reserved(int site, std::string_view item, bool outgoing) const {
  int units = 0;
  for (const auto& [id, claim] : claims) {
    // A missing site reads as -2, because -1 already means the ground and would match a query for
    // it.
    if (get_int(claim, outgoing ? "source" : "dest", -2) == site &&
        get_text(claim, "item") == item) {
      units += static_cast<int>(get_int(claim, "qty"));
    }
  }
  return units;
}

int FreightDispatch::reserved_piece(int source, std::int64_t piece) const {
  int units = 0;
  for (const auto& [id, claim] : claims) {
    if (get_int(claim, "source", -2) == source && engine::has(claim, "piece") &&
        get_int(claim, "piece") == piece) {
      units += static_cast<int>(get_int(claim, "qty"));
    }
  }
  return units;
}

bool FreightDispatch::pile_busy(std::int64_t pile, std::int64_t driver) const {
  for (const auto& [id, claim] : claims) {
    // The asking driver's own claim does not block it; with the default of -1 the claims of all
    // real drivers count.
    if (id != driver && engine::has(claim, "pile") && get_int(claim, "pile") == pile) return true;
  }
  return false;
}

void FreightDispatch::loaded(int source, std::string_view item, int target) {
  // Counting first makes the first trip number 1, which leaves 0 free to mean never served in the
  // lookups below.
  ++trips;
  // Compared with the previous source before that is overwritten. Loads from sources 7, 7, 7, 9
  // give streaks 1, 2, 2, 1.
  streak = source == previous ? std::min(streak + 1, MAX_STREAK) : 1;
  previous = source;
  served[source] = trips;
  std::map<std::string, std::int64_t, std::less<>>& items = products[source];
  if (const auto it = items.find(item); it != items.end()) {
    it->second = trips;
  } else {
    items.emplace(std::string(item), trips);
  }
  if (target >= 0) supplied[target] = trips;
}

std::int64_t FreightDispatch::source_last(int site) const {
  const auto it = served.find(site);
  return it == served.end() ? 0 : it->second;
}

std::int64_t FreightDispatch::item_last(int site, std::string_view item) const {
  const auto source = products.find(site);
  if (source == products.end()) return 0;
  const auto it = source->second.find(item);
  return it == source->second.end() ? 0 : it->second;
}

std::int64_t FreightDispatch::target_last(int site) const {
  const auto it = supplied.find(site);
  return it == supplied.end() ? 0 : it->second;
}

bool FreightDispatch::target_before(const Village& village, int a, int b,
                                    std::string_view preferred) const {
  const std::int64_t ta = target_last(a), tb = target_last(b);
  // A long wait outranks the preferred kind. With 10 trips, a last served at 5 and b at 9, a has
  // waited 5 and goes first; had a been served at 7, the wait of 3 would leave the choice to the
  // preference.
  if (ta != tb && trips - std::min(ta, tb) >= WAIT_LIMIT) return ta < tb;
  const bool pa = !preferred.empty() && kind_of(village, a) == preferred;
  const bool pb = !preferred.empty() && kind_of(village, b) == preferred;
  if (pa != pb) return pa;
  // Equal ages give false both ways, so a caller's scan keeps its current candidate.
  return ta < tb;
}

bool FreightDispatch::earlier(const ShelfJobRecord& a, const ShelfJobRecord& b) const {
  const std::int64_t ra = get_int(a, "rank"), rb = get_int(b, "rank");
  // Rank is absolute: neither a long wait nor a preference lifts a job over one of lower rank.
  if (ra != rb) return ra < rb;
  const int sa = static_cast<int>(get_int(a, "source", -1));
  const int sb = static_cast<int>(get_int(b, "source", -1));
  const bool pa = get_bool(a, "preferred"), pb = get_bool(b, "preferred");
  // One source: the item loaded from it longer ago; equally long ago, only a preferred job
  // goes ahead.
  if (sa == sb) {
    const std::int64_t ia = item_last(sa, get_text(a, "item"));
    const std::int64_t ib = item_last(sb, get_text(b, "item"));
    if (ia != ib) return ia < ib;
    return pa && !pb;
  }
  // The sources differ here, so at most one is the previous one and the other goes first. This
  // precedes the wait and preference tests, so after two loads in a row even a preferred source
  // must yield within its rank.
  if (streak >= MAX_STREAK && (sa == previous || sb == previous)) return sb == previous;
  const std::int64_t la = source_last(sa), lb = source_last(sb);
  // A source never loaded from counts as 0 and reaches the limit once four trips have been made.
  if (la != lb && trips - std::min(la, lb) >= WAIT_LIMIT) return la < lb;
  if (pa != pb) return pa;
  const double da = engine::get_real(a, "distance"), db = engine::get_real(b, "distance");
  if (da != db) return da < db;
  // With equal distance the longer unserved source goes first, even below the wait limit.
  return la < lb;
}

}  // namespace vellmar
