// Pack: the player record of a new village and the player's name.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/records.hpp"

namespace vellmar::Pack {

// The player's name when none is given.
inline constexpr std::string_view DEFAULT_NAME = "阿禾";
// The most characters a name keeps.
inline constexpr int NAME_LIMIT = 12;
// The pack every new player wears.
inline constexpr std::string_view STARTER_PACK = "pack_cloth";

// A new player record: id -100 at (3, 7), full health, the cloth pack with an empty bag, the
// default look, guided training and empty ledgers.
PlayerRecord newcomer();
// Without control characters and outer blanks, at most NAME_LIMIT characters; DEFAULT_NAME
// when nothing is left.
std::string normalize_name(std::string_view value);

}  // namespace vellmar::Pack
