// Village life: strolls between public places, chats of neighbours who meet, and news bubbles.
#include "game/vellmar/life/village_life.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/translation.hpp"
#include "engine/core/value_slot.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"
#include "game/vellmar/village/walking.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

// Keeps off-duty residents busy: they walk from stop to stop and pair up for short chats, and now
// and then someone near the player speaks the latest report line. Within a step, stroll runs first
// for each idle resident and notes the id in off_duty; update then closes and opens chats among
// those ids, empties the set and moves on to the news timer. bubbles changes nothing and turns
// guests, pairs and news into speech to draw. Deadlines are calendar seconds.
VillageLife& VillageLife::of(const Village& village) { return village.attached.get<VillageLife>(); }

// An open chat is not ended here; the next update finds the id gone from people and drops the
// pair.
void VillageLife::resident_left(Village& village, std::int64_t id) { of(village).strolls.erase(id); }

namespace {

using engine::get_int;
using engine::get_real;
using engine::Value;

MapPoint position(const Value& actor) { return {get_real(actor, "x"), get_real(actor, "y")}; }

double squared(MapPoint a, MapPoint b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The result lies in 0 to n - 1 for a positive n even when a is negative, where plain % would give
// a negative index: modulo(-1, 4) is 3.
std::int64_t modulo(std::int64_t a, std::int64_t n) { return ((a % n) + n) % n; }

const Value* resident_by_id(const Village& village, std::int64_t id) {
  if (!village.people.is_array()) return nullptr;
  for (const Value& person : village.people) {
    if (get_int(person, "id", -1) == id) return &person;
  }
  return nullptr;
}

bool standing_actor(const Value& actor) { return actor.is_object() && !actor.empty(); }

// A current record of a speaker: a resident, the official or the dock merchant.
const Value* speaker_by_id(const Village& village, std::int64_t id) {
  if (const Value* person = resident_by_id(village, id)) return person;
  for (const Value* actor : {&village.official, &village.dock_merchant}) {
    if (standing_actor(*actor) && get_int(*actor, "id") == id) return actor;
  }
  return nullptr;
}

std::size_t utf8_length(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// The manor site is added unconditionally, so the list has at least one entry and stroll can take
// an index modulo its size.
std::vector<int> VillageLife::stops(const Village& village, const ResidentRecord& resident) {
  std::vector<int> list{village.manor_site};
  for (std::string_view kind : {"market", "inn", "home"}) {
    for (int site : village.sites(kind)) list.push_back(site);
  }
  const int home = static_cast<int>(get_int(resident, "home_site", -1));
  const Cell base = Land::cell((home >= 0 ? home : village.manor_site) % Land::CELL_COUNT);
  for (Cell step : {Cell{-2, 0}, Cell{0, 2}, Cell{2, 0}, Cell{0, -2}}) {
    const Cell c{base.x + step.x, base.y + step.y};
    if (village.land.footpaths.in_bounds(c) && !village.land.footpaths.is_solid(c)) {
      list.push_back(Land::index(c));
    }
  }
  return list;
}

void VillageLife::stroll(Village& village, ResidentRecord& resident, double seconds) {
  const std::int64_t id = get_int(resident, "id");
  // Must come before the early returns: update ends a chat as soon as one partner is absent from
  // off_duty, so a resident who stands talking has to be noted too.
  off_duty.insert(id);
  if (talking.contains(id)) {
    engine::put_bool(engine::slot(resident, "moving"), false);
    Work::set_status(resident, "RESIDENT_CHATTING");
    return;
  }
  Work::set_status(resident, "RESIDENT_STROLLING");
  Value& record = stroll_record(id);
  const double now = calendar_seconds(village);
  if (now < get_real(record, "wait")) {
    engine::put_bool(engine::slot(resident, "moving"), false);
    return;
  }
  // A stop of -1 asks for a new goal. The id shifts the start of the cycle, so neighbours spread
  // out: with 5 stops, id 7 visits indexes 2, 3, 4, 0 and so on.
  if (get_int(record, "stop", -1) < 0) {
    const std::vector<int> list = stops(village, resident);
    const std::int64_t visit = get_int(record, "visit");
    record["stop"] = list[modulo(id + visit, static_cast<std::int64_t>(list.size()))];
    record["visit"] = visit + 1;
  }
  const MapPoint offset{id % 2 == 0 ? 0.21 : -0.21, id % 3 == 0 ? 0.16 : -0.16};
  // The members stay where they are while the walk adds others; a missing one reads as 0.
  const Value* x = engine::find(resident, "x");
  const Value* y = engine::find(resident, "y");
  auto at = [&] {
    return MapPoint{x ? engine::to_real(*x) : get_real(resident, "x"),
                    y ? engine::to_real(*y) : get_real(resident, "y")};
  };
  const MapPoint before = at();
  const bool arrived =
      step_to(village, resident, static_cast<int>(get_int(record, "stop")), seconds, true, offset);
  // Standing still counts as arrival, so a blocked resident gives up this stop and picks another
  // after the pause. That lasts 3 to 7 seconds: id 7 with visit already raised to 1 waits 3 + 8
  // mod 5 = 6.
  if (arrived || at() == before) {
    engine::put_bool(engine::slot(resident, "moving"), false);
    record["stop"] = -1;
    record["wait"] = now + 3.0 + static_cast<double>(modulo(id + get_int(record, "visit"), 5));
  }
}

Value& VillageLife::stroll_record(std::int64_t id) {
  auto it = strolls.find(id);
  if (it == strolls.end()) {
    it = strolls.emplace(id, Value{{"stop", -1}, {"visit", 0}, {"wait", 0.0}, {"greet", 0.0}}).first;
  }
  return it->second;
}

void VillageLife::update(Village& village) {
  const double now = calendar_seconds(village);
  const bool battle = village.battle > 0.0;
  // The residents' ids and places, read once: nothing below adds, removes or moves anyone.
  std::vector<std::int64_t> ids;
  std::vector<std::optional<MapPoint>> places;
  if (village.people.is_array()) {
    ids.reserve(village.people.size());
    for (const Value& person : village.people) ids.push_back(get_int(person, "id", -1));
    places.resize(ids.size());
  }
  auto place = [&](std::size_t i) {
    if (!places[i]) places[i] = position(village.people[i]);
    return *places[i];
  };
  auto resident = [&](std::int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // Runs backwards so that erasing entry i leaves the indexes still to be visited unchanged.
  for (std::size_t i = pairs.size(); i-- > 0;) {
    const ChatPair& pair = pairs[i];
    const std::int64_t a = get_int(pair.a, "id"), b = get_int(pair.b, "id");
    const bool lasts = now < pair.until && off_duty.contains(a) && off_duty.contains(b) &&
                       resident(a) && resident(b) && !battle;
    if (lasts) continue;
    for (std::int64_t id : {a, b}) {
      talking.erase(id);
      if (!off_duty.contains(id)) continue;
      for (std::size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] == id) Work::set_status(village.people[k], "RESIDENT_STROLLING");
      }
    }
    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The loop above has closed every chat, since none lasts in a battle. The set must be emptied
  // here as well, or this step's strollers would count in the next.
  if (battle) {
    off_duty.clear();
    return;
  }
  auto greet = [&](std::int64_t id) -> Value& { return stroll_record(id); };
  if (village.people.is_array()) {
    for (std::size_t ai = 0; ai < ids.size(); ++ai) {
      Value& a = village.people[ai];
      const std::int64_t a_id = ids[ai];
      if (!off_duty.contains(a_id) || talking.contains(a_id)) continue;
      if (get_real(greet(a_id), "greet") > now) continue;
      // Booked before the search, so a resident who finds nobody looks again only after 2 seconds
      // instead of at each step.
      greet(a_id)["greet"] = now + 2.0;
      const int a_cell = current(village, a);
      for (std::size_t bi = 0; bi < ids.size(); ++bi) {
        Value& b = village.people[bi];
        const std::int64_t b_id = ids[bi];
        if (b_id == a_id || !off_duty.contains(b_id) || talking.contains(b_id)) continue;
        // A partner that merely searched holds a stamp of at most now + 2 and still qualifies; one
        // that began a chat 10 seconds ago holds at least now + 25 and is passed over.
        if (get_real(greet(b_id), "greet") > now + 2.0) continue;
        const MapPoint pa = place(ai), pb = place(bi);
        if (squared(pa, pb) > 1.0) continue;
        if (village.land.hits_rail({(pa.x + pb.x) * 0.5, (pa.y + pb.y) * 0.5}, 0.08)) continue;
        const int b_cell = current(village, b);
        if (a_cell < 0 || b_cell < 0) continue;
        const std::vector<Cell>& way = cached_route(village, a_cell, b_cell, true);
        // Being near on the map is not enough: the walking route may hold two cells at most, so
        // neighbours with a long way round between them do not chat.
        if (way.empty() || way.size() > 2) continue;
        // The choice shifts by one every 17 seconds: ids 7 and 12 at now = 40 give 7 + 12 + 2 =
        // 21, and 21 mod 4 picks entry 1.
        const auto lines = LINES[static_cast<std::size_t>(
            modulo(a_id + b_id + static_cast<std::int64_t>(std::floor(now / 17.0)), 4))];
        for (Value* person : {&a, &b}) {
          (*person)["moving"] = false;
          Work::set_status(*person, "RESIDENT_CHATTING");
        }
        const MapPoint d = Land::iso({pb.x - pa.x, pb.y - pa.y});
        a["face"] = d.x <= 0.0 ? 1 : -1;
        b["face"] = d.x <= 0.0 ? -1 : 1;
        a["rear"] = d.y < 0.0;
        b["rear"] = d.y > 0.0;
        // Replaces the 2-second stamp with a rest of 35 to 43 seconds from the chat's start; id 12
        // rests 38.
        greet(a_id)["greet"] = now + 35.0 + static_cast<double>(modulo(a_id, 9));
        greet(b_id)["greet"] = now + 35.0 + static_cast<double>(modulo(b_id, 9));
        talking[a_id] = b;
        talking[b_id] = a;
        pairs.push_back({a, b, now + TALK_SECONDS, lines});
        break;
      }
    }
  }
  off_duty.clear();
  update_news(village, now);
}

void VillageLife::update_news(Village& village, double now) {
  if (next_news_at < 0.0) next_news_at = now + NEWS_INTERVAL;
  if (now < next_news_at) return;
  const NewsRecord& latest = village.report_line;
  if ((latest.is_string() && latest.get<std::string>().empty()) || latest.is_null()) return;
  // An empty or already spoken line returns without moving the timer. It stays due, so a fresh
  // report is taken up on the first news check after it appears.
  if (latest == news_entry) return;
  const MapPoint player = position(village.player);
  std::vector<const Value*> speakers;
  auto consider = [&](const Value& actor) {
    if (!standing_actor(actor) || get_real(actor, "hp") <= 0.0) return;
    if (talking.contains(get_int(actor, "id"))) return;
    if (squared(position(actor), player) > NEWS_RADIUS * NEWS_RADIUS) return;
    speakers.push_back(&actor);
  };
  if (village.people.is_array()) {
    for (const Value& person : village.people) consider(person);
  }
  consider(village.official);
  consider(village.dock_merchant);
  // With nobody in range the line is not marked as spoken and gets another try after 6 seconds.
  // The return also keeps size() - 1 below from wrapping around at zero.
  if (speakers.empty()) {
    next_news_at = now + NEWS_RETRY;
    return;
  }
  std::uniform_int_distribution<std::size_t> pick(0, speakers.size() - 1);
  news_speaker = *speakers[pick(news_rng)];
  news_entry = latest;
  news_until = now + NEWS_SECONDS;
  next_news_at = now + NEWS_INTERVAL;
}

std::string VillageLife::bubble_text(const std::string& text) {
  if (utf8_length(text) <= 30) return text;
  std::size_t count = 0, end = 0;
  for (; end < text.size(); ++end) {
    // Stops on the first byte of the 30th character, so the cut cannot split a multi-byte one; 31
    // plain letters end at byte 29.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && count++ == 29) break;
  }
  return text.substr(0, end) + "…";
}

std::vector<Bubble> VillageLife::bubbles(const Village& village) const {
  std::vector<Bubble> out;
  const double now = calendar_seconds(village);
  const bool battle = village.battle > 0.0;
  auto guest = [&](const Value& record) {
    const std::int64_t id = get_int(record, "id");
    // A standing guest speaks for 5 of every 18 seconds, shifted by id: id 4 starts at now = 50,
    // as 54 is a multiple of 18. llabs makes negative ids shift the same way.
    const bool greeting = engine::get_bool(record, "moving") ||
                          std::fmod(now + static_cast<double>(std::llabs(id)), 18.0) < 5.0;
    if (battle || !greeting) return;
    std::string text = engine::tr(engine::get_text(record, "greeting"));
    if (engine::has(record, "town_id")) text = engine::get_text(record, "name") + " · " + text;
    out.push_back({id, position(record), std::move(text)});
  };
  for (const auto& [id, record] : village.inn_guests) guest(record);
  for (const auto& [id, record] : village.town_guests) guest(record);
  for (const ChatPair& pair : pairs) {
    const bool opener = now < pair.until - 3.0;
    const Value& who = opener ? pair.a : pair.b;
    const std::int64_t id = get_int(who, "id");
    const Value* live = resident_by_id(village, id);
    out.push_back({id, position(live ? *live : who),
                   engine::tr(opener ? pair.lines.first : pair.lines.second)});
  }
  if (!battle && now < news_until && standing_actor(news_speaker)) {
    const std::int64_t id = get_int(news_speaker, "id");
    const Value* live = speaker_by_id(village, id);
    // The speaker is looked up again because it may have died, left or begun a chat since it was
    // picked.
    if (live && get_real(*live, "hp") > 0.0 && !talking.contains(id)) {
      out.push_back({id, position(*live), bubble_text(News::body(news_entry))});
    }
  }
  return out;
}

}  // namespace vellmar
