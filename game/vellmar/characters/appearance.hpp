// Appearance: the look record every figure carries, the wardrobe catalogue it is checked
// against, the hat that goes with a worn head item, and seeded random looks.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>  // the wardrobe holds its document by value
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar::Appearance {

// Worn head item -> headwear model id; also the list of items that count as headwear.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> HEAD_MODELS = {{
    {"cap", "Headwear_H01"},
    {"helm", "Headwear_H02"},
    {"crest_helm", "Headwear_H03"},
    {"straw", "Headwear_S01"},
}};

// The authored colour of each colour key: chosen colours become dye ratios against it, and
// colour pickers start from it when the key is "".
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> COLOR_BASE = {{
    {"skin_color", "f8d9c8"},
    {"hair_color", "493833"},
    {"brow_color", "53382e"},
    {"iris_color", "a56d53"},
}};
// The authored colour of a colour key as 0xRRGGBB (0 for an unknown key).
std::uint32_t color_base(std::string_view key);

// The iris patterns by display name: 0 keeps the face model's own iris, 1..3 the pictures.
inline constexpr std::array<std::string_view, 4> IRISES = {"茶珀", "水纹", "金环", "星芒"};

// The outfit the game adds to the catalogue itself (the hooded cloak); random looks never take it.
inline constexpr std::string_view HOODED_OUTFIT_ID = figure::HOOD_OUTFIT_ID;
engine::Value hooded_outfit();

// The catalogue read into the lists the rules scan, with its dictionary form.
struct Wardrobe {
  struct Row {
    std::string id;
    bool male = false;
    int palettes = 1;  // outfits only
  };
  engine::Value doc;  // the file's data, the hooded outfit appended to "outfit"
  std::vector<Row> hair, outfits;
  std::vector<std::string> headwear;  // "" (bare) first
  int eyes = 1, brows = 1;
  bool from_file = false;  // false: the built-in first rows stand in for a missing catalogue
};
// The wardrobe of a catalogue document; a document that fails its checks gives the built-in
// first rows (Hair_F01, Hair_M01, Outfit_F01, Outfit_M01, the bare head) and its fault in `error`.
Wardrobe make_wardrobe(const engine::Value& doc, std::string* error = nullptr);

// The process's wardrobe: the catalogue file read once (safe to call first from any thread);
// a missing or faulty file is logged once and the built-in first rows stand in.
const Wardrobe& wardrobe();
// The catalogue dictionary (read-only).
const engine::Value& catalog();
// The rows of list `kind` ("hair" or "outfit") whose sex is `sex`, in catalogue order.
engine::Value options(std::string_view kind, std::string_view sex);

// The headwear model of a head item, "" for an empty item or one without a model.
std::string_view head_model(std::string_view item);

// A complete look from any dictionary: exactly the twelve look keys, parts matched against the
// catalogue (first rows of the look's sex when they are not there), indices cut and clamped to
// the catalogue's counts, colours as six lower-case hex digits or "".
AppearanceRecord normalize(const engine::Value& look);
AppearanceRecord normalize(const engine::Value& look, const Wardrobe& wardrobe);
// The default look (normalize of an empty dictionary).
AppearanceRecord defaults();
// normalize, then the headwear of the worn head item ("" for none); the hat is not matched
// against the catalogue again.
AppearanceRecord with_head(const engine::Value& look, std::string_view item = "");
// A random look drawn from `seed`: sex, outfit (never the hooded one), hair, palette, eyes,
// brows, one draw each in that order; bare-headed, iris 0, base colours.
AppearanceRecord random_for_seed(std::int64_t seed);
AppearanceRecord random_for_seed(std::int64_t seed, const Wardrobe& wardrobe);

}  // namespace vellmar::Appearance
