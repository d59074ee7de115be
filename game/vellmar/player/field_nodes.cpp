// FieldNodes: spot kinds, radii and points of the natural resource spots.
#include "game/vellmar/player/field_nodes.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/land.hpp"

namespace vellmar::FieldNodes {

namespace {

std::map<int, std::string>& hand_spots() {
  static std::map<int, std::string> spots;
  return spots;
}

}  // namespace

std::string kind_at(int tile) {
  const auto it = hand_spots().find(tile);
  return it == hand_spots().end() ? std::string() : it->second;
}

void set_spot(int tile, std::string_view kind) {
  if (kind.empty()) {
    hand_spots().erase(tile);
  } else {
    hand_spots()[tile] = std::string(kind);
  }
}

void clear_spots() { hand_spots().clear(); }

bool giant(int, std::string_view) { return false; }

double contact_distance(std::string_view kind, int) {
  const VlResourceNode* row =
      kind.empty() ? nullptr : ConfigDB::tables().tbResourceNode.get_item(kind);
  return row ? row->contact_distance : 0.34;
}

int full_yield(std::string_view kind) {
  const VlResourceNode* row =
      kind.empty() ? nullptr : ConfigDB::tables().tbResourceNode.get_item(kind);
  return row ? static_cast<int>(row->yield_count) : 0;
}

std::string seed_at(int, std::int64_t) { return {}; }

double solid_radius(std::string_view kind, int) {
  if (kind.empty()) return 0.0;
  const VlResourceNode* row = ConfigDB::tables().tbResourceNode.get_item(kind);
  return row ? std::max(0.0, row->solid_radius) : 0.0;
}

MapPoint deposit_point(int tile) {
  const Cell c = Land::cell(tile);
  const double spread = std::min(0.14, 0.495 - solid_radius(kind_at(tile), tile));
  const std::uint32_t h = engine::stable_hash_of({c.x, c.y, 1273});
  const double dx = ((h & 1023u) + 0.5) / 512.0 - 1.0;
  const double dy = (((h >> 10) & 1023u) + 0.5) / 512.0 - 1.0;
  return {c.x + dx * spread, c.y + dy * spread};
}

}  // namespace vellmar::FieldNodes
