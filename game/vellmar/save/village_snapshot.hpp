// Snapshot: the "village" save section, its checksum, its data rules and its decoder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/error.hpp"
#include "engine/core/value.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Snapshot {

// Format version the writer stores. Sections of versions 1 to CURRENT_VERSION are read.
inline constexpr std::int64_t CURRENT_VERSION = 58;
// The checksum guards the data from this version on.
inline constexpr std::int64_t CHECKSUM_VERSION = 44;

// The Village fields saved under their own names, in this order.
inline constexpr std::array<std::string_view, 24> FIELDS = {
    "houses",  "people",   "enemies",    "orders",         "reports",     "shots",
    "copper",  "day",      "clock",      "campaign_start", "wave",        "battle",
    "victory", "workers",  "muster",     "food_grown",     "serial",      "report_line",
    "visitor", "official", "work_round", "arches",         "bridge_axis", "bridge_spans"};

// Primary sites of saves that predate "primary_sites".
struct PrimarySites {
  int inn = 131;
  int home = 83;
  int armory = 67;
};
inline constexpr PrimarySites LEGACY_SITES{};
// Dock site of saves that predate "primary_dock".
inline constexpr int LEGACY_DOCK = 114;
// Sites run over the whole cells, then four blocks of quarter lots.
inline constexpr int SITE_LIMIT = 5 * 1536;
inline constexpr int CELL_LIMIT = 1536;

// The decoder's answer. On success `data` is the checked and converted data object and
// `version` the section's version as a whole number; on failure only `error` is meaningful.
struct DecodedSectionRecord {
  engine::Error error = engine::Error::FAILED;
  std::int64_t version = 0;
  // The data object; an empty object on failure.
  engine::Value& data() { return *data_; }
  const engine::Value& data() const { return *data_; }
  DecodedSectionRecord();
  DecodedSectionRecord(engine::Error code);  // NOLINT: a failure converts implicitly
  DecodedSectionRecord(engine::Value&& data, std::int64_t version);
  ~DecodedSectionRecord();
  DecodedSectionRecord(DecodedSectionRecord&&) noexcept;
  DecodedSectionRecord& operator=(DecodedSectionRecord&&) noexcept;

 private:
  std::unique_ptr<engine::Value> data_;
};

// Validates and converts a section {"version", "data", "checksum", ...} read from disk. The
// section is taken by value: conversions happen in its data, which the result then owns. Never
// throws. ERR_FILE_UNRECOGNIZED for a version outside 1..CURRENT_VERSION, ERR_INVALID_DATA for
// any other fault (the result names no field).
DecodedSectionRecord decode_section(engine::Value section);

// SHA-256, as 64 lower-case hex digits, of the canonical text of `data` after one write/read
// round trip (so integers and whole reals hash alike). Empty when the data cannot be written.
std::string checksum(const engine::Value& data);

// The structural check of a data object of `version` (the first rule stage of the decoder).
bool valid(const engine::Value& data, std::int64_t version);

// Small predicates of the rules.
// A number equal to its floor within +-(2^53 - 1): the whole numbers the writer keeps exact.
// Larger ones would turn into nonsense (or 0) when the village reads them as integers.
bool integer(const engine::Value& v);
bool number(const engine::Value& v);  // a finite number
bool integer_in(const engine::Value& v, std::int64_t lo, std::int64_t hi);
// An array whose entries are all integers with 0 <= entry < limit.
bool cells(const engine::Value& v, std::int64_t limit);
bool valid_paid_materials(const engine::Value& record);
// Provenance marks of a piece, pile or carrier holding `item`.
bool valid_rice(const engine::Value& piece, std::string_view item);
// The pocket of a pack (and nothing else), recursively checked.
bool valid_container(const engine::Value& piece, std::string_view item, bool legacy_cloth = false);
// Both cargo rules on every piece of a grid.
bool valid_rice_grid(const engine::Value& grid, bool legacy_cloth = false);

// ---- Writing. ----
// What the writer needs of the running scene besides its village.
struct SceneFacts {
  bool return_choice = false;   // the guide's training choice is on screen
  double town_trail_row = 7.0;  // the row the town trail leaves the map on
};
// The data object of the running village (keys of every object as texts). The player's
// position is moved off the town path and the coast mouth in the copy only.
engine::Value build_data(const Village& sim, const SceneFacts& scene);
// {"version": CURRENT_VERSION, "data": data, "checksum": checksum(data)}.
engine::Value make_section(engine::Value data);
// The summary for the title screen, from a village (normally a restored candidate).
engine::Value summary(const Village& sim);

}  // namespace vellmar::Snapshot
