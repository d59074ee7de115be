// snapshot_record_fuzz: libFuzzer target for the records a village section carries deep inside
// it: the fleet, the mountain's day record with its drops, the quest book and the town bonds. In
// a whole section they are checked late, and almost every mutation of a section is refused before
// it reaches them; here an input is one record, so every mutation meets its check.
//
// An input is a first line naming the record and the section's version, then the record's JSON:
//     fleet 44
//     [{"site":425,"path":[[9,0],[9,1]],...}]
// The record's check runs on it at once. A record it accepts is then put into the record
// village's section of that version (where one is prepared), sealed, decoded and installed, as a
// load does, so what the check lets through also meets the installer.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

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

}  // namespace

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
