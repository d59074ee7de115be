// village_presets: writes the six template villages into content/game/vellmar/presets/.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/json.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/profile/template_villages.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/data/weather.hpp"

// Loads the configuration, readies the calendar, weather, catalogue and village data, then builds
// each template village and writes it as canonical JSON to a file named after its key. The data
// steps run before the first build. The first failure ends the run with exit code 1, so files
// written before it stay on disk; a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: village_presets <content folder>\n");
    return 2;
  }
  std::string why;
  if (vellmar::ConfigDB::load(&why) != engine::Error::OK) {
    std::fprintf(stderr, "village_presets: configuration: %s\n", why.c_str());
    return 1;
  }
  vellmar::Calendar::init();
  vellmar::Weather::init();
  vellmar::Catalog::init();
  vellmar::Village::init();
  for (const std::string_view key : vellmar::VillageProfile::TEMPLATE_IDS) {
    const engine::Value sections = vellmar::TemplateVillages::build(key);
    std::string text;
    if (sections.empty() || engine::write_canonical(sections, text) != engine::Error::OK) {
      std::fprintf(stderr, "village_presets: %s: the village does not decode and restore\n",
                   std::string(key).c_str());
      return 1;
    }
    const std::string path =
        std::string(argv[1]) + "/game/vellmar/presets/" + std::string(key) + ".json";
    // Opening a file creates no folders, so the presets folder must already exist. A failed open
    // puts the stream in a failed state, which the test below picks up.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) {
      std::fprintf(stderr, "village_presets: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
