// character_content <source content folder> <build content folder>: writes the figure's model
// files, clips, pictures and the crowd bake from the wardrobe catalogue, and the street pets.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/vellmar/characters/figure_names.hpp"
#include "tools/character_content/content.hpp"
#include "tools/character_content/pets.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: character_content <source content> <build content>\n");
    return 2;
  }
  std::ifstream in(std::string(argv[1]) + "/" + std::string(vellmar::figure::WARDROBE_CATALOG));
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  vellmar::figure::WardrobeCatalog catalog;
  std::string error;
  if (doc.is_discarded()) error = "wardrobe.json does not parse";
  if (!error.empty() || !vellmar::figure::read_wardrobe(doc, catalog, &error) ||
      !character_content::write_figure_files(catalog, argv[2], &error) ||
      !character_content::write_crowd_bake(catalog, argv[2], &error) ||
      !character_content::write_pets(argv[2], &error)) {
    std::fprintf(stderr, "character_content: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
