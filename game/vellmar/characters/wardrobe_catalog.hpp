// The wardrobe catalogue file read into typed rows and checked on load: every fault names the
// list and row it is in. The figure's model, the crowd bake and the looks all follow it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/value.hpp"

namespace vellmar::figure {

struct ClothPalette {
  std::string name;
  std::array<std::uint32_t, 4> colors{};  // main, secondary, trim, accent as 0xRRGGBB
};

struct HairRow {
  std::string id, sex, style;
};

struct OutfitRow {
  std::string id, sex, style;
  std::vector<ClothPalette> palettes;
};

struct WardrobeCatalog {
  std::vector<HairRow> hair;
  std::vector<OutfitRow> outfits;  // the file's rows, then the hooded outfit
  std::vector<std::string> headwear;  // "" (bare) first
  int eyes = 0, brows = 0;

  const OutfitRow* outfit(std::string_view id) const;
  const HairRow* hair_row(std::string_view id) const;
  // "Brow_01" .. for every brow entry.
  std::vector<std::string> brow_ids() const;
};

// The palettes 0..3 of every outfit in the file, by name (the residents' clothing colours).
inline constexpr std::array<std::string_view, 4> CLOTHING_COLORS = {"jade", "ochre", "plum", "blue"};
// At most this many hair rows (the choice atlas has two rows of five) and palettes per outfit.
inline constexpr std::size_t MAX_HAIR = 10, MAX_PALETTES = 6, MAX_EYES = 3;

// The outfit the figure adds itself: the hooded cloak with its one ink palette.
OutfitRow hooded_outfit();

// Reads the catalogue document; false with the first fault (naming its row) in `error`.
bool read_wardrobe(const engine::Value& doc, WardrobeCatalog& out, std::string* error);
// Reads WARDROBE_CATALOG from the content folders.
bool load_wardrobe(WardrobeCatalog& out, std::string* error);

}  // namespace vellmar::figure
