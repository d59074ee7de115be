// Writing every file of the figure's content into a content folder.
#pragma once

#include <string>

#include "game/vellmar/characters/wardrobe_catalog.hpp"

namespace character_content {

// The model, hood, clips, accessories, gripping body and pictures; false with the reason.
bool write_figure_files(const vellmar::figure::WardrobeCatalog& catalog, const std::string& root,
                        std::string* error);
// The crowd's baked library.
bool write_crowd_bake(const vellmar::figure::WardrobeCatalog& catalog, const std::string& root,
                      std::string* error);

}  // namespace character_content
