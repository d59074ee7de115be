// The generated ground of a new village (river, creek, paths), the water flood and the atlas.
#include <algorithm>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/land/land_math.hpp"

namespace vellmar {

using land_math::lerp;
using land_math::rounded;
using land_math::smoothstep;

// Works out the ground of a cell from its coordinates alone, floods the channels from their two
// springs, and picks atlas tiles by comparing neighbouring kinds. base_ground returns at its first
// match, so the order of its tests is their precedence. reconnect then rewrites the channel cells
// of the stored ground, which atlas_cell reads along with the sorted masks. The trail is a
// slanting strip: at y = 48 it covers x 3 and 4, at y = 43 x 3 to 5.
bool Land::coastal_trail(Cell c) {
  return c.y >= 41 && c.y <= 60 && std::abs(c.x - (3.5 + 0.1 * (48 - c.y))) <= 1.03;
}

int Land::base_ground(Cell c) {
  const int x = c.x;
  const int y = c.y;
  if (TOWN_PATH.contains(c) || coastal_trail(c)) return EARTH;
  if (x >= -10 && x < -4 && (y == 8 || (y == 7 && x >= -7))) return EARTH;  // the town road
  // The river's west bank.
  int bank = 5 + (y >= 5) + (y >= 9);
  int width = 2;
  if (y < 0) bank = 5 + rounded(2.6 * std::sin(0.22 * y));
  if (y >= 13) {
    bank = 7 + rounded(2.5 * std::sin(0.28 * (y - 13)));
    if (y > 31) {
      bank += rounded(7.0 * smoothstep(31.0, 46.0, y));
      const int m = y % 13;
      if (m >= 2 && m <= 5) width += 1;
    }
  }
  // The river covers x 10 and 11 at y = 37 but 12 and 13 at y = 38, so the two rows meet only at a
  // corner. These cells join them by a side, the only way reconnect passes water on.
  if ((x == 12 && y == 37) || (x == 11 && y == 38)) return WATER;
  if (x >= bank && x < bank + width) return WATER;
  if (y >= 31 && y <= 47) {
    // The offset is 0 at y = 31 and y = 47 and 5 at y = 39, so this side arm leaves the river and
    // rejoins it.
    const int branch = bank + rounded(5.0 * std::sin((y - 31) * std::numbers::pi / 16.0));
    if (x == branch || x == branch + 1) return WATER;
  }
  if (y >= 12 && y <= 45) {
    const int creek =
        rounded(lerp(23.0 + 1.8 * std::sin(0.31 * y), bank, smoothstep(29.0, 45.0, y)));
    // At y = 21 pool is 4 and the creek five cells wide; at the minimum of 1 it is two cells wide.
    const int pool = std::max(1, rounded(4.0 * std::max(0.0, 1.0 - std::abs(y - 21) / 8.0)));
    if (x >= creek && x <= creek + pool) return WATER;
  }
  if (y == 7 && x >= 0 && x < 16) return EARTH;  // the main path; its river cells stay water
  if ((y == 5 || y == 6 || y == 8) && x >= 2 && x <= 4) return EARTH;
  if ((y == 3 && x >= 1 && x <= 3) || (x == 3 && y == 4)) return EARTH;
  if ((x == 1 && y >= 8 && y <= 12) || (x == 2 && y == 12)) return EARTH;
  return GRASS;
}

void Land::reconnect() {
  std::array<std::uint8_t, CELL_COUNT> reached{};
  std::deque<int> queue;
  reached[SOURCE] = 1;
  queue.push_back(SOURCE);
  const int spring = index(EAST_SPRING);
  if (is_channel(spring) && !reached[spring]) {
    reached[spring] = 1;
    queue.push_back(spring);
  }
  while (!queue.empty()) {
    const Cell here = cell(queue.front());
    queue.pop_front();
    for (int j = 0; j < 8; j += 2) {
      const int n = index({here.x + NEIGHBORS[j].x, here.y + NEIGHBORS[j].y});
      // Dry channels are walked as well, so one that is joined up again refills.
      if (n < 0 || reached[n] || !is_channel(n)) continue;
      reached[n] = 1;
      queue.push_back(n);
    }
  }
  for (int i = 0; i < CELL_COUNT; ++i) {
    if (is_channel(i)) ground[i] = reached[i] ? WATER : DRY;
  }
}

namespace {

// Keeps a diagonal bit only when both side bits next to it are set.
int normalise_mask(int mask) {
  for (int j = 1; j < 8; j += 2) {
    // For j = 7 the sides are bits 6 and 0. Mask 3 (north and north-east) lacks east and becomes
    // 1, while mask 7 stays as it is.
    const bool sides = ((mask >> (j - 1)) & 1) && ((mask >> ((j + 1) % 8)) & 1);
    if (!sides) mask &= ~(1 << j);
  }
  return mask;
}

std::array<int, 47> build_masks() {
  std::set<int> distinct;
  for (int m = 0; m < 256; ++m) distinct.insert(normalise_mask(m));
  std::array<int, 47> out{};
  std::copy_n(distinct.begin(), std::min<std::size_t>(distinct.size(), out.size()), out.begin());
  return out;
}

}  // namespace

std::array<int, 47> Land::normalised_masks() {
  static const std::array<int, 47> masks = build_masks();
  return masks;
}

AtlasTile Land::atlas_cell(int i) const {
  const Cell c = cell(i);
  i = index(c);
  const int kind = ground[i];
  int mask = 0;
  for (int j = 0; j < 8; ++j) {
    const int n = index({c.x + NEIGHBORS[j].x, c.y + NEIGHBORS[j].y});
    if (n >= 0 && ground[n] == kind) mask |= 1 << j;
  }
  mask = normalise_mask(mask);
  int slot = static_cast<int>(std::lower_bound(masks.begin(), masks.end(), mask) - masks.begin());
  if (kind == GRASS || slot == 46) {
    const std::uint32_t roll =
        engine::stable_hash_of({engine::Value(i), engine::Value(kind)}) % 100u;
    // Of the 100 rolls, slots 46 to 49 get 55, 25, 14 and 6.
    slot = 46 + (roll >= 55) + (roll >= 80) + (roll >= 94);
  }
  return {slot % 10, kind * 5 + slot / 10};
}

}  // namespace vellmar
