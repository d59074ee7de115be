// The wardrobe parts as meshes: hair and its covered form under a hat, outfits in their
// palette-0 colours with each vertex's cloth channel, the hooded cloak, hats, brows, and the
// guide's hair tie and ledger.
#pragma once

#include "game/vellmar/characters/wardrobe_catalog.hpp"
#include "tools/character_content/builder.hpp"

namespace character_content {

Part build_hair(const vellmar::figure::HairRow& row, bool covered, int lod);
Part build_outfit(const vellmar::figure::OutfitRow& row, int lod);
Part build_hood(int lod);
Part build_headwear(std::string_view id, int lod);
// Brow shape `index` (0-based) as "Brow_<index + 1>".
Part build_brow(int index, int lod);
Part build_hair_tie();
Part build_ledger();

}  // namespace character_content
