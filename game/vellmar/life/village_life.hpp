// Village life: residents' off-duty strolls, neighbour chats and news bubbles.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/value.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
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

// Resident ids kept in order in one block. The strollers of a step fill it and the step's end
// empties it, so it keeps its storage from step to step instead of a tree node per stroller.
class IdSet {
 public:
  IdSet() = default;
  IdSet(std::initializer_list<std::int64_t> ids) {
    for (const std::int64_t id : ids) insert(id);
  }
  void insert(std::int64_t id) {
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (at == ids_.end() || *at != id) ids_.insert(at, id);
  }
  bool contains(std::int64_t id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
  void clear() { ids_.clear(); }
  bool empty() const { return ids_.empty(); }

 private:
  std::vector<std::int64_t> ids_;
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
  IdSet off_duty;

  // The news timer has a generator of its own so the village's rolls stay untouched; tests seed it.
  std::mt19937_64 news_rng{std::random_device{}()};
  double next_news_at = -1.0;
  double news_until = 0.0;
  NewsRecord news_entry = engine::Value("");
  ResidentRecord news_speaker = engine::Value::object();

  // The village's life, made on first use.
  static VillageLife& of(const Village& village);
  // A resident left the village: its stroll goes.
  static void resident_left(Village& village, std::int64_t id);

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
