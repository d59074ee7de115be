// snapshot_record_fuzz: libFuzzer target for the records a village section carries deep inside
// it: the fleet, the mountain's day record with its drops, the quest book and the town bonds. In
// a whole section they are checked late, and almost every mutation of a section is refused before
// it reaches them; here an input is one record, so every mutation meets its check.
//
// An input is a first line naming the record and the section's version, then the record's JSON:
//     fleet 44
//     [{"site":425,"path":[[9,0],[9,1]],...}]
// The record's check runs on it at once. A record it accepts may then be put into the record
// village's section of that version (where one is prepared), sealed, decoded and installed, as a
// load does, so what the check lets through also meets the installer. Installing costs as much as
// thousands of checks, so only one accepted record in INSTALL_ONE_IN goes on, chosen by a hash of
// the input itself: a run replays the same way, and the checks keep most of the time.
//
// Byte mutations of JSON text mostly break its syntax, so the target brings its own mutator: it
// parses the record and changes one node the way a damaged or hand-edited save would (another
// kind of value, a number at a boundary, a member dropped, renamed to another key of these
// records or added, an element dropped or doubled, another version on the first line), and
// leaves one mutation in five to libFuzzer's own byte mutations.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "tools/snapshot_fuzz/fuzz_decode.hpp"
#include "tools/snapshot_fuzz/fuzz_records.hpp"

namespace {

using engine::Value;

// A prepared section of one version: its data and the houses its records are checked against.
struct Base {
  Value data;
  Value context;
};

constexpr std::uint32_t INSTALL_ONE_IN = 16;

// The versions whose ship forms differ (before 6, 6, 7 to 44, and from 45), and today's.
constexpr std::int64_t BASE_VERSIONS[] = {5, 6, 7, 44, vellmar::Snapshot::CURRENT_VERSION};

std::map<std::int64_t, Base>& bases() {
  static std::map<std::int64_t, Base> prepared;
  return prepared;
}

// The prepared section of `version`, or none.
Base* base_of(std::int64_t version) {
  const auto it = bases().find(version);
  return it != bases().end() ? &it->second : nullptr;
}

// The words of these records: their keys and the texts their checks know.
constexpr std::string_view WORDS[] = {
    // the fleet
    "site",
    "path",
    "phase",
    "inbound",
    "outbound",
    "moored",
    "distance",
    "yaw",
    "delay",
    "mooring",
    "voyage_day",
    "cargo",
    "reserve_holds",
    "pieces",
    "item",
    "amount",
    "w",
    "h",
    "id",
    "x",
    "y",
    "rot",
    "rock",
    "moonstone",
    // the mountain's day record
    "day",
    "deepest",
    "floors",
    "routes",
    "route",
    "gates",
    "victories",
    "boons",
    "digs",
    "boulders",
    "loot",
    "landscape_seed",
    "layout_seed",
    "trail_version",
    "departure",
    "reached",
    "stops",
    "legacy_map",
    "legacy_caches",
    "legacy_routes",
    "legacy_first",
    "legacy_last",
    "event",
    "z",
    "fang",
    "bristle",
    "wild_fruit",
    "shed_antler",
    "wood",
    "reed_arrow",
    "copper_ore",
    "ore",
    "tin_ore",
    "magnetite",
    "forest",
    // the quest book
    "claimed",
    "counts",
    "active",
    "period",
    "guide",
    "mail",
    "mail_meta",
    "mail_seq",
    "offers",
    "stories_seen",
    "visit_day",
    "tracked",
    "tracked_manual",
    "paths",
    "specialty",
    "survey_start",
    "stamp",
    "ids",
    "due",
    "start",
    "seq",
    "read",
    "expire_day",
    "daily",
    "weekly",
    "river",
    "sea",
    "tide",
    "trade",
    "survey",
    "ferry",
    "seed",
    "timber",
    "crucian",
    "farm5",
    "fish10",
    "weekly_cloth",
    "rod",
    "body",
    // the town bonds
    "points",
    "gift_day",
    "talk_day",
    "week",
    "gifts",
    "home03_0",
};
// Whole numbers at the bounds the checks draw (cells and sites, floors and their cells, mask bits,
// enemy slots), and reals: fractions, the drops' reach, and numbers a save cannot hold exactly.
constexpr std::int64_t WHOLES[] = {-1,
                                   0,
                                   1,
                                   2,
                                   3,
                                   5,
                                   6,
                                   7,
                                   11,
                                   12,
                                   22,
                                   23,
                                   27,
                                   28,
                                   29,
                                   40,
                                   41,
                                   44,
                                   45,
                                   52,
                                   119,
                                   120,
                                   121,
                                   1535,
                                   1536,
                                   7679,
                                   7680,
                                   std::int64_t{1} << 52,
                                   std::int64_t{1} << 53};
constexpr double REALS[] = {0.5, 2.5, -0.5, 3.0, 40.5, -40.5, 1e300};

template <class T, std::size_t N>
const T& pick(std::minstd_rand& rng, const T (&list)[N]) {
  return list[rng() % N];
}

std::string word(std::minstd_rand& rng) { return std::string(pick(rng, WORDS)); }

// A key in one of the shapes these records use: a floor, "floor/slot", "floor/ore_slot",
// "floor/x/y", or a word.
std::string key(std::minstd_rand& rng) {
  const auto n = [&rng] { return std::to_string(pick(rng, WHOLES)); };
  switch (rng() % 5) {
    case 0:
      return n();
    case 1:
      return n() + "/" + n();
    case 2:
      return n() + "/ore_" + n();
    case 3:
      return n() + "/" + n() + "/" + n();
    default:
      return word(rng);
  }
}

Value fresh_value(std::minstd_rand& rng) {
  switch (rng() % 7) {
    case 0:
      return nullptr;
    case 1:
      return rng() % 2 == 0;
    case 2:
      return pick(rng, WHOLES);
    case 3:
      return pick(rng, REALS);
    case 4:
      return word(rng);
    case 5:
      return Value::object();
    default:
      return Value::array();
  }
}

void nodes(Value& v, std::vector<Value*>& out) {
  out.push_back(&v);
  if (v.is_structured()) {
    for (Value& child : v) nodes(child, out);
  }
}

// One change of one node of the record.
void mutate(Value& record, std::minstd_rand& rng) {
  std::vector<Value*> all;
  nodes(record, all);
  Value& at = *all[rng() % all.size()];
  const unsigned roll = rng() % 4;
  if (at.is_object() && !at.empty() && roll < 3) {
    auto it = at.begin();
    std::advance(it, std::ptrdiff_t(rng() % at.size()));
    const std::string name = it.key();
    Value member = *it;
    if (roll == 0) {
      at.erase(name);  // dropped
    } else if (roll == 1) {
      at.erase(name);  // renamed
      at[key(rng)] = std::move(member);
    } else {
      at[key(rng)] = rng() % 2 == 0 ? std::move(member) : fresh_value(rng);  // added
    }
  } else if (at.is_array() && !at.empty() && roll < 3) {
    const std::size_t i = rng() % at.size();
    if (roll == 0) {
      at.erase(at.begin() + std::ptrdiff_t(i));
    } else if (roll == 1) {
      Value twin = at[i];
      at.push_back(std::move(twin));
    } else {
      at.push_back(fresh_value(rng));
    }
  } else if (at.is_number() && roll < 3) {
    const double n = at.get<double>();
    at = roll == 0 ? Value(n + 1) : roll == 1 ? Value(n - 1) : Value(pick(rng, WHOLES));
  } else {
    at = fresh_value(rng);
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
  std::minstd_rand rng(seed);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  Value record;
  if (rng() % 5 == 0 || line_end == std::string_view::npos ||
      engine::parse_json(input.substr(line_end + 1), record) != engine::Error::OK) {
    return LLVMFuzzerMutate(data, size, max_size);
  }
  const std::string_view first = input.substr(0, line_end);
  const std::size_t space = first.find(' ');
  const std::string name(first.substr(0, space));
  std::int64_t version = vellmar::Snapshot::CURRENT_VERSION;
  if (space != std::string_view::npos) {
    std::from_chars(first.data() + space + 1, first.data() + first.size(), version);
  }
  if (rng() % 8 == 0) {
    version = 1 + std::int64_t(rng() % vellmar::Snapshot::CURRENT_VERSION);
  } else {
    for (unsigned n = 1 + rng() % 3; n > 0; --n) mutate(record, rng);
  }
  const std::string text = name + " " + std::to_string(version) + "\n" + record.dump();
  if (text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::copy(text.begin(), text.end(), data);
  return text.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::load_tables();
  for (const std::int64_t version : BASE_VERSIONS) {
    vellmar::Village v(1);
    fuzz::build_record_village(v);
    // Before 15 the dock and the primary sites always named a building.
    if (version < 15) vellmar::testing::old_layout(v);
    Value section = vellmar::testing::aged(v, version);
    if (!fuzz::decode_and_restore(section)) continue;
    Base base;
    base.context = {{"houses", section["data"]["houses"]}};
    base.data = std::move(section["data"]);
    bases().emplace(version, std::move(base));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const std::string_view header = input.substr(0, line_end);
  const std::size_t space = header.find(' ');
  const std::string_view name = header.substr(0, space);
  std::int64_t version = vellmar::Snapshot::CURRENT_VERSION;
  if (space != std::string_view::npos) {
    const std::string_view digits = header.substr(space + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  }
  if (version < 1 || version > vellmar::Snapshot::CURRENT_VERSION) return 0;
  const auto* record = std::find_if(fuzz::RECORDS.begin(), fuzz::RECORDS.end(),
                                    [&](const auto& r) { return r.first == name; });
  if (record == fuzz::RECORDS.end()) return 0;

  Value value;
  if (engine::parse_json(input.substr(line_end + 1), value) != engine::Error::OK) return 0;
  // A version without a section of its own is checked against today's houses.
  Base* base = base_of(version);
  Value& context = (base != nullptr ? base : base_of(vellmar::Snapshot::CURRENT_VERSION))->context;
  if (!fuzz::check(record->second, value, context, version) || base == nullptr) return 0;
  if (engine::stable_hash(input) % INSTALL_ONE_IN != 0) return 0;
  // Before 9 the player lived outside the section: only the fleet has a place there.
  if (record->second != fuzz::Record::FLEET && !base->data.contains("player")) return 0;
  Value section = {{"version", version}, {"data", base->data}};
  fuzz::place(section["data"], record->second) = std::move(value);
  if (version >= vellmar::Snapshot::CHECKSUM_VERSION) {
    section["checksum"] = vellmar::Snapshot::checksum(section["data"]);
  }
  fuzz::decode_and_restore(std::move(section));
  return 0;
}
