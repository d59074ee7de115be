// Appearance: repair of a character's look record and the hat that goes with a worn head item.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "game/vellmar/data/records.hpp"

namespace vellmar::Appearance {

// Worn head item -> headwear model id; also the list of items that count as headwear.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> HEAD_MODELS = {{
    {"cap", "Headwear_H01"},
    {"helm", "Headwear_H02"},
    {"crest_helm", "Headwear_H03"},
    {"straw", "Headwear_S01"},
}};

// The headwear model of a head item, "" for an empty item or one without a model.
std::string_view head_model(std::string_view item);

// A complete look from any dictionary: exactly the twelve look keys, missing or ill-typed ones
// at their defaults. The wardrobe's part lists are not consulted here: part ids are kept when
// they are texts, so a look stays as its writer made it.
AppearanceRecord normalize(const engine::Value& look);
// The default look (normalize of an empty dictionary).
AppearanceRecord defaults();
// normalize, then the headwear of the worn head item ("" for none).
AppearanceRecord with_head(const engine::Value& look, std::string_view item = "");

}  // namespace vellmar::Appearance
