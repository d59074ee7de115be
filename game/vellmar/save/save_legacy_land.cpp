// Older sections: the smaller land of versions 1 and 2 and the river cells added at version 3.
#include <nlohmann/json.hpp>

#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/save/save_legacy.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::SaveLegacy {
namespace {

using engine::Value;

// A missing or malformed list counts as not holding the cell. Entries that are not numbers are
// skipped before conversion.
bool holds(const Value* list, int cell) {
  if (list == nullptr || !list->is_array()) return false;
  for (const Value& v : *list) {
    if (v.is_number() && engine::to_int(v) == cell) return true;
  }
  return false;
}

// House keys are the site's cell index as text, and std::stoi throws on a key that is not a
// number. The lot runs from that cell towards larger x and y, end excluded: a lot 2 wide at x 11
// covers 11 and 12, not 13.
bool under_building(const Value& houses, Cell c) {
  for (const auto& [key, h] : houses.items()) {
    const int site = std::stoi(key);
    const Cell origin = Land::cell(site);
    const Catalog::Size lot = Catalog::lot_size(engine::get_text(h, "kind"));
    if (c.x >= origin.x && c.x < origin.x + lot.w && c.y >= origin.y && c.y < origin.y + lot.h) {
      return true;
    }
  }
  return false;
}

bool under_order(const Value& orders, int cell) {
  for (const Value& o : orders) {
    for (const Value& c : o["cells"]) {
      // Order cells can exceed the grid, so the remainder gives the land cell: CELL_COUNT + 5
      // counts as cell 5.
      if (engine::to_int(c) % Land::CELL_COUNT == cell) return true;
    }
  }
  return false;
}

}  // namespace

int ground_size(std::int64_t version) {
  if (version == 1) return 208;
  if (version == 2) return 512;
  return Land::CELL_COUNT;
}

// All checks come before the first append, so a rejected section keeps its ground unchanged.
bool extend_small_ground(Value& data, std::int64_t version) {
  const int size = ground_size(version);
  Value* ground = engine::find(data, "ground");
  if (ground == nullptr || !ground->is_array() || static_cast<int>(ground->size()) != size) {
    return false;
  }
  // These four lists are required, while "bridge_spans" below may be absent. Bounds use the old
  // size, because a cell beyond it could not exist in that version.
  for (const char* key : {"bridges", "walls", "blocked", "arches"}) {
    const Value* v = engine::find(data, key);
    if (v == nullptr || !Snapshot::cells(*v, size)) return false;
  }
  if (const Value* spans = engine::find(data, "bridge_spans"); spans && spans->is_array()) {
    for (const Value& span : *spans) {
      if (!Snapshot::cells(span, size)) return false;
    }
  }
  // The ground holds exactly `size` entries here, so each appended value lands at its own index,
  // starting at 208 for version 1.
  for (int i = size; i < Land::CELL_COUNT; ++i) {
    ground->push_back(Land::base_ground(Land::cell(i)));
  }
  return true;
}

void flood_version3_cells(Value& data) {
  for (const Cell c : {Cell{12, 37}, Cell{11, 38}}) {
    const int i = Land::index(c);
    // Expects the ground at full length already; indexing a JSON array past its end would pad it
    // with nulls.
    Value& g = data["ground"][static_cast<std::size_t>(i)];
    // The cell is flooded only if its ground is still 0 and no wall, blocked cell, building or
    // order claims it.
    if (engine::to_int(g) != 0 || holds(engine::find(data, "walls"), i) ||
        holds(engine::find(data, "blocked"), i) || under_building(data["houses"], c) ||
        under_order(data["orders"], i)) {
      continue;
    }
    g = 1;
  }
}

}  // namespace vellmar::SaveLegacy
