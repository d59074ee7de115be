// The town's houses for the regional map: read from the mesh the content tools baked, built from
// the town's plan only when that file is missing or refused.
#include <bit>

#include "engine/core/hash.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/models/view/town_meshes.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar::view {

namespace {

void add_text(std::string& out, std::string_view t) {
  out.append(t);
  out.push_back('\0');
}

void add_number(std::string& out, double v) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(char((bits >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string baked_house_path(std::string_view id) {
  return "assets/vellmar/town/" + std::string(id) + ".vmsh";
}

std::uint32_t house_plan_hash(const TownLayout& town) {
  std::string plan;
  for (const PlotRecord& p : town.plots) {
    add_text(plan, p.id);
    add_text(plan, p.kind);
    add_text(plan, p.side);
    for (double v : {p.door.x, p.door.y, p.area.position.x, p.area.position.y, p.area.size.x,
                     p.area.size.y, total_depth(p)})
      add_number(plan, v);
  }
  return engine::stable_hash(std::string_view(plan));
}

Mesh baked_house(std::string_view id, const TownLayout& town) {
  if (id != "atlas_city") return {};  // the one baked mesh there is
  const std::string path = baked_house_path(id);
  std::string bytes;
  if (engine::read_resource(path, bytes) != engine::Error::OK) {
    engine::log_warning("BAKED_HOUSE: " + path + " is missing; building the houses now");
    return bake_house(id, town);
  }
  Mesh mesh;
  std::string why;
  if (!decode_baked_mesh(bytes, house_plan_hash(town), mesh, &why)) {
    engine::log_error("BAKED_HOUSE: " + path + " refused (" + why + "); building the houses now");
    return bake_house(id, town);
  }
  return mesh;
}

}  // namespace vellmar::view
