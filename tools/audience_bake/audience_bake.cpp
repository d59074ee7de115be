// audience_bake: bakes the audience chamber (the manor sets' "audience" kind) into the build's
// content folder, so the prologue reads one checked file instead of building the hall when it
// enters it. The file's form is in game/vellmar/models/view/baked_mesh.hpp.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"
#include "game/vellmar/story/stage/audience_chamber.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: audience_bake CONTENT_DIR\n");
    return 2;
  }
  const vellmar::Mesh mesh = vellmar::ManorSets().build("audience");
  if (mesh.triangle_count() == 0) {
    std::fprintf(stderr, "audience_bake: the chamber has no geometry\n");
    return 1;
  }
  const std::string bytes = vellmar::view::encode_baked_mesh(mesh, vellmar::audience_source_key());
  const fs::path path = fs::path(argv[1]) / vellmar::AUDIENCE_BAKED;
  std::error_code e;
  fs::create_directories(path.parent_path(), e);
  // Written beside the target and renamed over it, so a stopped build never leaves half a file.
  const fs::path part = fs::path(path.string() + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "audience_bake: cannot write %s\n", part.string().c_str());
      return 1;
    }
  }
  fs::rename(part, path, e);
  if (e) {
    std::fprintf(stderr, "audience_bake: cannot write %s: %s\n", path.string().c_str(),
                 e.message().c_str());
    return 1;
  }
  return 0;
}
