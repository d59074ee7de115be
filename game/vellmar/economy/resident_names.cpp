// Residents' names.
#include "game/vellmar/economy/resident_names.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Residents {
namespace {

using engine::get_text;

// Everyone in the people list counts, whatever their hp, so a name stays taken as long as its
// record is there.
std::set<std::string> names_in_use(const Village& village) {
  std::set<std::string> used;
  if (!village.people.is_array()) return used;
  for (const ResidentRecord& p : village.people) used.insert(get_text(p, "name"));
  return used;
}

}  // namespace

std::string new_name(const Village& village, std::int64_t id) {
  const std::set<std::string> used = names_in_use(village);
  const std::vector<std::string>& locals = Catalog::LOCALS;
  const auto n = static_cast<std::int64_t>(locals.size());
  for (std::int64_t i = 0; i < n; ++i) {
    // Adding n and reducing again keeps the index in range for a negative id. An empty list skips
    // the loop, so there is no division by zero.
    const std::string& name = locals[static_cast<std::size_t>((((id + i) % n) + n) % n)];
    if (used.count(name) == 0) return name;
  }
  for (std::int64_t offset = 0; offset < PAIRS; ++offset) {
    // Neighbouring ids start 73 pairs apart, which varies both parts of the name, and the offsets
    // then visit all 480 pairs once. Id 1 starts at k = 73, which is surname 1 and given name 3.
    const std::int64_t k = ((id * 73 + offset) % PAIRS + PAIRS) % PAIRS;
    std::string name = std::string(SURNAMES[static_cast<std::size_t>(k % 24)]) +
                       std::string(GIVEN[static_cast<std::size_t>(k / 24)]);
    if (used.count(name) == 0) return name;
  }
  // The loop has no bound but must end, because the names in use are finite and each serial gives
  // a different one.
  for (std::int64_t serial = id;; ++serial) {
    std::string name = engine::format("阿%d", {serial});
    if (used.count(name) == 0) return name;
  }
}

}  // namespace vellmar::Residents
