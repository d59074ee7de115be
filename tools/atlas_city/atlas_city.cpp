// atlas_city: bakes the regional map's town houses ("atlas_city": every building plot's house from
// the town's building kit, in town coordinates) into the build's content folder, so the map reads
// one checked file instead of building every house when it opens. The file's form is in
// game/vellmar/models/view/baked_mesh.hpp.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace fs = std::filesystem;
namespace view = vellmar::view;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: atlas_city CONTENT_DIR\n");
    return 2;
  }
  const vellmar::TownLayout town;
  const vellmar::Mesh mesh = vellmar::town_houses(town);
  if (mesh.triangle_count() == 0) {
    std::fprintf(stderr, "atlas_city: the town's plan gives no houses\n");
    return 1;
  }
  const std::string bytes = view::encode_baked_mesh(mesh, view::baked_house_source());
  const fs::path path = fs::path(argv[1]) / view::baked_house_path("atlas_city");
  fs::create_directories(path.parent_path());
  // Written beside the target and renamed over it, so a stopped build never leaves half a file.
  const fs::path part = fs::path(path.string() + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "atlas_city: cannot write %s\n", part.string().c_str());
      return 1;
    }
  }
  std::error_code e;
  fs::rename(part, path, e);
  if (e) {
    std::fprintf(stderr, "atlas_city: cannot write %s: %s\n", path.string().c_str(),
                 e.message().c_str());
    return 1;
  }
  return 0;
}
