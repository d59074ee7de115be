// The route graph: lane counts, rooms and links of each floor, drawn from the day's layout seed,
// the path through them, the migration of older records and the check of the route keys.
#include "game/vellmar/expedition/trail_graph.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "game/vellmar/expedition/survey_keys.hpp"

namespace vellmar::TrailGraph {
namespace {

using engine::Value;
using SurveyKeys::integer;
using SurveyKeys::integer_at;
using SurveyKeys::key;
using SurveyKeys::whole;

// Rooms by number: the pool's five, then "start" and "lift"; NONE for no room.
enum Room : std::int8_t { ORE, FOREST, SUPPLY, COINS, HUNT, START, LIFT, NONE = -1 };
// The order must match Room, since both lookups use the index as the room's number. The three
// basic rooms also have to stay first, because legacy_room tests for them with the range ORE to
// SUPPLY.
constexpr std::array<std::string_view, 7> NAMES = {"ore",  "forest", "supply", "coins",
                                                   "hunt", "start",  "lift"};

// NONE and numbers out of range give an empty view, which room() passes on as an unknown room.
std::string_view name_of(int room) {
  return room >= 0 && room < int(NAMES.size()) ? NAMES[std::size_t(room)] : std::string_view();
}
int room_of(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) return int(i);
  }
  return NONE;
}

// Up to four lanes of a floor, and what is left of the pool.
struct Row {
  // Only the first count entries mean anything: unused ones are 0, which is also ORE. The rooms of
  // a row are distinct, and lane() depends on that to find a lane by its room.
  std::array<std::int8_t, 5> rooms{};
  int count = 0;
  std::array<std::int8_t, 5> spare{};
  int spares = 0;
};
struct Links {
  std::array<int, 4> lanes{};
  int count = 0;
};

// The graph of one record, with each floor's count and row made at most once per query.
class Graph {
 public:
  // Keeps a reference to the record and a pointer into it, so the record must outlive the graph.
  // The seed, day, version and older floors are read once here, so they must be in place before a
  // Graph is built.
  explicit Graph(const Value& data)
      : data_(data),
        seed_(integer_at(data, "layout_seed", 0)),
        day_(integer_at(data, "day", 0)),
        avoid_(integer_at(data, "trail_version", 0) >= 2),
        legacy_routes_(SurveyKeys::map_at(data, "legacy_routes")) {
    if (const Value* last = engine::find(data, "legacy_last"); last != nullptr && whole(*last)) {
      legacy_last_ = integer(*last);
    }
  }

  std::optional<std::int64_t> legacy_last() const { return legacy_last_; }

  // In the cache 0 stands for "not counted yet", which works because lanes() gives at least 1 for
  // every floor from 1 to SUMMIT.
  int count(int f) {
    if (f < 1 || f > SUMMIT) return 0;
    std::int8_t& known = counts_[std::size_t(f)];
    if (known == 0) known = std::int8_t(lanes(f));
    return known;
  }

  // Floors out of range are clamped to slots 0 and SUMMIT + 1, whose rows stay empty, so asking
  // for the floor above the summit is allowed. Building a floor may first build the ones below it
  // through avoid_repeats; that descent ends at the latest on the floor after a station, for
  // instance 9, 8, 7, 6.
  const Row& row(int f) {
    std::optional<Row>& known = rows_[std::size_t(std::clamp(f, 0, SUMMIT + 1))];
    if (!known) known = build(f);
    return *known;
  }

  // Cuts the n lanes above into w neighbouring shares, one for each lane here, so links do not
  // cross. The summit, a floor out of range and a lane outside the row have no links.
  Links links(int f, int lane) {
    Links out;
    const int w = count(f);
    if (f < 1 || f >= SUMMIT || lane < 0 || lane >= w) return out;
    const int n = count(f + 1);
    if (n == 1) {
      out.lanes[out.count++] = 0;
      return out;
    }
    if (w == 1) {
      for (int i = 0; i < n; ++i) out.lanes[out.count++] = i;
      return out;
    }
    // One roll serves twice: its remainder by w shifts the cuts between the shares, and its
    // quotient picks where the extra fork goes when the row above is not wider.
    const std::uint32_t h = SurveyKeys::roll({seed_, day_, f}, "fork");
    const int s = int(h % std::uint32_t(w));
    // With w = 2, n = 3 and s = 1, lane 0 runs from 0 to before 2 and lane 1 takes lane 2; with s
    // = 0 lane 0 takes lane 0 and lane 1 the other two. The clamp matters when the row above is
    // narrower: w = 3, n = 2, s = 2 would start lane 2 at (4 + 2) / 3 = 2, past the last lane.
    const int start = std::min(n - 1, (lane * n + s) / w);
    const int stop = ((lane + 1) * n + s) / w;
    if (n > w) {
      for (int i = start; i < stop; ++i) out.lanes[out.count++] = i;
    } else if (start == int((h / std::uint32_t(w)) % std::uint32_t(n - 1)) && stop == start + 1) {
      // With n no larger than w, each lane has one way up and exactly one lane gets a second. The
      // picked start lies between 0 and n - 2, so stop is still a lane of the row above. For w =
      // 3, n = 2, s = 0 it is lane 1, with start 0 and stop 1.
      out.lanes[out.count++] = start;
      out.lanes[out.count++] = stop;
    } else {
      out.lanes[out.count++] = start;
    }
    return out;
  }

  // The room older records gave a floor: "lift" on a station above the foot, the chapter's
  // route from floor 6 on, none below.
  int legacy_room(int f) const {
    if (f % 5 == 0) return LIFT;
    if (f < 6 || legacy_routes_ == nullptr) return NONE;
    // A chapter is filed under its station, so floors 6 to 9 read the entry "5".
    const Value* chapter = engine::find(*legacy_routes_, key(f - f % 5));
    if (chapter == nullptr) return NONE;
    const int r = room_of(engine::get_text(*chapter, "route"));
    return r >= ORE && r <= SUPPLY ? r : NONE;
  }

  std::int64_t departure() const { return integer_at(data_, "departure", -1); }
  // Both ends count. The -1 defaults make every floor unvisited when the departure or the farthest
  // floor is missing.
  bool visited(int f) const {
    const std::int64_t d = departure();
    return engine::has(data_, "departure") && d >= 0 && f >= d &&
           f <= integer_at(data_, "reached", -1);
  }

  // A route is filed under the floor it leaves, so the room of floor 8 is the text at "7". That
  // lookup does not ask for a visit, so a floor has its room as soon as it is chosen; the fallback
  // serves visited floors without a route below them, such as the departure.
  std::string room(int f) const {
    const std::int64_t start = engine::has(data_, "departure") ? departure() : 1;
    if (f < start || f > SUMMIT) return {};
    if (const Value* routes = SurveyKeys::map_at(data_, "routes")) {
      if (const Value* entry = engine::find(*routes, key(f - 1)); entry && entry->is_object()) {
        return engine::get_text(*entry, "route");
      }
    }
    return visited(f) ? std::string(name_of(legacy_room(f))) : std::string();
  }

  // Floors of an older record count as lane 0, whatever the graph would draw there. -1 means that
  // the room is unknown or not in the row, and options and valid then find no way on.
  int lane(int f) {
    if (station(f) || (legacy_last_ && f <= *legacy_last_)) return 0;
    const int r = room_of(room(f));
    if (r == NONE) return -1;
    const Row& here = row(f);
    for (int i = 0; i < here.count; ++i) {
      if (here.rooms[std::size_t(i)] == r) return i;
    }
    return -1;
  }

  // A locked route comes back alone, so choose accepts the same answer again and refuses a
  // different one.
  std::vector<std::string> options(int f) {
    std::vector<std::string> out;
    if (!visited(f) || f >= SUMMIT) return out;
    if (const Value* routes = SurveyKeys::map_at(data_, "routes")) {
      if (const Value* entry = engine::find(*routes, key(f)); entry && entry->is_object()) {
        out.push_back(engine::get_text(*entry, "route"));
        return out;
      }
    }
    const int at = lane(f);
    if (at < 0) return out;
    const Links up = links(f, at);
    const Row& above = row(f + 1);
    for (int i = 0; i < up.count; ++i) {
      out.emplace_back(name_of(above.rooms[std::size_t(up.lanes[std::size_t(i)])]));
    }
    return out;
  }

 private:
  int lanes(int f) const {
    if (station(f)) return 1;
    // These are the floors right after a station (2, 6, 11 and so on), where build has a pool of
    // exactly three rooms. A fourth lane would find the pool empty and divide by a size of zero.
    if (f == 2 || f % 5 == 1) return 3;
    const std::uint32_t h = SurveyKeys::roll({seed_, day_, f}, "lanes");
    // Floors 3, 7 and 12 get 3 or 4 lanes, 8 and 13 get 2 to 4, and 4, 9 and 14 get 2 or 3. More
    // than four would overrun Links.
    if (f == 3 || f % 5 == 2) return 3 + int(h % 2);
    if (f % 5 == 3) return 2 + int(h % 3);
    return 2 + int(h % 2);
  }

  Row build(int f) {
    Row out;
    if (f < 1 || f > SUMMIT) return out;
    if (station(f)) {
      out.rooms[0] = f == 1 ? START : LIFT;
      out.count = 1;
      return out;
    }
    // The roll is used up like a number with mixed digits: each choice takes a remainder and then
    // divides by the same base, so the next choice reads fresh digits. Changing the order or a
    // base changes the rows that stored routes are checked against.
    std::uint32_t h = SurveyKeys::roll({seed_, day_, f}, "rooms");
    std::array<std::int8_t, 5> pool = {ORE, FOREST, SUPPLY, COINS, HUNT};
    int size = 5;
    if (station(f - 1)) {
      // Right after a station: the three basic rooms, one of them perhaps traded for coins or
      // the hunt.
      size = 3;
      // With h = 100, 100 % 3 = 1 means a trade, 33 % 3 = 0 gives up ore and 11 % 2 = 1 brings in
      // the hunt. Dividing by 18 (3 * 3 * 2) then leaves 5 for the draw.
      if (h % 3 != 0) pool[(h / 3) % 3] = (h / 9) % 2 == 0 ? COINS : HUNT;
      h /= 18;
    }
    const int w = count(f);
    for (int lane = 0; lane < w; ++lane) {
      // Drawing without replacement keeps the rooms distinct. With 5 left and the pool hunt,
      // forest, supply, the picks are 5 % 3 = 2 (supply), 1 % 2 = 1 (forest) and then the hunt.
      const int pick = int(h % std::uint32_t(size));
      out.rooms[std::size_t(lane)] = pool[std::size_t(pick)];
      std::copy(pool.begin() + pick + 1, pool.begin() + size, pool.begin() + pick);
      --size;
      // size has already dropped by one, so size + 1 is the base the pick was taken with.
      h /= std::uint32_t(size + 1);
    }
    out.count = w;
    std::copy(pool.begin(), pool.begin() + size, out.spare.begin());
    out.spares = size;
    // The older chapter's room goes in first, and avoid_repeats starts only a floor higher, so it
    // cannot move that room away. Records at version 1 skip the second step: their stored routes
    // belong to rows drawn without it.
    tie_in(f, out);
    if (avoid_ && !station(f - 1) && f > legacy_last_.value_or(0) + 1) avoid_repeats(f, out);
    return out;
  }

  // The floor above the last one of an older record's chapters keeps that chapter's room.
  void tie_in(int f, Row& out) const {
    // migrate may store a route from the last older floor into this one, and valid looks for it in
    // this row, so the room has to be present. It only applies when that last floor has a chapter
    // of its own.
    if (!legacy_last_ || f != *legacy_last_ + 1 || legacy_routes_ == nullptr ||
        !legacy_routes_->contains(key(*legacy_last_))) {
      return;
    }
    const int wanted = legacy_room(f);
    if (wanted == NONE) return;
    for (int i = 0; i < out.count; ++i) {
      if (out.rooms[std::size_t(i)] == wanted) return;
    }
    // If the wanted room is a spare, the displaced first room takes its place there, so no room
    // appears twice. If it was traded away, the first room is simply replaced: supply, forest,
    // hunt becomes ore, forest, hunt.
    for (int i = 0; i < out.spares; ++i) {
      if (out.spare[std::size_t(i)] == wanted) out.spare[std::size_t(i)] = out.rooms[0];
    }
    out.rooms[0] = std::int8_t(wanted);
  }

  // A lane below with a single way up must not lead into the same kind of room: such a room is
  // swapped for the first room of the row, then of the spares, that is not forced there.
  void avoid_repeats(int f, Row& out) {
    // One bit mask for each lane of this floor, with the bit of a room's number set when a lane
    // below holding that room leads only here.
    std::array<unsigned, 5> forced{};
    const Row below = row(f - 1);
    for (int j = 0; j < below.count; ++j) {
      const Links up = links(f - 1, j);
      // A lane below with two or more ways up bars nothing, since the player can choose another
      // room there.
      if (up.count == 1) forced[std::size_t(up.lanes[0])] |= 1u << below.rooms[std::size_t(j)];
    }
    for (int i = 0; i < out.count; ++i) {
      const unsigned barred = forced[std::size_t(i)];
      std::int8_t& here = out.rooms[std::size_t(i)];
      // If an ore lane leads only to lane 2 and the row is forest, coins, ore, lane 2 is barred
      // from ore and changes places with lane 0: ore, coins, forest. When neither the row nor the
      // spares hold a permitted room, the lane keeps its own.
      if ((barred & (1u << here)) == 0) continue;
      bool swapped = false;
      for (int k = 0; k < out.count && !swapped; ++k) {
        std::int8_t& other = out.rooms[std::size_t(k)];
        if ((barred & (1u << other)) == 0) std::swap(here, other), swapped = true;
      }
      for (int k = 0; k < out.spares && !swapped; ++k) {
        std::int8_t& other = out.spare[std::size_t(k)];
        if ((barred & (1u << other)) == 0) std::swap(here, other), swapped = true;
      }
    }
  }

  const Value& data_;
  std::int64_t seed_;
  std::int64_t day_;
  bool avoid_;
  const Value* legacy_routes_;
  std::optional<std::int64_t> legacy_last_;
  // Two slots more than SUMMIT, so that floor 0 and the floor above the summit have an index.
  std::array<std::int8_t, SUMMIT + 2> counts_{};
  std::array<std::optional<Row>, SUMMIT + 2> rows_{};
};

// The type is tested first because get<bool> throws on a value that is not a boolean.
bool is_true(const Value& v) { return v.is_boolean() && v.get<bool>(); }

// Older records' chapters: stations 5 to 115 (up to the deepest floor) to a basic room and
// whether the chapter's event was met (which needs the floor above the station reached).
bool valid_chapters(const Value& chapters, std::int64_t deepest) {
  if (!chapters.is_object()) return false;
  for (const auto& [k, entry] : chapters.items()) {
    const auto s = SurveyKeys::number(k);
    if (!s || *s % 5 != 0 || *s < 5 || *s > 115 || *s > deepest) return false;
    if (!entry.is_object()) return false;
    const Value* route = engine::find(entry, "route");
    const Value* event = engine::find(entry, "event");
    if (route == nullptr || !route->is_string() || event == nullptr || !event->is_boolean()) {
      return false;
    }
    const std::string& r = route->get_ref<const std::string&>();
    if (std::find(ORIGINAL.begin(), ORIGINAL.end(), r) == ORIGINAL.end()) return false;
    if (event->get<bool>() && *s >= deepest) return false;
  }
  return true;
}

// The floor before the first "/" of a key, when it is a number.
std::optional<std::int64_t> floor_of(const std::string& k) {
  return SurveyKeys::number(SurveyKeys::parts(k).front());
}

}  // namespace

bool station(int depth) { return depth == 1 || (depth >= 5 && depth <= SUMMIT && depth % 5 == 0); }

// Each of these functions builds its own Graph, so a change to the record shows at the next call.
// Work over many floors should share one Graph, as map_rows does, to profit from its cached rows.
bool visited(const Value& data, int depth) { return Graph(data).visited(depth); }

std::string room(const Value& data, int depth) { return Graph(data).room(depth); }

std::vector<std::string> options(const Value& data, int depth) {
  return Graph(data).options(depth);
}

std::vector<TrailRowRecord> map_rows(const Value& data, int current, int first, int last) {
  Graph graph(data);
  std::vector<TrailRowRecord> rows;
  const std::int64_t start =
      std::max<std::int64_t>(engine::has(data, "departure") ? graph.departure() : 1, first);
  const int finish = std::min(SUMMIT, last);
  const Value* gates = SurveyKeys::map_at(data, "gates");
  // Choices can be taken only while the gate on the current floor is open; without it they are
  // still shown, but not selectable.
  const bool open = graph.visited(current) && gates != nullptr && gates->contains(key(current));
  const std::vector<std::string> choices = graph.options(current);
  for (int f = int(std::max<std::int64_t>(1, start)); f <= finish; ++f) {
    const bool seen = graph.visited(f);
    const int taken = seen ? graph.lane(f) : -1;
    const Row& row = graph.row(f);
    Value nodes = Value::array();
    for (int i = 0; i < row.count; ++i) {
      const std::string_view kind = name_of(row.rooms[std::size_t(i)]);
      Value node = {{"lane", i},        {"key", ""},           {"visited", false},
                    {"current", false}, {"selectable", false}, {"links", Value::array()}};
      if (i == taken) {
        // The room comes from the record and not from the drawn row, because on older floors lane
        // 0 of the row need not match what was visited. Floor 1 has no recorded room and shows
        // "start".
        const std::string here = graph.room(f);
        node["visited"] = true;
        node["key"] = here.empty() ? std::string("start") : here;
        node["current"] = f == current;
        // The lane already taken on the next floor stays selectable, so a player who went down
        // again can go back up.
        node["selectable"] = open && f == current + 1;
      } else if (f == current + 1 && !seen &&
                 std::find(choices.begin(), choices.end(), kind) != choices.end()) {
        // Only rooms linked to the current floor are revealed, and the kind identifies the lane
        // because a row has no room twice. Other lanes keep an empty key but still show their
        // links.
        node["key"] = std::string(kind);
        node["selectable"] = open;
      }
      const Links up = graph.links(f, i);
      for (int l = 0; l < up.count; ++l) node["links"].push_back(up.lanes[std::size_t(l)]);
      nodes.push_back(std::move(node));
    }
    rows.push_back({{"depth", f}, {"nodes", std::move(nodes)}});
  }
  return rows;
}

bool arrive(Value& data, int depth) {
  Graph graph(data);
  if (graph.visited(depth)) return true;
  if (!engine::has(data, "departure") || depth > SUMMIT ||
      depth != integer_at(data, "reached", -2) + 1) {
    return false;
  }
  const Value* routes = SurveyKeys::map_at(data, "routes");
  if (routes == nullptr || !routes->contains(key(depth - 1))) return false;
  data["reached"] = depth;
  // The deepest floor only rises, and it has to keep up with "reached": valid refuses a record
  // where "reached" is larger.
  if (integer_at(data, "deepest", 1) < depth) data["deepest"] = depth;
  if (station(depth)) {
    if (!SurveyKeys::map_at(data, "stops")) data["stops"] = Value::object();
    // valid demands a stop for every station climbed to above the departure and the older floors,
    // so arrival must record it.
    data["stops"][key(depth)] = true;
  }
  return true;
}

bool choose(Value& data, int depth, std::string_view route) {
  const Value* gates = SurveyKeys::map_at(data, "gates");
  if (gates == nullptr || !gates->contains(key(depth))) return false;
  const std::vector<std::string> choices = Graph(data).options(depth);
  if (std::find(choices.begin(), choices.end(), route) == choices.end()) return false;
  if (!SurveyKeys::map_at(data, "routes")) data["routes"] = Value::object();
  Value& routes = data["routes"];
  // An existing entry was the only option offered, so a repeated call reports success and changes
  // nothing.
  if (!routes.contains(key(depth))) routes[key(depth)] = {{"route", std::string(route)}};
  return true;
}

void migrate(Value& data, std::int64_t seed_id) {
  // The version key marks a finished migration, so a second call changes nothing.
  if (!data.is_object() || data.contains("trail_version")) return;
  data["trail_version"] = VERSION;
  if (!data.contains("layout_seed")) data["layout_seed"] = seed_id;
  data["gates"] = Value::object();
  const Value* routes = SurveyKeys::map_at(data, "routes");
  // The old chapters must be copied before "routes" is emptied for the new entries, which are
  // filed by floor instead of by chapter.
  if (routes != nullptr && !routes->empty()) data["legacy_routes"] = *routes;
  data["routes"] = Value::object();
  if (!data.contains("departure")) return;
  // The older range grows from the departure to cover each floor that left a trace in one of these
  // maps.
  std::int64_t first = integer_at(data, "departure");
  std::int64_t last = first;
  for (const char* member : {"stops", "floors", "digs", "boulders", "loot"}) {
    const Value* entries = SurveyKeys::map_at(data, member);
    if (entries == nullptr) continue;
    for (const auto& [k, v] : entries->items()) {
      if (const auto f = floor_of(k)) first = std::min(first, *f), last = std::max(last, *f);
    }
  }
  if (const Value* chapters = SurveyKeys::map_at(data, "legacy_routes")) {
    for (const auto& [k, chapter] : chapters->items()) {
      const auto s = SurveyKeys::number(k);
      if (!s) continue;
      // A chapter counts with its top floor towards the low end and with its station towards the
      // high end: departure 10 and chapter "5" give 9 to 10. A met event adds the floor above the
      // station.
      first = std::min(first, *s + 4);
      last = std::max(last, *s);
      if (SurveyKeys::is_true(chapter, "event")) last = std::max(last, *s + 1);
    }
  }
  data["legacy_first"] = first;
  data["legacy_last"] = last;
  data["reached"] = last;
  // Built only now, because the constructor reads the older floors and chapters stored above.
  const Graph graph(data);
  Value& gates = data["gates"];
  Value& chosen = data["routes"];
  // Fills in a gate and a route for each older floor but the last, since valid walks the path
  // without gaps. Departure 5 with a forest chapter at 5 whose event was met gives the range 5 to
  // 6, and so the single route "5" to forest.
  for (std::int64_t d = std::max<std::int64_t>(first, 1);
       d < std::min<std::int64_t>(last, SUMMIT + 1); ++d) {
    const int r = graph.legacy_room(int(d + 1));
    gates[key(d)] = true;
    chosen[key(d)] = {{"route", std::string(r == NONE ? "start" : name_of(r))}};
  }
  const Value* chapters = SurveyKeys::map_at(data, "legacy_routes");
  // The last older floor gets an exit only if it is a station whose chapter was already chosen;
  // tie_in then puts that room in the row above.
  if (chapters != nullptr && chapters->contains(key(last)) && last >= 1 && last < SUMMIT) {
    gates[key(last)] = true;
    chosen[key(last)] = {{"route", std::string(name_of(graph.legacy_room(int(last + 1))))}};
  }
}

bool valid(const Value& data) {
  if (!data.is_object()) return false;
  const Value* deepest_value = engine::find(data, "deepest");
  if (deepest_value == nullptr || !SurveyKeys::whole_in(*deepest_value, 1, SUMMIT)) return false;
  const std::int64_t deepest = integer(*deepest_value);
  const Value* departure_value = engine::find(data, "departure");
  const Value* stops = engine::find(data, "stops");
  // 1. The departure station and the stations climbed to.
  std::int64_t departure = -1;
  if (departure_value != nullptr || stops != nullptr) {
    if (departure_value == nullptr || !whole(*departure_value)) return false;
    if (stops == nullptr || !stops->is_object()) return false;
    departure = integer(*departure_value);
    if (departure > SUMMIT || !station(int(departure)) || departure > deepest) return false;
    for (const auto& [k, v] : stops->items()) {
      const auto s = SurveyKeys::number(k);
      if (!s || *s < 5 || *s > deepest || !station(int(*s)) || !is_true(v)) return false;
    }
  }
  // 2. A record from before the graph.
  if (!data.contains("trail_version")) {
    for (const char* member : {"reached", "gates", "legacy_first", "legacy_last", "legacy_routes",
                               "boons", "victories"}) {
      // A record without a version must not carry keys that belong to the graph's format.
      if (data.contains(member)) return false;
    }
    const Value* routes = engine::find(data, "routes");
    return routes == nullptr || valid_chapters(*routes, deepest);
  }
  // 3. The graph's own keys.
  const Value* version = engine::find(data, "trail_version");
  const Value* seed = engine::find(data, "layout_seed");
  const Value* gates = engine::find(data, "gates");
  const Value* routes = engine::find(data, "routes");
  if (!SurveyKeys::whole_in(*version, 1, VERSION) || seed == nullptr || !whole(*seed)) {
    return false;
  }
  if (gates == nullptr || !gates->is_object() || routes == nullptr || !routes->is_object()) {
    return false;
  }
  if (const Value* chapters = engine::find(data, "legacy_routes");
      chapters != nullptr && !valid_chapters(*chapters, deepest)) {
    return false;
  }
  const Value* first_value = engine::find(data, "legacy_first");
  const Value* last_value = engine::find(data, "legacy_last");
  // 4. No trip yet today.
  if (departure_value == nullptr) {
    // This is the state migrate leaves when there is no departure.
    return gates->empty() && routes->empty() && !data.contains("reached") &&
           first_value == nullptr && last_value == nullptr;
  }
  // 5. The farthest floor reached.
  const Value* reached_value = engine::find(data, "reached");
  if (reached_value == nullptr || !whole(*reached_value)) return false;
  const std::int64_t reached = integer(*reached_value);
  if (reached < departure || reached > deepest) return false;
  // 6. The floors an older record covered.
  std::optional<std::int64_t> legacy_last;
  std::int64_t low = departure;
  if (first_value != nullptr || last_value != nullptr) {
    if (first_value == nullptr || last_value == nullptr || !whole(*first_value) ||
        !whole(*last_value)) {
      return false;
    }
    low = integer(*first_value);
    legacy_last = integer(*last_value);
    // The required order is low, departure, legacy_last, reached, with equal values allowed.
    if (low < 1 || low > departure || departure > *legacy_last || *legacy_last > reached) {
      return false;
    }
  }
  // 7. Stops and gates lie on the floors covered today.
  for (const auto& [k, v] : stops->items()) {
    // Step 1 has already refused stops whose key is not a number, so the value is present.
    const std::int64_t s = *SurveyKeys::number(k);
    if (s < low || s > reached) return false;
  }
  for (const auto& [k, v] : gates->items()) {
    const auto g = SurveyKeys::number(k);
    if (!g || *g < low || *g > reached || !is_true(v)) return false;
  }
  // 8. Every route leaves through an open gate below the summit.
  for (const auto& [k, entry] : routes->items()) {
    const auto r = SurveyKeys::number(k);
    if (!gates->contains(k) || !r || *r >= SUMMIT || !entry.is_object()) return false;
    const Value* route = engine::find(entry, "route");
    if (route == nullptr || !route->is_string()) return false;
  }
  // 9. The path: each route one the graph offered, stations above the older floors stopped at.
  Graph graph(data);
  // Neither the departure nor the older floors need a stop, so the demand for stops begins above
  // them.
  const std::int64_t upper = legacy_last.value_or(departure);
  for (std::int64_t d = low; d <= reached; ++d) {
    if (station(int(d)) && d > upper && !stops->contains(key(d))) return false;
    const Value* entry = engine::find(*routes, key(d));
    // Only the farthest floor may lack a route. With low 5 and reached 8, routes must exist at 5,
    // 6 and 7, while 8 may have one already.
    if (entry == nullptr) return d == reached;
    const std::string route = engine::get_text(*entry, "route");
    // Older floors are compared with what migrate writes, including "start" for an unknown room.
    // From the last older floor on, the graph itself decides.
    if (legacy_last && d < *legacy_last) {
      const int r = graph.legacy_room(int(d + 1));
      if (route != (r == NONE ? std::string_view("start") : name_of(r))) return false;
      continue;
    }
    // The lane follows from the route of the floor below, which the previous round has checked, so
    // the walk must go upward.
    const int at = graph.lane(int(d));
    if (at < 0) return false;
    const Links up = graph.links(int(d), at);
    const Row& above = graph.row(int(d + 1));
    bool linked = false;
    for (int i = 0; i < up.count && !linked; ++i) {
      linked = name_of(above.rooms[std::size_t(up.lanes[std::size_t(i)])]) == route;
    }
    if (!linked) return false;
  }
  return true;
}

std::vector<std::string> _row(const Value& data, int depth) {
  Graph graph(data);
  const Row& row = graph.row(depth);
  std::vector<std::string> out;
  for (int i = 0; i < row.count; ++i) out.emplace_back(name_of(row.rooms[std::size_t(i)]));
  return out;
}

std::vector<int> _links(const Value& data, int depth, int lane) {
  Graph graph(data);
  const Links up = graph.links(depth, lane);
  // Iterators do not convert to int, so the braces build the vector from the range and not from
  // two elements.
  return {up.lanes.begin(), up.lanes.begin() + up.count};
}

}  // namespace vellmar::TrailGraph
