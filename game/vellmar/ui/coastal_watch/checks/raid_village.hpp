// The village the coastal watch's picture programs raid: six residents, four of them enlisted,
// the raid some days off so that the waiting view comes first.
#pragma once

#include <memory>

namespace vellmar {
class VillageScene;
}

namespace vellmar::checks {

// Builds the village's scene, for the shot runner to mount.
std::unique_ptr<VillageScene> make_raid_village();

}  // namespace vellmar::checks
