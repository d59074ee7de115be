// The village the coastal watch's picture programs raid: six residents, four of them enlisted,
// the raid some days off so that the waiting view comes first.
#pragma once

namespace engine {
class SceneTree;
}

namespace vellmar {
class VillageScene;
}

namespace vellmar::checks {

// Builds the village and mounts its scene under a full-window host at the tree's root, as the
// menu shell mounts it. The program drives the scene: the tree does not process it and the
// player never walks.
VillageScene& mount_raid_village(engine::SceneTree& tree);

}  // namespace vellmar::checks
