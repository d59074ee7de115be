// Field groups as record geometry: the four quarter lots of a land cell form a block, the block's
// farm lots its group, and the first lot holding a plan its anchor. The village's own stock rules
// ask these, so they sit with the village; the rules that change a group are the work
// activities' (activities/fields.hpp).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace vellmar {
class Village;
}

namespace vellmar::Fields {

// Number of quarter-lot bands above the whole cells: sites run over 5 x CELL_COUNT.
inline constexpr int BANDS = 4;

// The harvest of a crop variety, "grain" or "wild_fruit": what a granary keeps.
bool is_produce(std::string_view item);
// The site belongs to a block: 0 <= site < 5 x CELL_COUNT.
bool on_lots(int site);
// The four lots of the site's block in band order (the quarters at (-1/4, -1/4), (+1/4, -1/4),
// (-1/4, +1/4) and (+1/4, +1/4) of the cell), or none for a site outside the blocks.
std::vector<int> lots(int site);
// The band 1 to 4 of a quarter lot, 0 for a whole cell.
int band(int lot);
// The block's lots that hold a farm (ruined ones too), in band order: the group.
std::vector<int> plots(const Village& village, int site);
// The first lot of the block in band order whose record holds "farm_plan", or -1.
int anchor(const Village& village, int site);

}  // namespace vellmar::Fields
