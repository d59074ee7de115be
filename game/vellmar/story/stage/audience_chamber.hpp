// The audience chamber as the prologue shows it: the mesh the content tools bake from the manor
// sets' "audience" kind, read back with its checks. When the file is missing, damaged or baked
// from other code, the reason is logged and the kind is built now instead.
#pragma once

#include <cstdint>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Resource path of the baked chamber.
inline constexpr const char* AUDIENCE_BAKED = "assets/vellmar/story/audience_baked.vmsh";

// The key of the code the chamber is built from (a digest of its sources, taken when they are
// compiled); a file baked under another key is refused as stale.
std::uint32_t audience_source_key();
// The chamber's mesh, read from AUDIENCE_BAKED or built.
Mesh audience_chamber();

}  // namespace vellmar
