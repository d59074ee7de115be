// Station work: the contracted worker's step, production queues, batch ends, outputs, the platform.
#pragma once

#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"
#include "game/vellmar/economy/economy.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Economy {

// Speed factor of a contracted station worker felling or quarrying natural deposits.
inline constexpr double GATHER_RATE = 0.68;
// Work speed of a mastered basic gathering output, and of any basic gathering output.
inline constexpr double MASTERED_RATE = 1.35;
inline constexpr double BASIC_RATE = 0.75;
// Entries a production queue holds at most.
inline constexpr std::size_t QUEUE_LIMIT = 5;

// One step of contract work; false when the resident has no open contract work this step.
bool worker(Village& village, ResidentRecord& person, double seconds);
// Appends the item to the station's production queue; answers the translated message.
std::string append_order(Village& village, int site, std::string_view item);
// Stores (by a worker) or drops at the work tile (by hand) the output of one finished batch.
bool output(Village& village, int site, std::string_view item, bool by_hand);
// Adds seconds of work to the running defence platform project.
void build_wall(Village& village, double seconds);
// The road builder's step at the manor.
bool builder(Village& village, ResidentRecord& person, double seconds);
// Batch seconds a worker adds in `seconds` at the station kind making the item.
double batch_rate(const Village& village, const ResidentRecord& person, std::string_view kind,
                  std::string_view item);

}  // namespace vellmar::Economy
