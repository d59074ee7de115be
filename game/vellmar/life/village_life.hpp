// Village life: residents' off-duty strolls, neighbour chats and news bubbles.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
namespace Canteen {
struct MenuEntry;
}
}  // namespace vellmar

namespace vellmar {

// A chat between two strollers: `a` opens, `b` replies; both records as they were at the start.
struct ChatPair {
  ResidentRecord a;
  ResidentRecord b;
  double until = 0.0;
  std::pair<std::string_view, std::string_view> lines;
};

// A speech bubble for the view: who speaks, where, and the display text.
struct Bubble {
  std::int64_t speaker = 0;
  MapPoint point;
  std::string text;
};

// One per village, never saved; a restored village starts with nobody strolling.
class VillageLife {
 public:
  // Opening line and reply of the neighbours' chats.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> LINES{{
      {"NEIGHBOR_WALK", "NEIGHBOR_WALK_REPLY"},
      {"NEIGHBOR_WIND", "NEIGHBOR_WIND_REPLY"},
      {"NEIGHBOR_MEAL", "NEIGHBOR_MEAL_REPLY"},
      {"NEIGHBOR_TRIP", "NEIGHBOR_TRIP_REPLY"},
  }};
  static constexpr double TALK_SECONDS = 6.0;
  static constexpr double NEWS_INTERVAL = 55.0;
  static constexpr double NEWS_SECONDS = 4.5;
  static constexpr double NEWS_RADIUS = 6.0;
  static constexpr double NEWS_RETRY = 6.0;

  // Resident id -> StrollRecord {"stop", "visit", "wait", "greet"}; the entry of a resident who
  // leaves is removed.
  std::map<std::int64_t, engine::Value> strolls;
  std::vector<ChatPair> pairs;
  // Resident id -> the chat partner's record, for everyone in a chat.
  std::map<std::int64_t, ResidentRecord> talking;
  // Residents that strolled during the current step.
  std::set<std::int64_t> off_duty;

  // Memo of Village::sites(), held here with the village's other state that is never saved: the
  // houses keys and sites of each kind, in house order. Every addition, removal or move of a
  // building refreshes the land, so the memo is rebuilt when the land's revision, the houses
  // object or its size differs from when it was built; add_house drops it too. Lookups check
  // each listed record's kind and "ruined" as they are now.
  struct SiteIndex {
    std::int64_t land_revision = -1;
    const void* members = nullptr;
    std::size_t size = 0;
    std::map<std::string, std::vector<std::pair<std::string, int>>, std::less<>> by_kind;
  };
  SiteIndex site_index;

  // The best dish on each kitchen's shelf as last read, by site: every hungry resident asks every
  // kitchen in every step. An answer holds while no board has been written (Grid::revision), the
  // stored goods are unchanged (inventory_revision), the menu is the one it was read with and
  // the shelf is the same list, at the same place, of the same length.
  struct ShelfMemo {
    const void* pieces = nullptr;
    const void* first = nullptr;
    std::size_t size = 0;
    std::int64_t stock_revision = -1;
    std::uint64_t grid_revision = 0;
    std::uint64_t menu_revision = 0;
    const Canteen::MenuEntry* best = nullptr;
  };
  std::map<int, ShelfMemo> shelves;

  // While no canteen's shelf holds a dish, every hungry resident's search by day without a
  // booking fails alike: that answer holds until the land, the set of houses or any stock
  // changes. Goods change through the board rules, which raise Grid::revision, or through the
  // stock rules, which raise inventory_revision. add_house drops it (a record may change kind in
  // place).
  struct StockStamp {
    std::int64_t land_revision = -1;
    const void* houses = nullptr;
    std::size_t size = 0;
    std::int64_t stock_revision = -1;
    std::uint64_t grid_revision = 0;
    std::uint64_t menu_revision = 0;
    bool operator==(const StockStamp&) const = default;
  };
  std::optional<StockStamp> canteens_without_meals;

  // The news timer has a generator of its own so the village's rolls stay untouched; tests seed it.
  std::mt19937_64 news_rng{std::random_device{}()};
  double next_news_at = -1.0;
  double news_until = 0.0;
  NewsRecord news_entry = engine::Value("");
  ResidentRecord news_speaker = engine::Value::object();

  // An off-duty resident strolls between the village's meeting places for this step.
  void stroll(Village& village, ResidentRecord& resident, double seconds);
  // Once at the end of every step: chats between strolling neighbours and news bubbles.
  void update(Village& village);
  // The news timer at calendar second `now`.
  void update_news(Village& village, double now);
  // Speech to draw now: guests' greetings, then chats, then the news.
  std::vector<Bubble> bubbles(const Village& village) const;

  // The resident's StrollRecord, made fresh when it has none.
  engine::Value& stroll_record(std::int64_t id);

  // The places a resident's stroll cycles through, in order.
  static std::vector<int> stops(const Village& village, const ResidentRecord& resident);
  // A news line as shown in a bubble: 30 characters whole, longer ones cut to 29 and "…".
  static std::string bubble_text(const std::string& text);
};

}  // namespace vellmar
