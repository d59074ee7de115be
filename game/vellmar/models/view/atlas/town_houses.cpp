// The town's houses for the regional map: read from the mesh the content tools baked, built from
// the town's plan only when that file is missing or refused.
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar::view {

std::string baked_house_path(std::string_view id) {
  return "assets/vellmar/town/" + std::string(id) + ".vmsh";
}

namespace {

// The file's bytes read in one piece (the mesh is most of a megabyte: growing a buffer as it
// comes costs more than decoding it). False when no content root has it or it cannot be read.
bool read_whole(const std::string& path, std::string& out) {
  const std::string file = engine::resource_file(path);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < 0) return false;
  out.resize(std::size_t(size));
  in.seekg(0);
  return bool(in.read(out.data(), size));
}

}  // namespace

Mesh baked_house(std::string_view id, const TownLayout& town) {
  if (id != "atlas_city") return {};  // the one baked mesh there is
  const std::string path = baked_house_path(id);
  std::string bytes;
  if (!read_whole(path, bytes)) {
    engine::log_warning("BAKED_HOUSE: " + path +
                        " is missing or unreadable; building the houses now");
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
