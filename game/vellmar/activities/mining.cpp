// The village mine's queries: who works which mine, who may be hired, which picks the player can
// hand over, the ore a miner digs in a day, and the check of the saved miners.
#include "game/vellmar/activities/mining.hpp"

#include <charconv>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/hash.hpp"
#include "engine/core/value.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/walking.hpp"

namespace vellmar::Mining {
namespace {

bool is_mine(const engine::Value& house) {
  const engine::Value* kind = engine::find(house, "kind");
  return kind != nullptr && kind->is_string() && kind->get_ref<const std::string&>() == "mine";
}

// A whole number of at least 0 as the save writes it: digits only, no sign, no leading zero.
bool id_text(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  if (text[0] == '0' && text.size() > 1) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// One grid's pick pieces as options, in the grid's order.
void add_options(std::vector<PickOptionRecord>& out, const engine::Value& grid, int source) {
  const engine::Value* pieces = engine::find(grid, "pieces");
  if (pieces == nullptr || !pieces->is_array()) return;
  for (const engine::Value& piece : *pieces) {
    const std::string item = engine::get_text(piece, "item");
    if (!Rural::is_pick(item)) continue;
    out.push_back({{"source", source},
                   {"piece", engine::get_int(piece, "id")},
                   {"item", item},
                   {"slot", engine::get_int(piece, "x") + 1}});
  }
}

// Who works which mine, asked for every resident in every step: built from the houses in one
// pass and built again when the buildings, the land or the posts change, never saved. Each mine
// keeps the keys of its miners as they were read, so a record written by hand shows in
// recheck_index.
struct MinerIndex {
  std::int64_t land_revision = -1;
  const void* members = nullptr;
  std::size_t size = 0;
  std::int64_t posts_revision = -1;
  struct Mine {
    std::string key;                  // the mine's key in the houses
    std::vector<std::string> miners;  // the keys of its "miners", in their order
  };
  std::vector<Mine> mines;                         // every mine, ruined ones too, in house order
  std::unordered_map<std::int64_t, int> site_of;  // resident id -> the first mine listing him
};

bool current(const MinerIndex& index, const Village& village) {
  const engine::Value::object_t* members = village.houses.get_ptr<const engine::Value::object_t*>();
  return index.posts_revision == village.posts_revision &&
         index.land_revision == village.land.revision && index.members == members &&
         index.size == (members != nullptr ? members->size() : 0);
}

bool same_miners(const engine::Value* miners, const std::vector<std::string>& keys) {
  if (miners == nullptr || !miners->is_object()) return keys.empty();
  const auto& members = miners->get_ref<const engine::Value::object_t&>();
  if (members.size() != keys.size()) return false;
  auto key = keys.begin();
  for (const auto& member : members) {
    if (member.first != *key++) return false;
  }
  return true;
}

// A site as the houses' keys write it: digits only, within the range of a site.
int site_of_key(const std::string& key) {
  int site = -1;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), site);
  return error == std::errc() && end == key.data() + key.size() && site >= 0 ? site : -1;
}

const MinerIndex& fresh_index(const Village& village) {
  MinerIndex& index = village.attached.get<MinerIndex>();
  if (current(index, village)) return index;
  index.mines.clear();
  index.site_of.clear();
  const engine::Value::object_t* members = village.houses.get_ptr<const engine::Value::object_t*>();
  if (members != nullptr) {
    for (const auto& [key, house] : *members) {
      if (!is_mine(house)) continue;
      MinerIndex::Mine& mine = index.mines.emplace_back();
      mine.key = key;
      const engine::Value* miners = engine::find(house, "miners");
      if (miners == nullptr || !miners->is_object()) continue;
      const int site = site_of_key(key);
      for (const auto& member : miners->get_ref<const engine::Value::object_t&>()) {
        mine.miners.push_back(member.first);
        // A key names the resident whose id writes as that very text ("07" names nobody).
        const std::string& text = member.first;
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (site < 0 || error != std::errc() || end != text.data() + text.size() ||
            std::to_string(id) != text) {
          continue;
        }
        index.site_of.emplace(id, site);
      }
    }
  }
  index.land_revision = village.land.revision;
  index.members = members;
  index.size = members != nullptr ? members->size() : 0;
  index.posts_revision = village.posts_revision;
  return index;
}

}  // namespace

const std::vector<std::string>& ORES() { return ConfigDB::cfg().mine_ores; }

int site_for(const Village& village, std::int64_t id) {
  const MinerIndex& index = fresh_index(village);
  const auto it = index.site_of.find(id);
  return it != index.site_of.end() ? it->second : -1;
}

void recheck_index(const Village& village) {
  MinerIndex& index = village.attached.get<MinerIndex>();
  if (!current(index, village)) return;
  for (const MinerIndex::Mine& listed : index.mines) {
    const engine::Value* house = engine::find(village.houses, listed.key);
    const engine::Value* miners = house != nullptr && is_mine(*house) ? engine::find(*house, "miners")
                                                                      : nullptr;
    if (!same_miners(miners, listed.miners)) {
      index.posts_revision = -1;
      return;
    }
  }
}

int site_for(const Village& village, const ResidentRecord& resident) {
  const MinerIndex& index = fresh_index(village);
  // Asked for every resident in the shift: with no miner anywhere his record is not read.
  if (index.site_of.empty()) return -1;
  const engine::Value* id = engine::find(resident, "id");
  if (id == nullptr) return -1;
  const auto it = index.site_of.find(engine::to_int(*id));
  return it != index.site_of.end() ? it->second : -1;
}

std::vector<std::int64_t> candidates(Village& village, int site) {
  std::vector<std::int64_t> out;
  if (!village.people.is_array()) return out;
  for (const ResidentRecord& person : village.people) {
    const std::int64_t home = engine::get_int(person, "home_site", -1);
    if (home < 0 || engine::has(person, "guard_site") ||
        engine::get_int(person, "contract", -1) >= 0 || site_for(village, person) >= 0 ||
        !Defense::eligible(village, person)) {
      continue;
    }
    if (cached_route(village, static_cast<int>(home), site, true).empty()) continue;
    out.push_back(engine::get_int(person, "id"));
  }
  return out;
}

std::vector<PickOptionRecord> pick_options(Village& village, int site) {
  std::vector<PickOptionRecord> out;
  if (const engine::Value* bag = engine::find(village.player, "bag")) add_options(out, *bag, PACK);
  for (const int store : village.sites("warehouse")) {
    if (store != site && cached_route(village, site, store, true).empty()) continue;
    if (const engine::Value* grid = engine::find(*village.house(store), "grid")) {
      add_options(out, *grid, store);
    }
  }
  if (const engine::Value* belt = engine::find(village.player, "hotbar")) {
    add_options(out, *belt, BELT);
  }
  return out;
}

engine::Value output_for(std::int64_t seed, std::int64_t day, int site, std::int64_t id,
                         std::int64_t level, int tier) {
  engine::Value out = engine::Value::object();
  const std::vector<std::string>& ores = ORES();
  if (ores.size() < 4) return out;
  const std::int64_t rich = 6 * level + 7 * tier;
  const std::int64_t units = level + tier;
  for (std::int64_t u = 0; u < units; ++u) {
    const std::int64_t roll =
        engine::stable_hash_of({engine::Value(seed), engine::Value(day), engine::Value(site),
                                engine::Value(id), engine::Value(u), engine::Value("ore")}) %
        100u;
    std::size_t index = 0;
    if (roll < std::max<std::int64_t>(0, rich - 23)) {
      index = 3;
    } else if (roll < rich) {
      index = 2;
    } else if (roll < rich + 21) {
      index = 1;
    }
    const std::string& ore = ores[index];
    out[ore] = engine::get_int(out, ore) + 1;
  }
  return out;
}

bool valid_workers(const engine::Value& miners, std::int64_t level) {
  if (!miners.is_object() || static_cast<std::int64_t>(miners.size()) > level) return false;
  for (const auto& [id, pick] : miners.items()) {
    if (!id_text(id) || !pick.is_string()) return false;
    if (!Rural::is_pick(pick.get_ref<const std::string&>())) return false;
  }
  return true;
}

}  // namespace vellmar::Mining
