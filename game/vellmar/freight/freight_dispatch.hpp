// The freight dispatcher: freight drivers' claims on shelf jobs and ground piles, and trip order.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;

// A ShelfJobRecord: {"source" (-1 for the ground), "dest", "piece", "pile", "cell", "item", "qty",
// "rank" (0 direct supply, 1 full rack, 2 rack with room), "distance", "preferred"}.
using ShelfJobRecord = engine::Value;

// One per village, never saved; a restored village starts with no claims and no trip history.
class FreightDispatch {
 public:
  // Loads in a row from one source after which the other sources go first.
  static constexpr int MAX_STREAK = 2;
  // A source or workplace not served for this many loads or more goes first.
  static constexpr std::int64_t WAIT_LIMIT = 4;
  // Waiting jobs shown on the board.
  static constexpr std::size_t MAX_WAITING = 3;
  // The kinds a post may serve first, in the board's order; "" is automatic (none first).
  static constexpr std::array<std::string_view, 6> DESTINATIONS{"",       "kiln",     "smith",
                                                                "weaver", "workshop", "armory"};

  // The village's dispatcher, made on first use.
  static FreightDispatch& of(const Village& village);
  // A driver's work ended: its claim goes.
  static void drop(Village& village, std::int64_t driver);

  // Driver id -> claim: the job with "post" and "day" added.
  std::map<std::int64_t, engine::Value> claims;

  // Trip history, kept for the life of the village object (trip numbers only rise): the loads
  // so far, the source of the last load (-1 also for the ground) and the loads in a row from it
  // (at most MAX_STREAK), and the trip at which each source, each item of a source and each
  // workplace supplied directly was last served (absent: never).
  std::int64_t trips = 0;
  int previous = -1;
  int streak = 0;
  std::map<int, std::int64_t> served;
  std::map<int, std::map<std::string, std::int64_t, std::less<>>> products;
  std::map<int, std::int64_t> supplied;

  // The post's supply-first kind (one of DESTINATIONS), "" when it has none or is not a freight
  // post.
  static std::string priority(const BuildingRecord& post);
  // Off shift every claim goes (the history stays); on shift, claims whose driver or post no
  // longer carries them are dropped.
  void prune(const Village& village);
  void reserve(const Village& village, const ResidentRecord& driver, const ShelfJobRecord& job);
  // Units of the item claimed from (outgoing) or to the site.
  int reserved(int site, std::string_view item, bool outgoing) const;
  int reserved_piece(int source, std::int64_t piece) const;
  // A claim of another driver names the pile.
  bool pile_busy(std::int64_t pile, std::int64_t driver = -1) const;
  // Records a trip from the source (-1: the ground); a target >= 0 as its last supply.
  void loaded(int source, std::string_view item, int target = -1);
  // Destination a should be served before b.
  bool target_before(const Village& village, int a, int b, std::string_view preferred) const;
  // Job a comes before job b.
  bool earlier(const ShelfJobRecord& a, const ShelfJobRecord& b) const;
  // The freight board of the post: a row per driver on its way or picking up, then up to
  // MAX_WAITING jobs a free driver would take next. Each row: {"state", "driver" (driver rows
  // only: its display label), "item", "qty", "source" (-1: the ground or none), "dest" (-1:
  // none)}.
  engine::Value snapshot(Village& village, int site);

 private:
  std::int64_t source_last(int site) const;
  std::int64_t item_last(int site, std::string_view item) const;
  std::int64_t target_last(int site) const;
};

}  // namespace vellmar
