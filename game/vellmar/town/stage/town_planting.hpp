// The town's planting (bushes and trees by the gate and the streets, reeds along the banks, groves
// and gardens, the thicket around the wall) and the merging of everything placed into a few
// meshes and instanced batches per 16-cell scenery block, which the ground streaming shows and
// hides with the chunk under it.
#pragma once

#include <string_view>

#include "engine/render/world.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {

class TownStage;
class WorkSlices;

// The seeds of the planting's two generators: the town and, from the east trail on, the pass.
inline constexpr unsigned TOWN_PLANTING_SEED = 43018, PASS_PLANTING_SEED = 43019;
// Shadowless poses of one mesh in one block fewer than this go into the block's small foliage.
inline constexpr int FOLIAGE_DETAIL_LIMIT = 4;

// The fixed bushes and trees by the gate and the streets.
void plant_fixed(TownStage& town);
// Reeds on the bank cells of every row.
void plant_reeds(TownStage& town);
// Queues the groves and gardens (a unit a row) and the border thicket (a unit a row).
void plant_groves_and_thicket(TownStage& town, WorkSlices& work);
// Queues the stand batching (a unit a key), then the street merging.
void batch_stands(TownStage& town, WorkSlices& work);
// The block's node under the outdoors root, made on first use.
engine::NodeId scenery_block(TownStage& town, Cell block);
// Queues the merging of the occluding bucket, then of the detail bucket.
void batch_street(TownStage& town, WorkSlices& work);
// Queues one bucket's merging: a unit per prop, then a unit per block.
void batch_bucket(TownStage& town, bool occlude, std::string_view prefix, WorkSlices& work);

}  // namespace vellmar
