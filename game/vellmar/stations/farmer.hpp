// The farmer of a managed field group at work: he harvests ripe lots, waters dry ones, fetches a
// seed at a time and sows bare lots with the planned crop, and carries the harvest away. Each
// piece of work is a beat: a walk to a stance beside the lot, then one gesture whose effect
// happens halfway through.
#pragma once

#include <array>
#include <string_view>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Fields {

// Seconds of paid shift time one beat lasts; its effect comes at half of it.
inline constexpr double ACTION_SECONDS = 0.8;

struct FarmTool {
  std::string_view action;
  std::string_view tool;  // the item in the farmer's hands, "" for bare hands holding the seed
};
inline constexpr std::array<FarmTool, 3> FARM_TOOLS = {{
    {"sow", ""},
    {"water", "watering_can"},
    {"harvest", "scythe"},
}};
// The tool of an action, "" for one outside FARM_TOOLS.
std::string_view farm_tool(std::string_view action);

// One step of the farmer contracted to `site`, the block's anchor, whose record holds the plan.
// Always true: the resident's step is spent on the fields.
bool work(Village& village, ResidentRecord& farmer, double seconds, int site,
          BuildingRecord& record);
// Sows the bare lot with the crop, as a farmer does and a field's contracted worker: the seed
// trip goes, the crop starts growing, watered at once in rain (and rice by the water), and
// "sow" is signalled as a labour contact at the worker's point.
void sow(Village& village, int lot, BuildingRecord& field, std::string_view crop, MapPoint at);

}  // namespace vellmar::Fields
