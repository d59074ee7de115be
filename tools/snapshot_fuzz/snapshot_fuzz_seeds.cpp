// snapshot_fuzz_seeds: writes a starting corpus for the section fuzz targets into a folder: the
// sections of a fresh, a mid-sized and a large village, and hand-written sections of older
// versions, so that mutations start from data the decoder accepts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/json.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "tools/snapshot_fuzz/fuzz_decode.hpp"

namespace {

bool write(const std::filesystem::path& file, const engine::Value& section) {
  std::ofstream out(file, std::ios::binary);
  out << section.dump();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: snapshot_fuzz_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  fuzz::load_tables();
  bool ok = true;
  {
    vellmar::Village fresh(7);
    ok = write(folder / "fresh.json", vellmar::testing::section_of(fresh)) && ok;
  }
  {
    vellmar::Village mid(7);
    vellmar::testing::build_mid_village(mid);
    ok = write(folder / "mid.json", vellmar::testing::section_of(mid)) && ok;
  }
  {
    vellmar::Village large(7);
    vellmar::testing::build_large_village(large);
    ok = write(folder / "large.json", vellmar::testing::section_of(large)) && ok;
  }
  for (const int version : {4, 8, 12, 17, 23, 24, 30, 41, 45}) {
    ok = write(folder / ("v" + std::to_string(version) + ".json"),
               vellmar::testing::old_section(version)) &&
         ok;
  }
  return ok ? 0 : 1;
}
