// Snapshot: the section's checksum, the shared predicates and the cargo rules of goods.
#include "game/vellmar/save/village_snapshot.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/sha256.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/save/save_checks.hpp"

namespace vellmar::Snapshot {

// The error keeps its default of FAILED, so a record nobody filled in never reads as a success.
DecodedSectionRecord::DecodedSectionRecord()
    : data_(std::make_unique<engine::Value>(engine::Value::object())) {}
// An empty object is allocated on failure too, so data() can be called without checking the error
// first.
DecodedSectionRecord::DecodedSectionRecord(engine::Error code)
    : error(code), data_(std::make_unique<engine::Value>(engine::Value::object())) {}
DecodedSectionRecord::DecodedSectionRecord(engine::Value&& d, std::int64_t v)
    : error(engine::Error::OK), version(v), data_(std::make_unique<engine::Value>(std::move(d))) {}
// Defaulted here rather than in the header, because destroying the unique_ptr needs the complete
// JSON type and the header includes only its forward declarations.
DecodedSectionRecord::~DecodedSectionRecord() = default;
// A moved-from record holds a null pointer, so data() must not be called on it until it is
// assigned again.
DecodedSectionRecord::DecodedSectionRecord(DecodedSectionRecord&&) noexcept = default;
DecodedSectionRecord& DecodedSectionRecord::operator=(DecodedSectionRecord&&) noexcept = default;

std::string checksum(const engine::Value& data) {
  // What the canonical writer writes reads back to a value that it writes as the same bytes, so
  // the text of one write is already the text after the write/read round trip.
  std::string text;
  if (engine::write_canonical(data, text) != engine::Error::OK) return {};
  return engine::sha256_hex(text);
}

bool integer(const engine::Value& v) { return engine::is_whole(v); }

bool number(const engine::Value& v) {
  // Covers signed and unsigned integers. Booleans and numeric text fail both tests, as do NaN and
  // infinity.
  if (v.is_number_integer()) return true;
  return v.is_number_float() && std::isfinite(v.get<double>());
}

// Both bounds are inclusive, and a whole real such as 3.0 passes. Comparing as double is exact for
// the value because integer() has already limited it to 2^53 - 1.
bool integer_in(const engine::Value& v, std::int64_t lo, std::int64_t hi) {
  if (!integer(v)) return false;
  const double d = v.get<double>();
  return d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
}

// With a limit of 1536 the entries may run from 0 to 1535. An empty array passes.
bool cells(const engine::Value& v, std::int64_t limit) {
  if (!v.is_array()) return false;
  for (const engine::Value& e : v) {
    if (!integer_in(e, 0, limit - 1)) return false;
  }
  return true;
}

// The record may lack the field altogether, but once present it must hold both materials as whole
// numbers of at least 0. Other keys are not looked at.
bool valid_paid_materials(const engine::Value& record) {
  const engine::Value* paid = engine::find(record, "paid_materials");
  if (paid == nullptr) return true;
  if (!paid->is_object()) return false;
  for (const char* key : {"wood", "rock"}) {
    const engine::Value* n = engine::find(*paid, key);
    if (n == nullptr || !integer(*n) || n->get<double>() < 0) return false;
  }
  return true;
}

namespace {
bool is_rice(std::string_view item) { return item == "grain" || item == "paddy"; }
}  // namespace

bool valid_rice(const engine::Value& piece, std::string_view item) {
  if (!piece.is_object()) return false;
  if (!Grid::valid_quality(piece, item)) return false;
  if (const engine::Value* site = engine::find(piece, "harvest_site")) {
    // The mark is allowed only on the two goods of is_rice, and sites run from 0 to 7679 (5 * 1536
    // - 1). A stored -1 is refused: "no site" is expressed by leaving the key out.
    if (!is_rice(item) || !integer_in(*site, 0, SITE_LIMIT - 1)) return false;
  }
  if (const engine::Value* rec = engine::find(piece, "recovery_harvest")) {
    if (!rec->is_boolean()) return false;
    // An explicit false is accepted on any item; only true is tied to the two goods.
    if (rec->get<bool>() && !is_rice(item)) return false;
  }
  return true;
}

bool valid_container(const engine::Value& piece, std::string_view item, bool legacy_cloth) {
  if (!piece.is_object()) return false;
  const engine::Value* pocket = engine::find(piece, "pocket");
  // Anything that is not a pack must have no pocket at all, not even an empty one.
  if (!Grid::PACK_SIZES.contains(std::string(item))) return pocket == nullptr;
  if (pocket == nullptr) return true;  // an empty pack carries no pocket yet
  // This check must come before the loop, which indexes "pieces" without testing it.
  if (!Pack::valid_pocket(*pocket, item, legacy_cloth)) return false;
  for (const engine::Value& inner : (*pocket)["pieces"]) {
    const std::string inner_item = engine::get_text(inner, "item");
    // Calls itself for packs inside packs, so one bad piece at any depth fails the outermost one.
    if (!valid_rice(inner, inner_item) || !valid_container(inner, inner_item, legacy_cloth)) {
      return false;
    }
  }
  return true;
}

bool valid_rice_grid(const engine::Value& grid, bool legacy_cloth) {
  const engine::Value* pieces = engine::find(grid, "pieces");
  if (pieces == nullptr || !pieces->is_array()) return false;
  for (const engine::Value& piece : *pieces) {
    const engine::Value* item = engine::find(piece, "item");
    // The item must be text before it is read, since get<std::string> throws on other types. A
    // grid with an empty piece list passes.
    if (item == nullptr || !item->is_string()) return false;
    const std::string id = item->get<std::string>();
    if (!valid_rice(piece, id) || !valid_container(piece, id, legacy_cloth)) return false;
  }
  return true;
}

}  // namespace vellmar::Snapshot
