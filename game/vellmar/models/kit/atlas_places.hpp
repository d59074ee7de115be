// A named place of the regional atlas: what its label layer writes and the map page offers as a
// destination.
#pragma once

#include <string>

#include "engine/render/types.hpp"

namespace vellmar {

struct AtlasPlaceRecord {
  std::string title;     // display name, translated when the atlas is built
  engine::Vec3 anchor;   // where the place is drawn, in atlas space
  bool major = false;    // a main place: bigger label, drawn first, never dropped for crowding
  std::string kind;      // building kind for village buildings ("mine", "farm", "home" ...)
  std::string region;    // "city", "village" or "coast"
  engine::Vec2 map_point;  // the region-local point a trip to the place walks to
};

}  // namespace vellmar
