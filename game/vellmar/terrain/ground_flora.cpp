// Ground flora: seeded tuft placement per grass cell, the village's occupied cells and the
// chunk batches.
#include "game/vellmar/terrain/ground_flora.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land_math.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// Plants seeded grass tufts on GRASS cells, chunk by chunk, in two separate steps. sample_chunk
// only reads the ground and the exclusions and fills a FloraSample; apply_chunk hands that sample
// to the stage and keeps patches in step with it. For the village, sync_sites compares the
// occupied cells with the exclusions and runs both steps again on the chunks a change can reach.
// Each cell seeds its own random numbers, so a chunk sampled in slices yields the same tufts as
// one sampled whole.
MaterialDescription GroundFlora::grass_material() { return vellmar::grass_material(); }

Mesh GroundFlora::card() {
  VillageMesh kit;
  const glm::vec3 up{0.0f, 0.0f, 1.0f};
  auto corner = [&](float x, float y) {
    // The texture's v runs downward: the top edge at y = 0.9 gets 0 and the sunken edge at y =
    // -0.1 gets 1.
    kit.uv_vertex({x, y, 0.0f}, up, glm::vec4(1.0f), {x + 0.5f, 0.9f - y});
  };
  // Two triangles, front toward +z; the card sinks 0.1 into the ground and rises 0.9.
  corner(-0.5f, 0.9f);
  corner(0.5f, -0.1f);
  corner(0.5f, 0.9f);
  corner(-0.5f, 0.9f);
  corner(-0.5f, -0.1f);
  corner(0.5f, -0.1f);
  return kit.commit(grass_material());
}

// A cell's tufts depend on its eight neighbours, so a change reaches one cell outward, and the
// corners of that 3 x 3 block find the chunks it touches. With chunks of 12, cell (12, 5) gives x
// 11 and 13, hence chunks (0, 0) and (1, 0).
void GroundFlora::mark_site(std::set<Cell>& dirty, Cell cell, int chunk_size) {
  for (const Cell d : {Cell{-1, -1}, Cell{1, -1}, Cell{1, 1}, Cell{-1, 1}}) {
    dirty.insert({land_math::floor_div(cell.x + d.x, chunk_size),
                  land_math::floor_div(cell.y + d.y, chunk_size)});
  }
}

std::set<int> GroundFlora::occupied_cells(const World& world, const Village& village) {
  std::set<int> out;
  for (const auto& [tile, site] : world.building_tiles) out.insert(tile);
  if (village.houses.is_object()) {
    for (const auto& [key, house] : village.houses.items()) {
      if (engine::get_text(house, "kind") == "locker")
        out.insert(std::stoi(key) % Land::CELL_COUNT);
    }
  }
  for (int wall : village.land.walls) out.insert(wall);
  for (int bridge : village.land.bridges) out.insert(bridge);
  if (village.orders.is_array()) {
    for (const engine::Value& order : village.orders) {
      if (!order.is_object() || !order.contains("cells") || !order["cells"].is_array()) continue;
      for (const engine::Value& c : order["cells"]) {
        const int site = static_cast<int>(engine::to_int(c));
        // Negative entries are dropped first, since % would keep their sign; CELL_COUNT + 7 folds
        // to cell 7.
        if (site >= 0) out.insert(site % Land::CELL_COUNT);
      }
    }
  }
  out.insert(INLET_CELL);
  if (village.houses.is_object() && village.houses.size() > 1) out.insert(WELL_CELL);
  return out;
}

void GroundFlora::sync_sites(Terrain& terrain, const World& world) {
  if (world.sim == nullptr) return;
  const Village& village = *world.sim;
  const std::int64_t orders =
      village.orders.is_array() ? static_cast<std::int64_t>(village.orders.size()) : 0;
  // order_count_ starts at -1 and orders is at least 0, so the first call always gets past this
  // test.
  if (world.last_revision == revision_ && world.building_count == building_count_ &&
      village.serial == serial_ && orders == order_count_) {
    return;
  }
  revision_ = world.last_revision;
  building_count_ = world.building_count;
  serial_ = village.serial;
  order_count_ = orders;
  std::set<int> occupied = occupied_cells(world, village);
  std::set<Cell> dirty;
  std::vector<int> changed;
  // Picks up cells newly taken and newly freed alike: occupied {3, 7} against exclusions {7, 9}
  // gives {3, 9}. Both inputs must be sorted, which std::set ensures.
  std::set_symmetric_difference(occupied.begin(), occupied.end(), exclusions.begin(),
                                exclusions.end(), std::back_inserter(changed));
  for (int i : changed) mark_site(dirty, Land::cell(i), Terrain::CHUNK_SIZE);
  // Must come before the rebuilds, because sample_cell reads exclusions.
  exclusions = std::move(occupied);
  for (const Cell chunk : dirty) {
    if (terrain.banks.contains(chunk)) rebuild_chunk(terrain, chunk);
  }
}

void GroundFlora::rebuild_chunk(Terrain& terrain, Cell chunk) {
  apply_chunk(terrain, chunk, sample_chunk(terrain, chunk));
}

FloraSample GroundFlora::sample_chunk(const FloraGround& ground, Cell chunk, int first_row,
                                      int row_count) const {
  FloraSample out;
  const int size = ground.chunk_cells();
  // A negative row_count runs to the chunk's end, and a longer one stops there: size 12 with
  // first_row 8 and row_count 8 covers rows 8 to 11.
  const int last = row_count < 0 ? size : std::min(size, first_row + row_count);
  // Room for a full cover of tufts, so the batch is not copied as it grows.
  const std::size_t cells = static_cast<std::size_t>(std::max(0, last - first_row) * size);
  out.poses.reserve(cells * 9);
  out.inks.reserve(cells * 9);
  for (int row = first_row; row < last; ++row) {
    for (int col = 0; col < size; ++col)
      sample_cell(ground, {chunk.x * size + col, chunk.y * size + row}, out);
  }
  return out;
}

void GroundFlora::sample_cell(const FloraGround& ground, Cell cell, FloraSample& out) const {
  const int index = ground.map_index(cell);
  if ((index >= 0 && exclusions.contains(index)) || ground.sample_cell(cell) != Land::GRASS) return;
  const double x = cell.x, z = cell.y;
  // The order of the draws below is part of the result: one more or one fewer shifts every later
  // tuft of the cell.
  engine::Rng rng(whole_numbers_hash({cell.x, HASH_SALT, cell.y}));
  // Slow waves make thick and thin patches; cover stays within 0.04 and 0.86.
  const double cover =
      0.45 + 0.2 * std::sin(0.63 * x + 0.28 * z) + 0.21 * std::cos(0.53 * z - 0.13 * x);
  bool bank = false, rough = false, edge = false;
  for (int j = 0; j < 8; ++j) {
    const Cell n{cell.x + NEIGHBOR_STEPS[j].x, cell.y + NEIGHBOR_STEPS[j].y};
    const int kind = ground.sample_cell(n);
    if (j % 2 == 0 && kind == Land::WATER) bank = true;
    if (kind != Land::GRASS) rough = true;
    const int ni = ground.map_index(n);
    // An excluded neighbour sets edge but not rough: it pulls the tufts inward without calling for
    // a height lookup.
    if (kind != Land::GRASS || (ni >= 0 && exclusions.contains(ni))) edge = true;
  }
  // On other cells the ground counts as flat at height 0, which saves a grass_surface call per
  // tuft.
  const bool uneven = index < 0 || bank || rough || std::abs(ground.bed_height({x, z})) > 0.04;
  const bool woodland =
      index >= 0 && ground.village_grid()
          ? (FieldNodes::kind_at(index) == "tree" || FieldNodes::kind_at(index) == "bamboo")
          : std::cos(0.42 * x) + std::sin(0.36 * z) > 0.55;
  // With side 4 a tuft lies at most 0.47 from the cell's centre; 0.72 cuts that to about 0.34.
  const double spread = edge ? 0.72 : 1.0;
  int accent = -1;
  if (bank && rng.fraction() < 0.43) accent = 5;
  if (accent < 0 && woodland && rng.fraction() < 0.05) accent = 4;
  if (accent < 0 && !woodland && rng.fraction() < 0.038)
    accent = 2 + static_cast<int>(rng.range_int(0, 1));
  const int spot = static_cast<int>(rng.range_int(0, side * side - 1));
  for (int j = 0; j < side * side; ++j) {
    // The spot candidate skips the cover test, so even the thinnest cell tries one tuft; the
    // others pass with a chance of about 0.14 to 0.98.
    if (j != spot && rng.fraction() > 0.1 + 1.02 * cover) continue;
    const double jx = rng.range_real(0.12, 0.88);
    const double jz = rng.range_real(0.12, 0.88);
    // Each candidate is jittered inside its own square: with side 4, j = 6 is column 2, row 1, and
    // jitters of 0.5 put it at +0.125, -0.125 from the centre.
    MapPoint p{x + ((j % side + jx) / side - 0.5) * spread,
               z + ((j / side + jz) / side - 0.5) * spread};
    const bool accented = j == spot && accent >= 0;
    const int frame = accented ? accent : static_cast<int>(rng.range_int(0, 1));
    double width = 0.0, blade = 0.84;
    if (frame <= 1) {
      width = rng.range_real(0.26, 0.39);
      blade = rng.range_real(0.95, 1.27) * land_math::lerp(0.82, 1.24, cover);
    } else {
      width = rng.range_real(0.23, 0.34);
    }
    width *= tuft_scale;
    // Keeps half the card's width inside the cell: width 0.3 leaves a reach of 0.349. The floor of
    // 0 keeps std::clamp's bounds in order when tuft_scale makes a card wider than the cell.
    const double reach = std::max(0.0, 0.499 - width / 2.0);
    p = {std::clamp(p.x, x - reach, x + reach), std::clamp(p.y, z - reach, z + reach)};
    glm::vec4 surface{0.0f, 1.0f, 0.0f, 0.0f};
    if (uneven) surface = ground.grass_surface(p, cell);
    if (surface.w < -0.008f) continue;  // under water or down the bank
    const double turn = facing + rng.range_real(-facing_spread, facing_spread);
    double phase = rng.range_real(0.0, 0.5);
    if (rng.fraction() > 0.5) phase += 0.5;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, surface.w, p.y));
    m = glm::rotate(m, static_cast<float>(turn), glm::vec3(0.0f, 1.0f, 0.0f));
    out.poses.push_back(glm::scale(m, glm::vec3(width, width * blade, width)));
    // Everything is packed into 0 to 1: frame 4 becomes 0.8, and the normal's x and z move from
    // -1..1.
    out.inks.push_back({frame / 5.0f, surface.x * 0.5f + 0.5f, static_cast<float>(phase),
                        surface.z * 0.5f + 0.5f});
  }
}

void GroundFlora::apply_chunk(Terrain& terrain, Cell chunk, const FloraSample& sample) {
  // The mask is compared with the copy last handed over, so a run of chunks sends it once.
  if (terrain.stage &&
      (handed_mask_ != terrain.road_mask.texels || handed_origin_ != terrain.road_mask.origin)) {
    handed_mask_ = terrain.road_mask.texels;
    handed_origin_ = terrain.road_mask.origin;
    terrain.stage->set_mask(TerrainPaint::GRASS, "road_mask", terrain.road_mask);
    terrain.stage->set_value(
        TerrainPaint::GRASS, "road_mask_origin",
        {static_cast<float>(handed_origin_.x), static_cast<float>(handed_origin_.y)});
  }
  if (sample.poses.empty()) {
    // The stage hears of an empty chunk only if that chunk had a batch before.
    if (patches.erase(chunk) > 0 && terrain.stage) terrain.stage->set_flora(chunk, nullptr);
    return;
  }
  patches.insert(chunk);
  if (terrain.stage) terrain.stage->set_flora(chunk, &sample);
}

}  // namespace vellmar
