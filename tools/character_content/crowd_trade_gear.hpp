// The town trades' headpieces and work gear as crowd parts, by their keys.
#pragma once

#include <vector>

#include "tools/character_content/builder.hpp"

namespace character_content {

// Every headpiece and work gear set of the profession gear, named by its key, each vertex bound
// wholly to its bone with the prop surface code, in sRGB colours, its triangles turned to face
// out of the body (the crowd draws front faces only).
std::vector<Part> crowd_trade_gear();

}  // namespace character_content
